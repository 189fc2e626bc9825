// The rundown of one shoot day: its blocks in order, each with the times that
// follow from the call time, its type, texts, the cuts to be shot in it and a
// parking picture, cut into the same pages the print pages use.
import {
  aspectInfo,
  blockTimes,
  blockTypes,
  cutLabels,
  formatClock,
  labelText,
  parseClock,
  tr,
  trFormat,
  type BlockTextKey,
  type Project,
  type ProjectStore,
  type RundownBlock,
  type ShootDay,
} from '../../core';
import { ActionTable } from '../../kit/actions';
import { bindEditKeys, fieldText } from '../../kit/editing';
import { asText, html, imageSrc, setHtml, type SafeHtml } from '../../kit/html';
import { bindDragReorder } from '../../kit/reorder';
import { showPicture } from '../../kit/thumbnails';
import { paginateRundown } from './index';
import './days.css';

/** The picture operations of the image intake the rundown uses. */
export interface RundownPictures {
  pickFiles(accept: string, multiple: boolean): Promise<File[]>;
  fileToWorkingImage(file: Blob): Promise<string | null>;
  cropImage(url: string, ratio: number, options?: { allowReplace?: boolean }): Promise<string | null>;
  openCutPicker(store: ProjectStore, initialIds: readonly string[]): Promise<string[] | null>;
  saveImageFile(dataUrl: string, baseName: string): Promise<boolean>;
}

const clockPattern = /^\d{1,2}:\d{2}$/;
const parkingRatio = 16 / 9;
const unreadablePhoto = '這張照片讀不進來——若原檔還在 iCloud，等幾秒再試一次。';

interface RowContext {
  labels: ReturnType<typeof cutLabels>;
  cutsById: Map<string, Project['cuts'][number]>;
  portrait: boolean;
  print: boolean;
  /** Pictures collected for the `img[data-img]` slots, by number. */
  images: string[];
}

function typeLabel(block: RundownBlock): string {
  const row = blockTypes.find((r) => r.type === block.type) ?? blockTypes[blockTypes.length - 1];
  return tr(row.label);
}

function editable(ctx: RowContext, key: BlockTextKey, value: unknown, placeholder: string, className: string): SafeHtml {
  if (ctx.print) return html`<div class="${className}">${asText(value)}</div>`;
  return html`<div class="${className}" contenteditable="true" spellcheck="false" data-bf="${key}" data-ph="${placeholder}">${asText(value)}</div>`;
}

function picture(ctx: RowContext, src: string, alt: string, extra: SafeHtml | '' = ''): SafeHtml {
  return html`<img data-img="${ctx.images.push(src) - 1}" alt="${alt}" draggable="false"${extra}>`;
}

function cutStrip(ctx: RowContext, block: RundownBlock): SafeHtml {
  const ids = Array.isArray(block.cutIds) ? block.cutIds : [];
  // Ids whose cut was deleted stay in the document; they are simply not shown.
  const cuts = ids.map((id) => ctx.cutsById.get(id)).filter((cut) => cut !== undefined);
  if (cuts.length === 0) return html``;
  return html`<div class="rd-cuts${ctx.portrait ? ' portrait' : ''}">${cuts.map((cut) => {
    const frame = imageSrc(cut.imageRef);
    return html`<span class="rd-cut">
      <span class="rd-cut-img">${frame ? picture(ctx, frame, '') : '▢'}</span>
      <span class="rd-cut-no">${labelText(ctx.labels.get(cut.id)?.label ?? '')}</span>
    </span>`;
  })}</div>`;
}

function parkingMarkup(ctx: RowContext, block: RundownBlock): SafeHtml | '' {
  const src = imageSrc(block.parkImage);
  if (!src) return '';
  return html`<div class="rd-sub rd-parkrow">
    <div class="rd-park">
      ${picture(ctx, src, tr('停車位置'), ctx.print ? '' : html` data-parkedit`)}
      <span class="rd-park-tag">${tr('停車')}</span>
      ${ctx.print
        ? ''
        : html`<button type="button" class="rd-park-btn" data-parksave title="${tr('把停車圖存成檔案')}" aria-label="${tr('把停車圖存成檔案')}">⬇</button>
          <button type="button" class="rd-park-btn" data-parkdel title="${tr('移除停車圖')}" aria-label="${tr('移除停車圖')}">✕</button>`}
    </div>
  </div>`;
}

function rowMarkup(ctx: RowContext, block: RundownBlock, time: string): SafeHtml {
  const { print } = ctx;
  return html`<div class="rd-row" data-block="${block.id}">
    <div class="rd-when">
      ${print ? '' : html`<span class="rd-grip" title="${tr('拖曳排序')}" aria-hidden="true">⠿</span>`}
      <span class="rd-time"${print ? '' : html` title="${tr('拖曳排序')}"`}>${time}</span>
    </div>
    <div class="rd-main">
      <div class="rd-head">
        ${print
          ? html`<span class="rd-type" data-type="${block.type}">${typeLabel(block)}</span>`
          : html`<button type="button" class="rd-type" data-type="${block.type}" data-btype title="${tr('點擊切換類型')}">${typeLabel(block)}</button>`}
        ${editable(ctx, 'title', block.title, tr('時段名稱'), 'rd-title')}
      </div>
      <div class="rd-body">
        <div class="rd-media">
          ${cutStrip(ctx, block)}
          ${print
            ? ''
            : html`<div class="rd-tools">
                <button type="button" class="thumb-add" data-assigncuts>⌗ ${tr('對照分鏡')}</button>
                <button type="button" class="thumb-add" data-parkimg>${tr('＋ 停車圖')}</button>
              </div>`}
        </div>
        <div class="rd-text">
          <div class="rd-pair"><span class="rd-k">${tr('地點')}</span>${editable(ctx, 'loc', block.loc, tr('地點'), 'rd-v')}</div>
          <div class="rd-pair"><span class="rd-k">${tr('停車')}</span>${editable(ctx, 'park', block.park, tr('停車資訊'), 'rd-v')}</div>
          <div class="rd-pair"><span class="rd-k">${tr('道具')}</span>${editable(ctx, 'props', block.props, tr('道具準備'), 'rd-v')}</div>
          ${parkingMarkup(ctx, block)}
        </div>
      </div>
    </div>
    <div class="rd-adj">
      ${print ? '' : html`<button type="button" data-d="-5" title="${tr('減 5 分')}" aria-label="${tr('減 5 分')}">−5</button>`}
      <span class="rd-dur">${trFormat('{n} 分', { n: block.durMin })}</span>
      ${print
        ? ''
        : html`<button type="button" data-d="5" title="${tr('加 5 分')}" aria-label="${tr('加 5 分')}">+5</button>
          <button type="button" class="rd-del" data-del title="${tr('刪除時段')}" aria-label="${tr('刪除時段')}">✕</button>`}
    </div>
  </div>`;
}

function rundownMarkup(store: ProjectStore, day: ShootDay, print: boolean, images: string[]): SafeHtml {
  const project = store.get();
  const call = asText(day.callTime);
  const times = clockPattern.test(call) ? blockTimes(day.rundown, parseClock(call)).map((t) => `${formatClock(t.start)}–${formatClock(t.end)}`) : null;
  const ctx: RowContext = {
    labels: cutLabels(project.cuts, project.films),
    cutsById: new Map(project.cuts.map((cut) => [cut.id, cut])),
    portrait: aspectInfo(project.aspect).portrait,
    print,
    images,
  };
  const timeOf = new Map(day.rundown.map((block, i) => [block, times ? times[i] : '—']));
  const pages = paginateRundown(day.rundown, project.aspect);
  return html`${pages.map((blocks, i) => {
    const last = i === pages.length - 1;
    const label = tr('Rundown · 拍攝日程 · A5 橫') + (pages.length > 1 ? ' · ' + trFormat('頁 {a} / {b}', { a: i + 1, b: pages.length }) : '');
    return html`<p class="page-label">${label}</p>
      <div class="page rundown">
        ${blocks.map((block) => rowMarkup(ctx, block, timeOf.get(block)!))}
        ${last && !print ? html`<button type="button" class="rd-addrow" data-addblock>${tr('＋ 新增時段')}</button>` : ''}
      </div>`;
  })}`;
}

function draw(store: ProjectStore, container: HTMLElement, day: ShootDay | undefined, print: boolean): void {
  if (!day) {
    container.replaceChildren();
    return;
  }
  const images: string[] = [];
  setHtml(container, rundownMarkup(store, day, print, images));
  for (const img of container.querySelectorAll<HTMLImageElement>('img[data-img]')) {
    const src = images[Number(img.dataset.img)];
    // Print pages go into exports and keep the full pictures.
    if (print) img.src = src;
    else showPicture(img, src);
  }
}

/** Renders a day (the current one when none is given); without any day the
 *  container is emptied. */
export function renderRundown(store: ProjectStore, container: HTMLElement, day?: ShootDay): void {
  draw(store, container, day ?? store.currentDay(), false);
}

/** The print pages of one day: the same pages, without controls, with the
 *  full-size pictures. */
export function renderRundownPrint(store: ProjectStore, container: HTMLElement, dayId: string): void {
  draw(store, container, store.get().days.find((d) => d.id === dayId), true);
}

function findBlock(store: ProjectStore, blockId: string): RundownBlock | undefined {
  for (const day of store.get().days) {
    const block = day.rundown.find((b) => b.id === blockId);
    if (block) return block;
  }
  return undefined;
}

interface RundownContext {
  store: ProjectStore;
  pictures: RundownPictures;
  /** The block of the clicked row. */
  blockId: string | undefined;
}

async function assignCuts(store: ProjectStore, pictures: RundownPictures, blockId: string): Promise<void> {
  const block = findBlock(store, blockId);
  if (!block) return;
  const ticked = await pictures.openCutPicker(store, block.cutIds);
  if (ticked) store.setBlockCuts(blockId, ticked);
}

async function addParkingPicture(store: ProjectStore, pictures: RundownPictures, blockId: string): Promise<void> {
  const [file] = await pictures.pickFiles('image/*', false);
  if (!file) return;
  const working = await pictures.fileToWorkingImage(file);
  if (!working) {
    alert(tr(unreadablePhoto));
    return;
  }
  const cropped = await pictures.cropImage(working, parkingRatio, { allowReplace: true });
  if (cropped) store.setBlockParkImage(blockId, cropped);
}

async function editParkingPicture(store: ProjectStore, pictures: RundownPictures, blockId: string): Promise<void> {
  const current = imageSrc(findBlock(store, blockId)?.parkImage);
  if (!current) return;
  const cropped = await pictures.cropImage(current, parkingRatio, { allowReplace: true });
  if (cropped) store.setBlockParkImage(blockId, cropped);
}

function saveParkingPicture(store: ProjectStore, pictures: RundownPictures, blockId: string): void {
  const block = findBlock(store, blockId);
  const image = imageSrc(block?.parkImage);
  if (!block || !image) return;
  const title = asText(store.get().meta.title).trim() || '案子';
  void pictures.saveImageFile(image, `${title}_停車_${asText(block.title).trim() || block.id}`);
}

/** In the order the nearest matching element decides. */
const rundownActions = new ActionTable<RundownContext>([
  { name: 'duration', click: { data: 'd' }, perform: ({ store, blockId }, delta) => !!blockId && store.adjustBlockDuration(blockId, Number(delta)) },
  { name: 'delete', click: { data: 'del' }, perform: ({ store, blockId }) => !!blockId && store.deleteBlock(blockId) },
  { name: 'cycle-type', click: { data: 'btype' }, perform: ({ store, blockId }) => !!blockId && store.cycleBlockType(blockId) },
  { name: 'assign-cuts', click: { data: 'assigncuts' }, perform: ({ store, pictures, blockId }) => void (blockId && assignCuts(store, pictures, blockId)) },
  { name: 'add-parking', click: { data: 'parkimg' }, perform: ({ store, pictures, blockId }) => void (blockId && addParkingPicture(store, pictures, blockId)) },
  { name: 'remove-parking', click: { data: 'parkdel' }, perform: ({ store, blockId }) => !!blockId && store.setBlockParkImage(blockId, null) },
  { name: 'save-parking', click: { data: 'parksave' }, perform: ({ store, pictures, blockId }) => void (blockId && saveParkingPicture(store, pictures, blockId)) },
  { name: 'edit-parking', click: { data: 'parkedit' }, perform: ({ store, pictures, blockId }) => void (blockId && editParkingPicture(store, pictures, blockId)) },
  { name: 'add-block', click: { data: 'addblock' }, perform: ({ store }) => void store.addBlockAfter(null) },
]);

const blockTextKeys: readonly string[] = ['title', 'loc', 'park', 'props'];

export function bindRundown(store: ProjectStore, container: HTMLElement, pictures: RundownPictures): void {
  container.addEventListener('click', (event) => {
    const hit = rundownActions.clicked(event.target as Element, container);
    if (!hit) return;
    const blockId = hit.element.closest<HTMLElement>('[data-block]')?.dataset.block;
    rundownActions.perform(hit.action, { store, pictures, blockId }, hit.argument);
  });

  container.addEventListener('focusout', (event) => {
    const field = event.target as HTMLElement;
    const key = field.dataset?.bf;
    const blockId = field.closest?.<HTMLElement>('[data-block]')?.dataset.block;
    if (!key || !blockTextKeys.includes(key) || !blockId) return;
    store.editBlockField(blockId, key as BlockTextKey, fieldText(field).trim());
  });
  bindEditKeys(container);

  bindDragReorder(container, '.rd-grip, .rd-time', '.rd-row', (row) => row.dataset.block, (dragged, target) => store.moveBlock(dragged, target));
}
