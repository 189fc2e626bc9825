// How each reference chapter is laid out: which chapters are portrait, which
// take videos, which let each item choose its own orientation, the grid and
// how many items fill a page.
import { aspectInfo, portraitChapters, type Project, type RefItem } from '../../core';

/** A picture slot takes an image or a video file; links are video links. */
export const mediaChapters: readonly string[] = ['tone', 'rhythm', 'references'];
/** Each item records its own orientation in `portrait`. */
export const perItemOrientationChapters: readonly string[] = ['rhythm', 'references'];
/** One item per page, matched cuts in a side column. */
export const sideLayoutChapters: readonly string[] = ['references'];

export const isMediaChapter = (chapter: string) => mediaChapters.includes(chapter);
export const hasPerItemOrientation = (chapter: string) => perItemOrientationChapters.includes(chapter);
export const hasSideLayout = (chapter: string) => sideLayoutChapters.includes(chapter);

export const portraitRatio = 9 / 16;
export const landscapeRatio = 16 / 9;

function isNineBySixteen(project: Project): boolean {
  return aspectInfo(project.aspect).portrait;
}

export function chapterIsPortrait(project: Project, chapter: string): boolean {
  if ((portraitChapters as readonly string[]).includes(chapter)) return true;
  return chapter === 'tone' && isNineBySixteen(project);
}

/** Whether an item's picture is 9:16. */
export function itemIsPortrait(project: Project, chapter: string, item: RefItem): boolean {
  return hasPerItemOrientation(chapter) ? item.portrait === true : chapterIsPortrait(project, chapter);
}

export function itemRatio(project: Project, chapter: string, item: RefItem): number {
  return itemIsPortrait(project, chapter, item) ? portraitRatio : landscapeRatio;
}

export function gridClass(project: Project, chapter: string, itemCount: number): string {
  switch (chapter) {
    case 'actor':
    case 'wardrobe':
      return 'portrait';
    case 'tone':
      return isNineBySixteen(project) ? 'portrait center' : 'cols2';
    case 'rhythm':
      return itemCount <= 1 ? 'cols1' : 'cols2';
    case 'references':
      return 'max';
    default:
      return 'cols2';
  }
}

export function itemsPerPage(chapter: string): number {
  return hasSideLayout(chapter) ? 1 : 4;
}

/** The chapter's items cut into pages; always at least one (possibly empty) page. */
export function refPages<T>(chapter: string, items: readonly T[]): T[][] {
  const size = itemsPerPage(chapter);
  const count = Math.max(1, Math.ceil(items.length / size));
  return Array.from({ length: count }, (_, page) => items.slice(page * size, (page + 1) * size));
}

/** A picture taller than 1.1 times its width is portrait. */
export function isPortraitSize(width: number, height: number): boolean {
  return width > 0 && height > width * 1.1;
}

/** Whether the picture at `url` is portrait; false when it cannot be loaded. */
export function isPortraitImage(url: string): Promise<boolean> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(isPortraitSize(image.naturalWidth, image.naturalHeight));
    image.onerror = () => resolve(false);
    image.src = url;
  });
}
