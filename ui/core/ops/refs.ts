// Items of the reference pages (tone, rhythm, references, actor, wardrobe,
// setting, location).

import { newId, type ImageRef, type Project, type RefItem } from '../model';
import { isRefPageId } from '../tables';
import { edit, moveById, sameList, setField, yielding, type Edit } from './edit';

export type RefTextKey = 'title' | 'note' | 'videoUrl';
const refTextKeys: readonly string[] = ['title', 'note', 'videoUrl'];

/** A page's list; lists are carried unchecked from the file, so anything
 *  that is not a list counts as no list. */
function refList(project: Project, pageId: string): RefItem[] | undefined {
  if (!isRefPageId(pageId)) return undefined;
  const items = Object.hasOwn(project.refPages, pageId) ? project.refPages[pageId] : undefined;
  return Array.isArray(items) ? items : undefined;
}

function refItem(project: Project, pageId: string, itemId: string): RefItem | undefined {
  return refList(project, pageId)?.find((item) => item?.id === itemId);
}

export function addRefItem(project: Project, pageId: string): Edit<string> | null {
  if (!isRefPageId(pageId)) return null;
  const item: RefItem = { id: newId('r'), imageRef: null, title: '', note: '' };
  return yielding(item.id, (p) => {
    const items = refList(p, pageId);
    if (items) items.push(item);
    else p.refPages[pageId] = [item];
  });
}

export function moveRefItem(project: Project, pageId: string, fromId: string, toId: string): Edit | null {
  const items = refList(project, pageId);
  return items ? moveById(items, fromId, toId) : null;
}

export function deleteRefItem(project: Project, pageId: string, itemId: string): Edit | null {
  const items = refList(project, pageId);
  const item = refItem(project, pageId, itemId);
  if (!items || !item) return null;
  return edit(() => {
    items.splice(items.indexOf(item), 1);
  });
}

/** `portrait` is written only when given. */
export function setRefImage(project: Project, pageId: string, itemId: string, image: ImageRef | null, portrait?: boolean): Edit | null {
  const item = refItem(project, pageId, itemId);
  if (!item || (item.imageRef === image && (portrait === undefined || item.portrait === portrait))) return null;
  return edit(() => {
    item.imageRef = image;
    if (portrait !== undefined) item.portrait = portrait;
  });
}

export function setRefCuts(project: Project, pageId: string, itemId: string, cutIds: readonly string[]): Edit | null {
  const item = refItem(project, pageId, itemId);
  if (!item || (Array.isArray(item.cutRefs) && sameList(item.cutRefs, cutIds))) return null;
  return edit(() => {
    item.cutRefs = cutIds.slice();
  });
}

export interface RefVideo {
  videoFile: string;
  poster?: ImageRef | null;
  trimStart?: number;
  trimEnd?: number;
  portrait?: boolean;
}

/** The poster replaces the picture only when given; trim points that are not
 *  given are removed, so the saved file drops them. */
export function setRefVideoFile(project: Project, pageId: string, itemId: string, video: RefVideo): Edit | null {
  const item = refItem(project, pageId, itemId);
  if (!item) return null;
  const { videoFile, poster, trimStart, trimEnd, portrait } = video;
  const unchanged =
    item.videoFile === videoFile &&
    (!poster || item.imageRef === poster) &&
    item.trimStart === trimStart &&
    item.trimEnd === trimEnd &&
    (portrait === undefined || item.portrait === portrait);
  if (unchanged) return null;
  return edit(() => {
    item.videoFile = videoFile;
    if (poster) item.imageRef = poster;
    if (trimStart === undefined) delete item.trimStart;
    else item.trimStart = trimStart;
    if (trimEnd === undefined) delete item.trimEnd;
    else item.trimEnd = trimEnd;
    if (portrait !== undefined) item.portrait = portrait;
  });
}

export function editRefField(project: Project, pageId: string, itemId: string, key: RefTextKey, value: string): Edit | null {
  if (!refTextKeys.includes(key)) return null;
  const item = refItem(project, pageId, itemId);
  // Leaving an empty link field untouched must not add an empty key.
  if (key === 'videoUrl' && item && value === '' && !('videoUrl' in item)) return null;
  return setField(item, key, value);
}
