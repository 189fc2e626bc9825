// Drawing one reference chapter: A5-landscape pages of item cards.
import { aspectInfo, chapterRow, cutLabels, labelText, tr, trFormat, type ProjectStore, type RefItem } from '../../core';
import { isTouchTablet } from '../../kit/device';
import { asText, html, imageSrc, setHtml, type SafeHtml } from '../../kit/html';
import { showPicture } from '../../kit/thumbnails';
import { gridClass, hasSideLayout, isMediaChapter, itemIsPortrait, refPages } from './layout';

/** What a render needs besides the store. */
export interface RenderParts {
  cutRefLabel(store: ProjectStore, cutIds: readonly string[]): string;
  /** Items whose link field is open although the link is still empty. */
  openLinkEditors: ReadonlySet<string>;
  /** Whether the talent page offers "+ Local video". */
  localVideo: boolean;
}

/** Stop actions of the clips playing inside each container. */
const players = new WeakMap<HTMLElement, (() => void)[]>();

export function rememberPlayer(container: HTMLElement, stop: () => void): void {
  const list = players.get(container) ?? [];
  list.push(stop);
  players.set(container, list);
}

/** Stops every clip playing in the container and lets their bytes go. */
export function stopPlayers(container: HTMLElement): void {
  const list = players.get(container);
  if (!list) return;
  players.delete(container);
  for (const stop of list) stop();
}

export function refItemsOf(store: ProjectStore, chapter: string): RefItem[] {
  const items = store.get().refPages[chapter];
  return Array.isArray(items) ? items.filter((item): item is RefItem => !!item && typeof item === 'object' && typeof item.id === 'string') : [];
}

const hasText = (value: unknown) => asText(value).trim() !== '';

function cutStrip(store: ProjectStore, item: RefItem, parts: RenderParts, images: string[]): SafeHtml {
  const project = store.get();
  const ids = Array.isArray(item.cutRefs) ? item.cutRefs.filter((id): id is string => typeof id === 'string') : [];
  const wanted = new Set(ids);
  const cuts = project.cuts.filter((cut) => wanted.has(cut.id));
  if (cuts.length === 0) {
    return html`<button type="button" class="ref-cutbtn" data-refcut="${item.id}"><span class="ref-cutsign">⌗</span> ${tr('對照 cut')}</button>`;
  }
  const labels = cutLabels(project.cuts, project.films);
  const portrait = aspectInfo(project.aspect).portrait;
  return html`<div class="ref-cutrefs" data-refcut="${item.id}">
    <div class="rc-label">${parts.cutRefLabel(store, ids)}</div>
    <div class="rc-strip">${cuts.map((cut) => {
      const label = labelText(labels.get(cut.id)?.label ?? '');
      const frame = imageSrc(cut.imageRef);
      return html`<div class="rc-item${portrait ? ' portrait' : ''}" title="${trFormat('CUT {label}', { label })}">
        <div class="rc-frame">${frame ? html`<img data-img="${images.push(frame) - 1}" alt="" draggable="false">` : ''}</div>
        <div class="rc-no">${label}</div>
      </div>`;
    })}</div>
  </div>`;
}

function itemCard(store: ProjectStore, chapter: string, item: RefItem, parts: RenderParts, images: string[]): SafeHtml {
  const project = store.get();
  const media = isMediaChapter(chapter);
  const side = hasSideLayout(chapter);
  const portrait = itemIsPortrait(project, chapter, item);
  const picture = imageSrc(item.imageRef);
  const videoFile = typeof item.videoFile === 'string' && item.videoFile !== '' ? item.videoFile : '';
  const link = hasText(item.videoUrl) ? asText(item.videoUrl) : '';
  const sign = videoFile ? '▶' : '↗';
  const linkShown = link !== '' || parts.openLinkEditors.has(item.id);

  let slotContent: SafeHtml;
  if (picture) slotContent = html`<img data-img="${images.push(picture) - 1}" alt="" draggable="false">`;
  else if (videoFile) slotContent = html`<div class="thumb-add ref-videoph">${tr('影片')}</div>`;
  else slotContent = html`<div class="thumb-add">${media ? tr('＋ 加入檔案（圖片／影片）') : tr('＋ 圖片')}</div>`;

  const slot = html`<div class="ref-img${portrait ? ' portrait' : ''}${!picture && videoFile ? ' dark' : ''}" data-refimg="${item.id}">
    ${slotContent}
    ${link || videoFile ? html`<button type="button" class="ref-play" data-refplay="${item.id}" aria-label="${tr('播放／開啟')}" title="${tr('播放／開啟')}">${sign}</button>` : ''}
    ${picture ? html`<button type="button" class="ref-mini ref-save" data-refsave="${item.id}" title="${tr('把這張圖存成檔案')}" aria-label="${tr('把這張圖存成檔案')}">⬇</button>` : ''}
  </div>`;

  const texts = html`<div class="ref-title" contenteditable="true" spellcheck="false" data-rf="title" data-ph="${tr('標題')}">${asText(item.title)}</div>
    <div class="ref-note" contenteditable="true" spellcheck="false" data-rf="note" data-ph="${tr('說明／備註')}">${asText(item.note)}</div>`;

  const linkRow = linkShown
    ? html`<div class="ref-video"><span class="ref-link-sign">${sign}</span><div class="ref-url" contenteditable="true" spellcheck="false" data-rf="videoUrl" data-ph="${media ? tr('影片連結（YouTube／Vimeo／雲端）') : tr('連結（地圖／網頁／雲端）')}">${link}</div></div>`
    : '';

  const actions = html`<div class="ref-actions">
    ${linkShown ? '' : html`<button type="button" class="ref-act" data-refvideo="${item.id}">${media ? tr('＋ 影片連結') : tr('＋ 連結')}</button>`}
    ${chapter === 'actor' && parts.localVideo && !isTouchTablet() ? html`<button type="button" class="ref-act" data-refvidfile="${item.id}">${tr('＋ 本機影片')}</button>` : ''}
    <span class="spacer"></span>
    <span class="ref-grip" title="${tr('拖曳調整順序')}" aria-label="${tr('拖曳調整順序')}">⠿</span>
    <button type="button" class="ref-del" data-refdel="${item.id}" aria-label="${tr('刪除項目')}" title="${tr('刪除項目')}">✕</button>
  </div>`;

  if (side) {
    return html`<div class="ref-item ref-item-side" data-item="${item.id}">
      <div class="ref-main">${slot}${texts}${linkRow}${actions}</div>
      <div class="ref-side"><div class="ref-side-h">${tr('對照 CUT')}</div>${cutStrip(store, item, parts, images)}</div>
    </div>`;
  }
  return html`<div class="ref-item" data-item="${item.id}">${slot}${texts}${cutStrip(store, item, parts, images)}${linkRow}${actions}</div>`;
}

/** Renders the chapter's items into pages, replacing the container's content.
 *  A container that is not on screen (an export's print pages) gets the full
 *  pictures; on screen they are shown at their drawn size. */
export function renderRefPage(store: ProjectStore, container: HTMLElement, chapter: string, parts: RenderParts): void {
  stopPlayers(container);
  const project = store.get();
  const items = refItemsOf(store, chapter);
  const pages = refPages(chapter, items);
  const caption = chapterRow(chapter)?.en ?? chapter;
  const grid = gridClass(project, chapter, items.length);
  const images: string[] = [];
  const markup = pages.map((pageItems, index) => {
    const last = index === pages.length - 1;
    return html`<p class="page-label">${caption} · ${trFormat('頁 {a} / {b}', { a: index + 1, b: pages.length })} · ${tr('A5 橫')}</p>
      <div class="page refpage" data-refpage="${chapter}">
        ${items.length === 0 ? html`<div class="ref-empty">${tr('此章尚無內容。按「＋ 新增項目」貼上參考圖與說明。')}</div>` : ''}
        <div class="ref-grid ${grid}">${pageItems.map((item) => itemCard(store, chapter, item, parts, images))}</div>
        ${last ? html`<button type="button" class="ref-addrow" data-refadd>${tr('＋ 新增項目')}</button>` : ''}
      </div>`;
  });
  setHtml(container, html`${markup}`);
  const onScreen = container.isConnected;
  for (const img of container.querySelectorAll<HTMLImageElement>('img[data-img]')) {
    const src = images[Number(img.dataset.img)];
    if (src === undefined) continue;
    if (onScreen) showPicture(img, src);
    else img.src = src;
  }
}
