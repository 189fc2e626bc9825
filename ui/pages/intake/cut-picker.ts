// Ticking the shots that a rundown block or a reference picture relates to.
// Every cut is offered, hidden ones too, film by film; frames made elsewhere
// can be brought in from here so the list is never a dead end.
import { aspectInfo, cutLabels, labelText, tr, type ProjectStore } from '../../core';
import { html, htmlElement, imageSrc, setHtml } from '../../kit/html';
import { openOverlay } from '../../kit/overlay';
import { showPicture } from '../../kit/thumbnails';
import { pickBoardImages } from './board-import';

/** `frames` collects the pictures, by the number in each frame's `data-frame`. */
function gridMarkup(store: ProjectStore, ticked: ReadonlySet<string>, frames: string[]) {
  const project = store.get();
  if (project.cuts.length === 0) {
    return html`<div class="cutpick-empty">${tr('這個案子還沒有分鏡。')}<br>${tr('按左下「＋ 匯入分鏡圖」，把其他軟體輸出的分鏡圖（可多選）一次帶進來。')}</div>`;
  }
  const labels = cutLabels(project.cuts, project.films);
  const portrait = aspectInfo(project.aspect).portrait;
  const severalFilms = project.films.length > 1;
  return project.films.map((film) => {
    const cuts = project.cuts.filter((cut) => cut.filmId === film.id);
    if (cuts.length === 0) return '';
    return html`${severalFilms ? html`<div class="cutpick-film">${film.name}</div>` : ''}
      ${cuts.map((cut) => {
        const label = labels.get(cut.id)?.label ?? '';
        const frame = imageSrc(cut.imageRef);
        return html`<button type="button" class="cutpick-cell${portrait ? ' portrait' : ''}${ticked.has(cut.id) ? ' on' : ''}${cut.hidden ? ' hidden-cut' : ''}" data-pickcut="${cut.id}">
          <span class="cutpick-label">CUT ${labelText(label)}</span>
          <span class="cutpick-frame">${frame ? html`<img data-frame="${frames.push(frame) - 1}" alt="" draggable="false">` : '▢'}</span>
          <span class="cutpick-desc">${cut.desc}</span>
        </button>`;
      })}`;
  });
}

/** The ticked ids that still name cuts, in document order; null when cancelled. */
export function openCutPicker(store: ProjectStore, initialIds: readonly string[]): Promise<string[] | null> {
  const ticked = new Set(initialIds);
  const overlay = htmlElement(html`<div class="cutpick-overlay">
    <div class="cutpick-panel" role="dialog" aria-modal="true">
      <div class="cutpick-title">${tr('對照分鏡 — 勾選對應的 cut')}</div>
      <div class="cutpick-grid"></div>
      <div class="cutpick-bar">
        <button type="button" class="cutpick-import" title="${tr('選其他軟體輸出的分鏡圖檔（可多選），每張自動變成一顆 cut')}">${tr('＋ 匯入分鏡圖')}</button>
        <button type="button" class="cutpick-clear">${tr('清除')}</button>
        <span class="cutpick-spacer"></span>
        <button type="button" class="cutpick-cancel">${tr('取消')}</button>
        <button type="button" class="cutpick-ok primary">${tr('確定')}</button>
      </div>
    </div>
  </div>`);
  const grid = overlay.querySelector<HTMLElement>('.cutpick-grid')!;
  const draw = () => {
    const frames: string[] = [];
    setHtml(grid, html`${gridMarkup(store, ticked, frames)}`);
    for (const img of grid.querySelectorAll<HTMLImageElement>('img[data-frame]')) showPicture(img, frames[Number(img.dataset.frame)]);
  };
  draw();

  const importFrames = async () => {
    const project = store.get();
    const images = await pickBoardImages(project.aspect ?? '16:9');
    if (images.length === 0 || !overlay.isConnected) return;
    for (const id of store.addCutsFromImages(images)) ticked.add(id);
    draw();
  };

  return openOverlay<string[]>({
    key: 'cut-picker',
    element: overlay,
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        const cell = target.closest<HTMLElement>('[data-pickcut]');
        if (cell) {
          const id = cell.dataset.pickcut!;
          if (ticked.has(id)) ticked.delete(id);
          else ticked.add(id);
          cell.classList.toggle('on', ticked.has(id));
        } else if (target.closest('.cutpick-cancel')) session.close(null);
        else if (target.closest('.cutpick-ok')) session.close(store.get().cuts.filter((cut) => ticked.has(cut.id)).map((cut) => cut.id));
        else if (target.closest('.cutpick-clear')) {
          ticked.clear();
          draw();
        } else if (target.closest('.cutpick-import')) void importFrames();
      });
    },
  });
}
