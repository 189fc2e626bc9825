// The print renderers the page builders call, made from the window's own
// views: the board in print mode, and the chapter views that are wired in.
// Each view draws its own print pages for a given day or chapter, without
// controls and with the full-size pictures.
import type { ProjectStore } from '../core';
import type { PrintRenderers } from '../output/sheets';
import { renderBoard } from './board/board';
import type { ChapterViews } from './features';

export function printRenderers(chapters: ChapterViews): PrintRenderers {
  const { refpage, staff, schedule } = chapters;
  return {
    board: (store, filmId, container) => renderBoard(store, container, -1, new Set(), filmId),
    staff: staff ? (store, container) => staff.renderPrint(store, container) : null,
    scheduleChart: schedule ? (store, container) => schedule.chart.renderPrint(store, container) : null,
    callSheet: schedule ? (store, dayId, container) => schedule.callSheet.renderPrint(store, container, dayId) : null,
    rundown: schedule ? (store, dayId, container) => schedule.rundown.renderPrint(store, container, dayId) : null,
    refPage: refpage ? (store, chapterId, container) => refpage.renderChapter(store, container, chapterId) : null,
  };
}
