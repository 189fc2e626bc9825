// The print renderers the page builders call, made from the window's own
// views: the board in print mode, and the chapter views that are wired in.
// A chapter view renders what the store points at (current chapter, current
// day), so those pointers are moved for the render and put back at once.
import type { ProjectStore } from '../core';
import type { PrintRenderers } from '../output/sheets';
import { renderBoard } from './board/board';
import type { ChapterViews } from './features';

function withPointer<K extends 'currentChapter' | 'currentDayId'>(store: ProjectStore, key: K, value: ProjectStore[K], render: () => void): void {
  const before = store[key];
  store[key] = value;
  try {
    render();
  } finally {
    store[key] = before;
  }
}

export function printRenderers(chapters: ChapterViews): PrintRenderers {
  const { refpage, staff, schedule } = chapters;
  return {
    board: (store, filmId, container) => renderBoard(store, container, -1, new Set(), filmId),
    // Views with a print mode draw their pages without controls and with full-size pictures.
    staff: staff ? (store, container) => staff.renderPrint(store, container) : null,
    scheduleChart: schedule ? (store, container) => schedule.chart.renderPrint(store, container) : null,
    callSheet: schedule ? (store, dayId, container) => schedule.callSheet.renderPrint(store, container, dayId) : null,
    rundown: schedule ? (store, dayId, container) => schedule.rundown.renderPrint(store, container, dayId) : null,
    refPage: refpage
      ? (store, chapterId, container) => withPointer(store, 'currentChapter', chapterId, () => refpage.render(store, container))
      : null,
  };
}
