// The project as a whole: working mode, title block, logo, hidden chapters.

import type { ImageRef, Project, ProjectMode } from '../model';
import { edit, type Edit } from './edit';

export type MetaTextKey = 'title' | 'client' | 'taxId';
const metaTextKeys: readonly string[] = ['title', 'client', 'taxId'];

export function setMode(project: Project, mode: ProjectMode): Edit | null {
  if ((project.mode ?? 'ppm') === mode) return null;
  return edit((p) => {
    p.mode = mode;
  });
}

export function editMeta(project: Project, key: MetaTextKey, value: string): Edit | null {
  if (!metaTextKeys.includes(key) || project.meta[key] === value) return null;
  return edit((p) => {
    p.meta[key] = value;
  });
}

export function setLogo(project: Project, image: ImageRef | null): Edit | null {
  if (project.meta.logo === image) return null;
  return edit((p) => {
    p.meta.logo = image;
  });
}

/** A set kept in the order chapters were hidden. Always a step: the preview's
 *  check box is the user's explicit choice. */
export function toggleChapterHidden(_project: Project, chapterId: string): Edit {
  return edit((p) => {
    const at = p.hiddenChapters.indexOf(chapterId);
    if (at >= 0) p.hiddenChapters.splice(at, 1);
    else p.hiddenChapters.push(chapterId);
  });
}
