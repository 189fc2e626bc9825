// The match board: when a package's cuts are not the project's, the producer
// pairs its photos with the board's shots by hand. Photos on the left slide up
// as they are used; the board's visible cuts, film by film, on the right.
import { aspectInfo, cutLabels, tr, trFormat, type ImageRef, type ProjectStore, type ScoutMeta } from '../../core';
import { html, htmlElement, setHtml, type SafeHtml } from '../../kit/html';
import { openOverlay } from '../../kit/overlay';
import { alreadyScouted } from './classify';
import { autoPair, clearPairs, newMatchState, nextUnpairedCut, pairOfCut, pairWith, undoPair, unpair, type MatchState } from './match-state';
import { matchThumbnail } from './thumbnails';
import './camera.css';

export interface MatchPhoto {
  scoutRef: ImageRef;
  scoutMeta?: ScoutMeta | null;
  desc: string;
}

const flashMs = 1200;

function focalOf(meta: ScoutMeta | null | undefined): string {
  const focal = (meta as { focal?: unknown } | null | undefined)?.focal;
  return typeof focal === 'number' || (typeof focal === 'string' && focal !== '') ? ` ${focal}mm` : '';
}

export async function openMatchBoard(store: ProjectStore, photos: readonly MatchPhoto[]): Promise<void> {
  const project = store.get();
  const cuts = project.cuts.filter((cut) => !cut.hidden);
  const labels = cutLabels(project.cuts, project.films);
  const aspect = aspectInfo(project.aspect);
  const [photoThumbs, frameThumbs] = await Promise.all([
    Promise.all(photos.map((photo) => matchThumbnail(photo.scoutRef))),
    Promise.all(cuts.map((cut) => (cut.imageRef ? matchThumbnail(cut.imageRef) : Promise.resolve('')))),
  ]);
  const frameOf = new Map(cuts.map((cut, i) => [cut.id, frameThumbs[i]!]));
  const state: MatchState = newMatchState(photos.length, cuts.map((cut) => cut.id));

  const overlay = htmlElement(html`<div class="nd-overlay mb-overlay">
    <div class="mb-panel${aspect.portrait ? ' mb-portrait' : ''}" role="dialog" aria-modal="true" style="--mb-ratio:${aspect.ratio}">
      <div class="mb-head">
        <div class="mb-title">${tr('配對板')}</div>
        <div class="mb-hint">${tr('點左邊照片 → 點右邊分鏡格＝連上（照片會遞補消失）；點已配的格＝退回；配錯按「復原」。')}</div>
        <div class="mb-tools">
          <button type="button" data-mb="auto" title="${tr('照片 #1 對第 1 格、#2 對第 2 格…（拍攝順序＝分鏡順序時一鍵完成）')}">${tr('照順序自動配')}</button>
          <button type="button" data-mb="next" title="${tr('捲到下一個還沒配到照片的分鏡格（保證不漏格）')}">${tr('下一個未配格')}</button>
          <button type="button" data-mb="undo" title="${tr('退掉上一步配對（照片回到左欄）')}">${tr('復原')}</button>
          <button type="button" data-mb="clear">${tr('清空')}</button>
          <span class="mb-spacer"></span>
          <button type="button" class="primary" data-mb="import"></button>
          <button type="button" class="mb-close" data-mb="close" aria-label="${tr('取消')}">✕</button>
        </div>
      </div>
      <div class="mb-body">
        <div class="mb-photos"></div>
        <div class="mb-cuts"></div>
      </div>
    </div>
  </div>`);
  const photoColumn = overlay.querySelector<HTMLElement>('.mb-photos')!;
  const cutColumn = overlay.querySelector<HTMLElement>('.mb-cuts')!;
  const importButton = overlay.querySelector<HTMLButtonElement>('[data-mb="import"]')!;
  const undoButton = overlay.querySelector<HTMLButtonElement>('[data-mb="undo"]')!;
  const multiFilm = project.films.length > 1;

  const photoCaption = (index: number) => `#${index + 1}${focalOf(photos[index]!.scoutMeta)}`;

  function photoMarkup(): SafeHtml {
    const waiting = photos.map((_, index) => index).filter((index) => !state.pairs.some((pair) => pair.photo === index));
    if (waiting.length === 0) return html`<div class="mb-done">${tr('照片都配完了——檢查右邊再按「匯入」。')}</div>`;
    return html`${waiting.map(
      (index) => html`<button type="button" class="mb-photo${index === state.selected ? ' on' : ''}" data-photo="${index}" title="${photos[index]!.desc}">
        <span class="mb-thumb"><img src="${photoThumbs[index]}" alt=""></span><span class="mb-cap">${photoCaption(index)}</span>
      </button>`,
    )}`;
  }

  function cellMarkup(cut: (typeof cuts)[number]): SafeHtml {
    const pair = pairOfCut(state, cut.id);
    const frame = frameOf.get(cut.id);
    const ghost = !pair && state.selected >= 0 ? photoThumbs[state.selected] : '';
    const title = pair ? `${cut.desc}${tr('（點一下退回照片）')}` : cut.desc;
    return html`<button type="button" class="mb-cell${pair ? ' paired' : ''}" data-cell="${cut.id}" title="${title}">
      <span class="mb-thumb">${frame ? html`<img src="${frame}" alt="">` : html`<span class="mb-noframe">${tr('無分鏡圖')}</span>`}
        ${ghost ? html`<img class="mb-ghost" src="${ghost}" alt="">` : ''}
        ${pair ? html`<img class="mb-paired" src="${photoThumbs[pair.photo]}" alt=""><span class="mb-badge">#${pair.photo + 1}</span>` : ''}
        ${!pair && cut.scoutRef ? html`<span class="mb-has">${tr('已有場勘')}</span>` : ''}
      </span>
      <span class="mb-cap">CUT ${labels.get(cut.id)?.label ?? ''}</span>
    </button>`;
  }

  function cutMarkup(): SafeHtml {
    return html`${project.films.map((film) => {
      const filmCuts = cuts.filter((cut) => cut.filmId === film.id);
      if (filmCuts.length === 0) return '';
      return html`${multiFilm ? html`<div class="mb-film">${film.name}</div>` : ''}<div class="mb-grid">${filmCuts.map(cellMarkup)}</div>`;
    })}`;
  }

  function draw(): void {
    setHtml(photoColumn, photoMarkup());
    setHtml(cutColumn, cutMarkup());
    importButton.textContent = trFormat('匯入 {n} 組', { n: state.pairs.length });
    importButton.disabled = state.pairs.length === 0;
    undoButton.disabled = state.history.length === 0;
    photoColumn.querySelector('.mb-photo.on')?.scrollIntoView({ block: 'nearest' });
  }

  function showNextUnpaired(): void {
    const id = nextUnpairedCut(state);
    if (id === null) {
      window.alert(tr('每一格都配到了。'));
      return;
    }
    const thumb = cutColumn.querySelector<HTMLElement>(`[data-cell="${CSS.escape(id)}"] .mb-thumb`);
    if (!thumb) return;
    thumb.scrollIntoView({ block: 'center' });
    thumb.classList.add('flash');
    setTimeout(() => thumb.classList.remove('flash'), flashMs);
  }

  function importPairs(): boolean {
    const replaced = alreadyScouted(project, state.pairs.map((pair) => pair.cutId));
    if (replaced > 0 && !window.confirm(trFormat('{n} 格已有場勘會被新照片覆蓋，繼續？', { n: replaced }))) return false;
    store.importScout(
      state.pairs.map((pair) => {
        const photo = photos[pair.photo]!;
        return photo.scoutMeta ? { id: pair.cutId, scoutRef: photo.scoutRef, scoutMeta: photo.scoutMeta } : { id: pair.cutId, scoutRef: photo.scoutRef };
      }),
      [],
    );
    return true;
  }

  draw();
  const imported = await openOverlay<number>({
    key: 'match-board',
    element: overlay,
    focus: importButton,
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        const photo = target.closest<HTMLElement>('[data-photo]');
        const cell = target.closest<HTMLElement>('[data-cell]');
        const tool = target.closest<HTMLElement>('[data-mb]')?.dataset.mb;
        if (photo) state.selected = Number(photo.dataset.photo);
        else if (cell) (pairOfCut(state, cell.dataset.cell!) ? unpair : pairWith)(state, cell.dataset.cell!);
        else if (tool === 'auto') autoPair(state);
        else if (tool === 'undo') undoPair(state);
        else if (tool === 'clear') clearPairs(state);
        else if (tool === 'next') return showNextUnpaired();
        else if (tool === 'close') return session.close(null);
        else if (tool === 'import') {
          if (state.pairs.length > 0 && importPairs()) session.close(state.pairs.length);
          return;
        } else return;
        draw();
      });
    },
  });
  if (imported === null) return;
  const skipped = photos.length - imported;
  window.alert(trFormat('已匯入 {n} 組{skipped}。', { n: imported, skipped: skipped > 0 ? trFormat('；{k} 張未配對略過', { k: skipped }) : '' }));
}
