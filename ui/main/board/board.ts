// The storyboard: one film at a time as pages of numbered cards. Rendered from
// the store every time; the board itself remembers nothing between renders.
import { aspectInfo, cutLabels, cutsPerPage, tr, trFormat, type Cut, type CutLabel, type Film, type ProjectStore } from '../../core';
import { hasHover } from '../../kit/device';
import { asText, html, imageSrc, setHtml, trusted, type SafeHtml } from '../../kit/html';
import { cardSlot, markTouched, placeBlocks, placeFresh, type BoardBlock, type CardPart, type CardPiece } from './card-cache';
import { secondsSummary, voScriptPanel } from './vo-script';

/** Open-rows entries: a cut id followed by ":vo" or ":sup". */
export type OpenRows = ReadonlySet<string>;

export interface BoardLayout {
  film: Film;
  /** The film's cuts in project order (in print mode without hidden ones). */
  cuts: Cut[];
  shown: Cut[];
  perPage: number;
  pages: number;
  portrait: boolean;
  roomy: boolean;
}

export function boardLayout(store: ProjectStore, printFilmId?: string | null): BoardLayout {
  const project = store.get();
  const film = project.films.find((f) => f.id === (printFilmId || store.currentFilmId)) ?? project.films[0];
  const all = project.cuts.filter((cut) => cut.filmId === film.id);
  const cuts = printFilmId ? all.filter((cut) => !cut.hidden) : all;
  const shown = cuts.filter((cut) => !cut.hidden);
  const portrait = aspectInfo(project.aspect).portrait;
  const roomy = portrait && !store.portraitDense;
  const perPage = portrait ? (store.portraitDense ? 12 : 4) : cutsPerPage(project.aspect);
  return { film, cuts, shown, perPage, pages: Math.max(1, Math.ceil(shown.length / perPage)), portrait, roomy };
}

export interface HiddenMarkers {
  /** Hidden cuts before the first shown cut. */
  head: Cut[];
  /** Hidden cuts following each shown cut, by that cut's id. */
  after: Map<string, Cut[]>;
}

/** Each hidden cut hangs on the nearest shown cut before it, so a run of
 *  hidden cuts shares one marker. */
export function hiddenMarkers(cuts: readonly Cut[]): HiddenMarkers {
  const markers: HiddenMarkers = { head: [], after: new Map() };
  let anchor: string | null = null;
  for (const cut of cuts) {
    if (!cut.hidden) {
      anchor = cut.id;
      continue;
    }
    if (anchor === null) markers.head.push(cut);
    else {
      const list = markers.after.get(anchor);
      if (list) list.push(cut);
      else markers.after.set(anchor, [cut]);
    }
  }
  return markers;
}

function slot(ctx: CardContext, src: string): number {
  ctx.images.push(src);
  return ctx.images.length - 1;
}

function hiddenTitle(hidden: Cut[]): string {
  const scout = hidden.some((cut) => cut.scoutRef) ? tr('（含場勘）') : '';
  return trFormat('隱藏 {n} 顆{scout}——點一下顯示回來', { n: hidden.length, scout });
}

function revealAll(hidden: Cut[]): SafeHtml {
  return html`<button type="button" class="hid-all" data-showcuts="${JSON.stringify(hidden.map((cut) => cut.id))}">${hiddenTitle(hidden)}</button>`;
}

function markerButton(hidden: Cut[], side: 'head' | 'tail'): SafeHtml {
  const title = hiddenTitle(hidden);
  return html`<button type="button" class="hid-mark hid-${side}" data-showcuts="${JSON.stringify(hidden.map((cut) => cut.id))}" title="${title}" aria-label="${title}"></button>`;
}

/** The board's offers that depend on parts of the page that may not be built. */
export interface BoardOffers {
  sketch: boolean;
  importScout: boolean;
}

interface CardContext {
  offers: BoardOffers;
  /** Pictures of the card part being built, by slot number: the markup
   *  only names the slot (see card-cache.ts). */
  images: string[];
  store: ProjectStore;
  labels: Map<string, CutLabel>;
  markers: HiddenMarkers;
  openRows: OpenRows;
  flashIndex: number;
  print: boolean;
  hover: boolean;
  firstShownId: string | undefined;
}

function editable(print: boolean, attrs: { cut: string; field: string; ph: string }, value: string, extraClass: string): SafeHtml {
  if (print) return html`<div class="${extraClass}">${value}</div>`;
  return html`<div class="${extraClass}" contenteditable="true" draggable="false" spellcheck="false" data-cut="${attrs.cut}" data-field="${attrs.field}" data-ph="${attrs.ph}">${value}</div>`;
}

function frameBox(cut: Cut, ctx: CardContext): SafeHtml {
  const { store, print, hover } = ctx;
  if (store.scoutMode && !print) {
    const photo = imageSrc(cut.scoutRef);
    if (!photo) {
      return html`<div class="cut-thumb scout can-pick" data-scout="${cut.id}"><span class="thumb-empty" data-addscout="${cut.id}">${tr('＋ 場勘圖')}</span></div>`;
    }
    const meta = cut.scoutMeta;
    const badge = meta ? `${asText(meta.focal)}mm · ${meta.system === 's35' ? 'S35' : tr('全幅')}` : '';
    return html`<div class="cut-thumb scout can-pick" data-scout="${cut.id}">
      <img class="scout-img" data-img="${slot(ctx, photo)}" alt="" draggable="false" data-scoutimg="${cut.id}">
      ${badge ? html`<span class="scout-badge">${badge}</span>` : ''}
      ${hover ? html`<button type="button" class="thumb-btn thumb-save" data-saveimg="${cut.id}" title="${tr('存這張場勘圖')}">⬇</button>` : ''}
      ${hover ? html`<button type="button" class="thumb-btn thumb-x" data-clearscout="${cut.id}" title="${tr('刪除這張場勘圖（分鏡不動）')}">✕</button>` : ''}
    </div>`;
  }
  const image = imageSrc(cut.imageRef);
  if (print) {
    return html`<div class="cut-thumb">${image ? html`<img data-img="${slot(ctx, image)}" alt="" draggable="false">` : ''}</div>`;
  }
  return html`<div class="cut-thumb can-pick" data-thumb="${cut.id}">
    ${image ? html`<img data-img="${slot(ctx, image)}" alt="" draggable="false">` : html`<span class="thumb-empty">${tr('＋ 分鏡圖')}</span>`}
    ${hover && ctx.offers.sketch ? html`<button type="button" class="thumb-btn thumb-sketch" data-sketch="${cut.id}" title="${tr('塗鴉分鏡（Apple Pencil／滑鼠）')}">✏️</button>` : ''}
    ${hover && image ? html`<button type="button" class="thumb-btn thumb-save" data-saveimg="${cut.id}" title="${tr('把這張分鏡圖存成檔案')}">⬇</button>` : ''}
  </div>`;
}

function card(cut: Cut, position: number, ctx: CardContext): CardPiece {
  const { store, labels, openRows, print } = ctx;
  const label = labels.get(cut.id);
  const classes = ['cut'];
  if (label && label.groupSize > 1) classes.push(label.sub === label.groupSize ? 'grouped group-end' : 'grouped');
  if (!print && store.isSelected(cut.id)) classes.push('sel');
  const flash = !print && ctx.flashIndex >= 0 && position >= ctx.flashIndex;
  const number = trFormat('CUT {label}', { label: label?.label ?? '' });
  const vo = asText(cut.vo);
  const sup = asText(cut.sup);
  const showVo = vo !== '' || (!print && openRows.has(cut.id + ':vo'));
  const showSup = sup !== '' || (!print && openRows.has(cut.id + ':sup'));
  const sec = typeof cut.sec === 'number' ? String(cut.sec) : '';
  const metaLine = store.showShot || store.showSec;
  const tail = ctx.markers.after.get(cut.id);
  const head = cut.id === ctx.firstShownId && ctx.markers.head.length > 0 ? ctx.markers.head : null;
  // Each part is one element of the card, so that a render can replace just
  // the parts that changed.
  const parts: CardPart[] = [];
  const part = (build: () => SafeHtml) => {
    ctx.images = [];
    const markup = build();
    parts.push({ markup, images: ctx.images });
  };
  part(
    () => html`<div class="cut-head" data-cut="${cut.id}"${print ? '' : html` title="${tr('拖曳移動整張卡')}"`}>
      ${print ? '' : html`<span class="grip" aria-hidden="true">⠿</span>`}
      <span class="cut-no${flash ? ' flash' : ''}">${number}</span>
      ${!print && ctx.hover ? html`<button type="button" class="cut-hide" data-hide="${cut.id}" title="${tr('隱藏這顆（預覽/匯出看不見、不佔編號；點灰格顯示回來）')}">${tr('隱藏')}</button>` : ''}
    </div>`,
  );
  part(() => frameBox(cut, ctx));
  part(() => editable(print, { cut: cut.id, field: 'desc', ph: tr('畫面描述') }, asText(cut.desc), 'cut-line cut-desc'));
  if (showVo) {
    part(() => html`<div class="cut-line-row row-vo"><span class="tag">${tr('VO')}</span>${editable(print, { cut: cut.id, field: 'vo', ph: tr('旁白 / 台詞') }, vo, 'cut-text')}</div>`);
  }
  if (showSup) {
    part(() => html`<div class="cut-line-row row-sup"><span class="tag">${tr('SUPER')}</span>${editable(print, { cut: cut.id, field: 'sup', ph: tr('疊印字卡') }, sup, 'cut-text')}</div>`);
  }
  if (metaLine) {
    part(
      () => html`<div class="cut-meta">
      ${store.showShot ? html`<span class="meta-k">${tr('景別')}</span>${editable(print, { cut: cut.id, field: 'shot', ph: '—' }, asText(cut.shot), 'meta-v')}` : ''}
      ${store.showSec ? html`<span class="meta-k">${tr('秒數')}</span>${editable(print, { cut: cut.id, field: 'sec', ph: '—' }, sec, 'meta-v')}` : ''}
    </div>`,
    );
  }
  if (head) part(() => markerButton(head, 'head'));
  if (tail) part(() => markerButton(tail, 'tail'));
  return { cut: cut.id, className: classes.join(' '), parts, fresh: flash };
}

function filmTabs(store: ProjectStore, current: Film): SafeHtml {
  const films = store.get().films;
  const several = films.length > 1;
  const tabs = films.map((film) => {
    const on = film.id === current.id;
    const name = asText(film.name);
    return html`<div class="day-tab film-tab${on ? ' on' : ''}" data-film="${film.id}"${on ? '' : html` title="${tr('切換到這一路')}"`}>
      ${on
        ? html`<span class="film-name" contenteditable="true" draggable="false" spellcheck="false" data-filmname="${film.id}" data-ph="${tr('路名')}" title="${tr('點名字直接改')}">${name}</span>`
        : html`<span class="film-name">${name}</span>`}
      ${several ? html`<button type="button" class="tab-x" data-delfilm="${film.id}" title="${tr('刪除此路（含其分鏡）')}">✕</button>` : ''}
    </div>`;
  });
  return html`<div class="day-tabs film-tabs">${tabs}<button type="button" class="tab-add" data-addfilm title="${tr('一份 PPM 多支片：每路獨立 CUT 01 起跳')}">${tr('＋ 一路')}</button></div>`;
}

function toggle(on: boolean, attr: SafeHtml, title: string, label: string): SafeHtml {
  return html`<button type="button" class="sw${on ? ' on' : ''}" ${attr} title="${title}" aria-pressed="${on ? 'true' : 'false'}">${label}</button>`;
}

function switches(store: ProjectStore, layout: BoardLayout, offers: BoardOffers): SafeHtml {
  const filmHasScout = layout.cuts.some((cut) => cut.scoutRef);
  const grid = layout.portrait
    ? html`<div class="sw-group"><span class="sw-k">${tr('分鏡格')}</span>
        ${toggle(layout.roomy, trusted('data-dense="0"'), tr('4 欄・4 格一頁，閱讀舒服'), tr('大'))}
        ${toggle(!layout.roomy, trusted('data-dense="1"'), tr('6 欄・12 格一頁，一次看更多'), tr('密'))}
      </div>`
    : '';
  const fields = html`<div class="sw-group"><span class="sw-k">${tr('欄位')}</span>
    ${toggle(store.showShot, trusted('data-showfield="shot"'), tr('每顆 cut 顯示景別（W／M／CU）'), tr('景別'))}
    ${toggle(store.showSec, trusted('data-showfield="sec"'), tr('每顆 cut 顯示秒數，頁尾自動合計'), tr('秒數'))}
    ${toggle(store.showVoScript, trusted('data-showfield="vo"'), tr('整路旁白攤開連著讀（點行跳到那顆 cut）'), tr('VO稿'))}
  </div>`;
  const scout = filmHasScout
    ? html`<div class="sw-group"><span class="sw-k">${tr('顯示')}</span>
        ${toggle(!store.scoutMode, trusted('data-scoutmode="0"'), tr('導演的分鏡圖'), tr('分鏡'))}
        <span class="scout-group">${toggle(store.scoutMode, trusted('data-scoutmode="1"'), tr('攝影師 NUV Camera 帶回的現場鏡位圖'), tr('場勘'))}<button type="button" class="scout-clear" data-clearallscout title="${tr('刪除本案全部場勘圖（分鏡不動，⌘Z 可復原）')}">✕</button></span>
      </div>`
    : '';
  const importScout = offers.importScout
    ? html`<button type="button" class="sw-action" data-importscout title="${tr('匯入 NUV Camera 拍回來的場勘包（.nuv）——照片按 cut 自動對位，分鏡圖不會動')}">${tr('匯入場勘')}</button>`
    : '';
  return html`<div class="board-switches">${grid}${fields}${scout}<span class="sw-spacer"></span>${importScout}<button type="button" class="sw-action" data-addcut title="${tr('在選取的 cut 之後新增一顆（沒選＝加在最後）')}">${tr('＋ 新增 cut')}</button></div>`;
}

/** The label above each page, with the film's seconds summary when shown. */
function pageLabels(store: ProjectStore, layout: BoardLayout): string[] {
  const several = store.get().films.length > 1;
  const summary = store.showSec ? secondsSummary(layout.shown) : '';
  const format = layout.portrait ? tr('直式 9:16') : tr('A5 橫');
  return Array.from({ length: layout.pages }, (_, p) =>
    ['NUV', several ? asText(layout.film.name) : null, trFormat('頁 {a} / {b}', { a: p + 1, b: layout.pages }), format]
      .filter((part) => part !== null)
      .join(' · ') + summary,
  );
}

/** Builds the board of the current film, or of one film for print. */
export function renderBoard(
  store: ProjectStore,
  container: HTMLElement,
  flashIndex = -1,
  openRows: OpenRows = new Set(),
  printFilmId: string | null = null,
  offers: BoardOffers = { sketch: false, importScout: false },
): void {
  const project = store.get();
  const print = !!printFilmId;
  const layout = boardLayout(store, printFilmId);
  const ctx: CardContext = {
    images: [],
    store,
    labels: cutLabels(project.cuts, project.films),
    markers: print ? { head: [], after: new Map() } : hiddenMarkers(layout.cuts),
    openRows,
    flashIndex,
    print,
    hover: !print && hasHover(),
    firstShownId: layout.shown[0]?.id,
    offers,
  };
  const labels = pageLabels(store, layout);
  const pageClass = ['page', 'board-page'];
  if (layout.portrait) pageClass.push('portrait');
  if (layout.roomy) pageClass.push('comfy');

  const pages: BoardBlock[] = [];
  const allCards: CardPiece[] = [];
  for (let p = 0; p < layout.pages; p += 1) {
    const cards: CardPiece[] = [];
    const slots: SafeHtml[] = [];
    for (let i = p * layout.perPage; i < (p + 1) * layout.perPage; i += 1) {
      const cut = layout.shown[i];
      if (cut) {
        const piece = card(cut, i, ctx);
        cards.push(piece);
        allCards.push(piece);
        // Slots count within their page on screen, across the board in print.
        slots.push(cardSlot((print ? allCards : cards).length - 1));
      } else if (i === 0 && ctx.markers.head.length > 0) {
        // Every cut of the film is hidden: no card to hang a marker on, so
        // the first empty slot offers to bring them back.
        slots.push(html`<div class="cut-slot">${revealAll(ctx.markers.head)}</div>`);
      } else {
        slots.push(html`<div class="cut-slot" aria-hidden="true"></div>`);
      }
    }
    const sheet = html`<p class="page-label">${labels[p]}</p><div class="${pageClass.join(' ')}"><div class="cuts">${slots}</div></div>`;
    pages.push({ markup: print ? sheet : html`<section class="board-sheet">${sheet}</section>`, cards });
  }
  if (print) {
    // Print pages go straight into a fresh container, label and page side by side.
    placeFresh(container, html`${pages.map((page) => page.markup)}`, allCards);
    return;
  }
  const blocks: BoardBlock[] = [
    { markup: filmTabs(store, layout.film), cards: [] },
    { markup: switches(store, layout, offers), cards: [] },
  ];
  if (store.showVoScript) blocks.push({ markup: voScriptPanel(layout.shown, ctx.labels), cards: [] });
  placeBlocks(container, [...blocks, ...pages]);
}

/** After a seconds edit: the totals of the page labels and the VO panel
 *  follow the stored seconds, without rebuilding the board. */
export function refreshSecondsTotals(store: ProjectStore, container: HTMLElement): void {
  refreshVoPanel(store, container);
  const labels = pageLabels(store, boardLayout(store));
  container.querySelectorAll('.board-sheet > .page-label').forEach((element, p) => {
    if (labels[p] === undefined || element.textContent === labels[p]) return;
    element.textContent = labels[p];
    markTouched(element);
  });
}

/** Rebuilds just the VO panel after a VO or seconds edit; the board itself
 *  stays as typed. */
export function refreshVoPanel(store: ProjectStore, container: HTMLElement): void {
  const panel = container.querySelector('.vo-panel');
  if (!panel || !store.showVoScript) return;
  const layout = boardLayout(store);
  const labels = cutLabels(store.get().cuts, store.get().films);
  const fresh = document.createElement('template');
  setHtml(fresh, voScriptPanel(layout.shown, labels));
  panel.replaceWith(fresh.content);
}
