// The main window: top bar, chapter sidebar, status line, the chapter area
// and the storyboard toolbar. It owns the one store and re-renders the current
// chapter whenever the store says the document or the view changed.
import { aspectInfo, chapterCaption, chapterKind, chapterTable, tr, type ChapterKind, type ProjectStore } from '../core';
import { bindAgenda, renderAgenda } from './agenda';
import { renderBoard } from './board/board';
import { bindBoard } from './board/board-input';
import { newPageState, type Shell } from './context';
import { bindEditKeys, fieldText, saveKeepingFocus } from '../kit/editing';
import type { ChapterView, PageFeatures, ScheduleViews } from './features';
import { asText, html, setHtml } from '../kit/html';
import { statusMarkup } from './status-line';
import { showThemeCaption, windowActions } from './window-actions';
import { bindToolbar, renderToolbar } from './board/toolbar';

function windowMarkup(features: PageFeatures) {
  const show = (available: boolean) => (available ? '' : html` hidden`);
  const lifecycle = !!features.lifecycle;
  return html`<header class="topbar">
    <div id="proj-name" class="proj-name" contenteditable="true" draggable="false" spellcheck="false" title="${tr('點擊修改案名')}" data-ph="${tr('案名')}"></div>
    <span class="tag tag-ppm">PPM</span>
    <span id="save-state" class="save-state"></span>
    <span class="spacer"></span>
    <button type="button" id="btn-undo" data-top="undo" class="touch-only">${tr('復原')}</button>
    <button type="button" id="btn-redo" data-top="redo" class="touch-only">${tr('重做')}</button>
    <button type="button" id="btn-preview" data-top="preview"${show(!!features.preview)}>${tr('▶ 預覽')}</button>
    <button type="button" id="btn-print" data-top="export"${show(!!features.exportDialog)}>${tr('匯出…')}</button>
    <button type="button" id="btn-hub" data-top="hub"${show(lifecycle)}>${tr('專案…')}</button>
    <button type="button" id="btn-save" data-top="save"${show(lifecycle)}>${tr('儲存專案')}</button>
    <button type="button" id="btn-saveas" data-top="save-as"${show(lifecycle)}>${tr('另存新檔…')}</button>
    <button type="button" id="btn-theme" data-top="theme" title="${tr('切換日／夜')}"></button>
    <button type="button" id="btn-help" data-top="help" title="${tr('使用說明與版本資訊')}" aria-label="${tr('說明')}"${show(!!features.help)}>?</button>
  </header>
  <div class="ppm-layout">
    <nav id="sidebar" class="sidebar"></nav>
    <main class="content">
      <div id="statusbar" class="statusbar"></div>
      <div id="agenda-area" class="chapter-area" hidden></div>
      <div id="nuv-area" class="chapter-area board" hidden></div>
      <div id="schedule-view" class="chapter-area" hidden>
        <div id="gantt-area"></div>
        <p class="page-label shootdays-label" hidden>${tr('拍攝日程（通告單＋Rundown）')}</p>
        <div id="day-tabs" class="day-tabs"></div>
        <div id="callsheet-area"></div>
        <div id="rundown-area"></div>
      </div>
      <div id="staff-area" class="chapter-area" hidden></div>
      <div id="refpage-area" class="chapter-area" hidden></div>
      <div id="inspector" class="inspector" hidden></div>
    </main>
  </div>`;
}

function renderSidebar(store: ProjectStore, sidebar: HTMLElement): void {
  const scheduleMode = store.get().mode === 'schedule';
  const rows = chapterTable.filter((row) => !scheduleMode || row.kind === 'storyboard' || row.kind === 'schedule');
  setHtml(
    sidebar,
    html`<div class="chap-list">${rows.map((row) => {
      const caption = chapterCaption(row);
      return html`<button type="button" class="chap${row.id === store.currentChapter ? ' on' : ''}" data-chapter="${row.id}">
        <span class="chap-cap">${caption.cap}</span>${caption.sub ? html`<span class="chap-sub">${caption.sub}</span>` : ''}
      </button>`;
    })}</div>
    <button type="button" class="mode-switch" data-modeswitch title="${tr('同一個案子檔，隨時可切換')}">${scheduleMode ? tr('⇱ 展開完整 PPM') : tr('⇲ 通告排表模式')}</button>`,
  );
}

interface Areas {
  agenda: HTMLElement;
  board: HTMLElement;
  schedule: HTMLElement;
  staff: HTMLElement;
  refpage: HTMLElement;
}

/** Where each of the schedule chapter's views draws, top to bottom. */
const scheduleAreas: Record<keyof ScheduleViews, string> = {
  chart: '#gantt-area',
  dayTabs: '#day-tabs',
  callSheet: '#callsheet-area',
  rundown: '#rundown-area',
};

function scheduleParts(views: ScheduleViews | null, root: HTMLElement): [ChapterView, HTMLElement][] {
  if (!views) return [];
  return (Object.keys(scheduleAreas) as (keyof ScheduleViews)[]).flatMap((name): [ChapterView, HTMLElement][] => {
    const view = views[name];
    return view ? [[view, root.querySelector<HTMLElement>(scheduleAreas[name])!]] : [];
  });
}

/** Builds the window into the page and wires everything; returns the shell
 *  whose `render` is the store's render listener. */
export function buildShell(store: ProjectStore, features: PageFeatures, root: HTMLElement): Shell {
  setHtml(root, windowMarkup(features));
  const { chapters } = features;
  const $ = <T extends HTMLElement = HTMLElement>(id: string) => root.querySelector<T>('#' + id)!;
  const projName = $('proj-name');
  const sidebar = $('sidebar');
  const statusbar = $('statusbar');
  const inspector = $('inspector');
  const areas: Areas = {
    agenda: $('agenda-area'),
    board: $('nuv-area'),
    schedule: $('schedule-view'),
    staff: $('staff-area'),
    refpage: $('refpage-area'),
  };
  const undoButton = $<HTMLButtonElement>('btn-undo');
  const redoButton = $<HTMLButtonElement>('btn-redo');

  const shell: Shell = {
    store,
    features,
    state: newPageState(),
    board: areas.board,
    render: () => mainRender(),
    renderToolbar: () => renderToolbar(shell, inspector),
  };

  showThemeCaption(root);

  let shownChapter: string | null = null;

  function mainRender(): void {
    const project = store.get();
    // Scout view only while the current film has scout photos: the switch
    // back lives in the scout row, which only exists then. Switching film,
    // opening a project or deleting the film's last photo ends it.
    if (store.scoutMode && !store.get().cuts.some((cut) => cut.filmId === store.currentFilm()?.id && cut.scoutRef)) {
      store.setScoutMode(false);
      return;
    }
    // Set only when it changes: every element depends on the root's style.
    const ratio = String(aspectInfo(project.aspect).ratio);
    if (document.documentElement.style.getPropertyValue('--cut-ar') !== ratio) document.documentElement.style.setProperty('--cut-ar', ratio);
    if (document.activeElement !== projName) projName.textContent = asText(project.meta.title);
    renderSidebar(store, sidebar);

    // A different chapter starts at its top, not at the old chapter's scroll position.
    if (store.currentChapter !== shownChapter) {
      if (shownChapter !== null) window.scrollTo(0, 0);
      shownChapter = store.currentChapter;
    }
    const kind: ChapterKind = chapterKind(store.currentChapter);
    const shown: Record<ChapterKind, HTMLElement> = {
      agenda: areas.agenda,
      storyboard: areas.board,
      schedule: areas.schedule,
      staff: areas.staff,
      refpage: areas.refpage,
    };
    for (const area of Object.values(areas)) area.hidden = area !== shown[kind];
    inspector.hidden = kind !== 'storyboard';
    setHtml(statusbar, statusMarkup(store, kind));

    switch (kind) {
      case 'agenda':
        renderAgenda(store, areas.agenda);
        break;
      case 'storyboard':
        renderBoard(store, areas.board, shell.state.flashIndex, shell.state.openRows, null, { sketch: !!features.sketch, importScout: !!features.camera });
        shell.state.flashIndex = -1;
        shell.afterBoardRender?.();
        renderToolbar(shell, inspector);
        break;
      case 'staff':
        chapters.staff?.render(store, areas.staff);
        break;
      case 'schedule':
        for (const [view, area] of scheduleParts(chapters.schedule, root)) view.render(store, area);
        root.querySelector<HTMLElement>('.shootdays-label')!.hidden = !chapters.schedule;
        break;
      case 'refpage':
        chapters.refpage?.render(store, areas.refpage);
        break;
    }
  }

  // Top bar.
  const topbar = root.querySelector<HTMLElement>('.topbar')!;
  topbar.addEventListener('click', (event) => {
    const clicked = windowActions.clicked(event.target as Element, topbar);
    if (clicked) windowActions.perform(clicked.action, shell, clicked.argument);
  });
  projName.addEventListener('focusout', (event) => saveKeepingFocus(event, () => store.editMeta('title', fieldText(projName).trim())));
  bindEditKeys(root.querySelector<HTMLElement>('.topbar')!);

  sidebar.addEventListener('click', (event) => {
    const target = event.target as Element;
    const chapter = target.closest<HTMLElement>('[data-chapter]')?.dataset.chapter;
    if (chapter) store.setChapter(chapter);
    else if (target.closest('[data-modeswitch]')) store.setMode(store.get().mode === 'schedule' ? 'ppm' : 'schedule');
  });

  // Chapter views.
  bindAgenda(store, areas.agenda);
  bindBoard(shell);
  bindToolbar(shell, inspector);
  features.intake.bindDropImage(areas.board, '[data-thumb]', (target, file) => {
    const cutId = target.dataset.thumb;
    if (cutId) features.intake.setCutImageFromFile(store, cutId, file);
  });
  chapters.staff?.bind?.(store, areas.staff);
  chapters.refpage?.bind?.(store, areas.refpage);
  for (const [view, area] of scheduleParts(chapters.schedule, root)) view.bind?.(store, area);

  store.subscribe(() => {
    undoButton.disabled = !store.canUndo();
    redoButton.disabled = !store.canRedo();
  });
  store.subscribe(mainRender);
  document.addEventListener('nuv:selchange', () => {
    if (chapterKind(store.currentChapter) === 'storyboard') renderToolbar(shell, inspector);
  });
  document.addEventListener('nuv:logo-changed', mainRender);
  return shell;
}
