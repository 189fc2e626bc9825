// Everything a producer does on a reference page: one click handler for the
// shared container (the chapter is read when the action happens), text
// editing, drag reordering and pictures dropped on a slot. Dialogs take a
// while; each flow looks its item up again when they close.
import { asText, html, htmlElement, imageSrc } from '../../kit/html';
import { openExternalLink } from '../../kit/bridge';
import { bindEditKeys, fieldText, focusAtEnd, saveKeepingFocus } from '../../kit/editing';
import { bindDragReorder } from '../../kit/reorder';
import { shownError } from '../../kit/errors';
import { chapterRow, tr, type ProjectStore, type RefItem, type RefTextKey } from '../../core';
import { chapterIsPortrait, hasPerItemOrientation, isMediaChapter, isPortraitImage, itemRatio, landscapeRatio, portraitRatio } from './layout';
import { refItemsOf, rememberPlayer } from './render';
import type { RefPageParts } from './parts';

const unreadablePhoto = '這張照片讀不進來——若原檔還在 iCloud，等幾秒再試一次。';

export interface RefPageBinding {
  store: ProjectStore;
  container: HTMLElement;
  chapter(): string;
  rerender(): void;
  parts: RefPageParts;
  openLinkEditors: Set<string>;
}

function findItem(store: ProjectStore, chapter: string, itemId: string): RefItem | undefined {
  return refItemsOf(store, chapter).find((item) => item.id === itemId);
}

/** The orientation flag to store: only the per-item chapters record one. */
function flagFor(chapter: string, portrait: boolean): boolean | undefined {
  return hasPerItemOrientation(chapter) ? portrait : undefined;
}

async function orientationOf(store: ProjectStore, chapter: string, picture: string): Promise<boolean> {
  return hasPerItemOrientation(chapter) ? isPortraitImage(picture) : chapterIsPortrait(store.get(), chapter);
}

export async function setRefImageFromFile(b: RefPageBinding, chapter: string, itemId: string, file: File): Promise<void> {
  const working = await b.parts.fileToWorkingImage(file);
  if (!working) {
    alert(tr(unreadablePhoto));
    return;
  }
  const portrait = await orientationOf(b.store, chapter, working);
  const cropped = await b.parts.cropImage(working, portrait ? portraitRatio : landscapeRatio, { allowReplace: true });
  if (cropped) b.store.setRefImage(chapter, itemId, cropped, flagFor(chapter, portrait));
}

async function recrop(b: RefPageBinding, chapter: string, item: RefItem, picture: string): Promise<void> {
  const project = b.store.get();
  const ratio = itemRatio(project, chapter, item);
  const cropped = await b.parts.cropImage(picture, ratio, { allowReplace: true });
  if (cropped) b.store.setRefImage(chapter, item.id, cropped, flagFor(chapter, ratio === portraitRatio));
}

async function pickMediaFor(b: RefPageBinding, chapter: string, itemId: string): Promise<void> {
  const video = b.parts.video!;
  let picked;
  try {
    picked = await video.pickMedia(b.store);
  } catch (error) {
    alert(shownError(error));
    return;
  }
  if (!picked) return;
  if (picked.kind === 'video') {
    // Posters are always 16:9, so a clip is recorded as landscape.
    const portrait = picked.poster ? await isPortraitImage(picked.poster) : false;
    b.store.setRefVideoFile(chapter, itemId, picked.path, picked.poster, picked.trimStart, picked.trimEnd, flagFor(chapter, portrait));
    return;
  }
  try {
    const portrait = await orientationOf(b.store, chapter, picked.url);
    const cropped = await b.parts.cropImage(picked.url, portrait ? portraitRatio : landscapeRatio);
    if (cropped) b.store.setRefImage(chapter, itemId, cropped, flagFor(chapter, portrait));
  } finally {
    if (picked.url.startsWith('blob:')) URL.revokeObjectURL(picked.url);
  }
}

async function pickImageFor(b: RefPageBinding, chapter: string, itemId: string): Promise<void> {
  const [file] = await b.parts.pickFiles('image/*', false);
  if (file) await setRefImageFromFile(b, chapter, itemId, file);
}

async function play(b: RefPageBinding, item: RefItem, slot: HTMLElement): Promise<void> {
  const video = b.parts.video;
  if (!video || slot.classList.contains('playing')) return;
  const trim =
    typeof item.trimStart === 'number' && typeof item.trimEnd === 'number' && item.trimEnd > item.trimStart
      ? { start: item.trimStart, end: item.trimEnd }
      : null;
  slot.classList.add('playing');
  const stop = await video.playAssetVideo(slot, asText(item.videoFile), trim);
  if (!stop) {
    slot.classList.remove('playing');
    return;
  }
  // A render while the clip was being read replaced the slot.
  if (!slot.isConnected) {
    stop();
    return;
  }
  rememberPlayer(b.container, stop);
  slot.appendChild(htmlElement(html`<button type="button" class="vstop" title="${tr('停止播放')}" aria-label="${tr('停止播放')}">✕</button>`));
}

function saveName(store: ProjectStore, chapter: string, item: RefItem): string {
  const title = asText(store.get().meta.title).trim() || '案子';
  const label = chapterRow(chapter)?.label ?? chapter;
  return `${title}_${label}_${asText(item.title).trim() || item.id}`;
}

function onClick(b: RefPageBinding, event: MouseEvent): void {
  const target = event.target as Element;
  const { store, container } = b;
  const chapter = b.chapter();
  const near = (selector: string) => {
    const element = target.closest<HTMLElement>(selector);
    return element && container.contains(element) ? element : null;
  };
  const itemOf = (element: HTMLElement, key: string) => findItem(store, chapter, element.dataset[key] ?? '');

  if (near('[data-refadd]')) {
    store.addRefItem(chapter);
    return;
  }
  const del = near('[data-refdel]');
  if (del) {
    store.deleteRefItem(chapter, del.dataset.refdel ?? '');
    return;
  }
  if (near('.playing video')) return;
  if (near('.vstop')) {
    b.rerender();
    return;
  }
  const playButton = near('[data-refplay]');
  if (playButton) {
    const item = itemOf(playButton, 'refplay');
    if (!item) return;
    if (!item.videoFile) {
      if (asText(item.videoUrl).trim()) openExternalLink(asText(item.videoUrl).trim());
      return;
    }
    const slot = playButton.closest<HTMLElement>('[data-refimg]');
    if (slot) void play(b, item, slot);
    return;
  }
  const cutButton = near('[data-refcut]');
  if (cutButton) {
    const item = itemOf(cutButton, 'refcut');
    if (!item) return;
    const ids = Array.isArray(item.cutRefs) ? item.cutRefs.filter((id): id is string => typeof id === 'string') : [];
    void b.parts.openCutPicker(store, ids).then((chosen) => {
      if (chosen) store.setRefCuts(chapter, item.id, chosen);
    });
    return;
  }
  const fileButton = near('[data-refvidfile]');
  if (fileButton) {
    const itemId = fileButton.dataset.refvidfile ?? '';
    const video = b.parts.video;
    if (!video) return;
    void video.chooseVideoFile(store).then(
      (result) => {
        if (result) store.setRefVideoFile(chapter, itemId, result.path, result.poster, result.trimStart, result.trimEnd);
      },
      (error) => alert(shownError(error)),
    );
    return;
  }
  const linkButton = near('[data-refvideo]');
  if (linkButton) {
    const itemId = linkButton.dataset.refvideo ?? '';
    b.openLinkEditors.add(itemId);
    b.rerender();
    focusAtEnd(container.querySelector<HTMLElement>(`[data-item="${CSS.escape(itemId)}"] [data-rf="videoUrl"]`));
    return;
  }
  const saveButton = near('[data-refsave]');
  if (saveButton) {
    const item = itemOf(saveButton, 'refsave');
    const picture = imageSrc(item?.imageRef);
    if (item && picture) void b.parts.saveImageFile(picture, saveName(store, chapter, item));
    return;
  }
  const slot = near('[data-refimg]');
  if (slot) {
    if (slot.classList.contains('playing')) return;
    const item = itemOf(slot, 'refimg');
    if (!item) return;
    const picture = imageSrc(item.imageRef);
    if (picture && !item.videoFile) void recrop(b, chapter, item, picture);
    else if (isMediaChapter(chapter) && b.parts.video) void pickMediaFor(b, chapter, item.id);
    else void pickImageFor(b, chapter, item.id);
  }
}

function onFieldLeft(b: RefPageBinding, event: FocusEvent): void {
  const field = event.target;
  if (!(field instanceof HTMLElement) || !field.dataset.rf || !b.container.contains(field)) return;
  const itemId = field.closest<HTMLElement>('[data-item]')?.dataset.item;
  if (!itemId) return;
  const key = field.dataset.rf as RefTextKey;
  const chapter = b.chapter();
  const text = fieldText(field).trim();
  saveKeepingFocus(event, () => {
    b.store.editRefField(chapter, itemId, key, text);
    if (key !== 'videoUrl') return;
    if (text === '') b.openLinkEditors.delete(itemId);
    b.rerender();
  });
}

/** Installs the handlers once for the shared reference container. */
export function bindRefPage(b: RefPageBinding): void {
  const { container, store } = b;
  container.addEventListener('click', (event) => onClick(b, event));
  container.addEventListener('focusout', (event) => onFieldLeft(b, event));
  bindEditKeys(container, (field) => field.dataset.rf === 'note');
  bindDragReorder(container, '.ref-grip', '.ref-item', (item) => item.dataset.item, (from, to) => store.moveRefItem(b.chapter(), from, to));
  b.parts.bindDropImage(container, '[data-refimg]', (zone, file) => {
    const itemId = zone.dataset.refimg;
    if (itemId && !zone.classList.contains('playing')) void setRefImageFromFile(b, b.chapter(), itemId, file);
  });
}
