// What the preview is handed by the composition root: the shared page
// builders and the export dialog (sibling rooms), and the inline player of
// reference videos when the page has one.
import type { ProjectStore } from '../../core';
import type { SafeHtml } from '../../kit/html';

export interface PreviewPageBuilders {
  buildPrintPages(store: ProjectStore): { id: string; en: string; zh: string; pages: HTMLElement[] }[];
  logoSlideHtml(store: ProjectStore): SafeHtml;
  coverSlideHtml(store: ProjectStore): SafeHtml;
  chapterTitleSlideHtml(caption: string, sub: string, index: number): SafeHtml;
}

/** Plays a local reference video inside `holder` (limited to `range` when
 *  given) and answers the function that stops it. */
export type PlayInline = (
  store: ProjectStore,
  holder: HTMLElement,
  videoFile: string,
  range: { start: number; end: number } | null,
) => () => void;

export interface PreviewParts {
  sheets: PreviewPageBuilders;
  openExportDialog: ((store: ProjectStore) => unknown) | null;
  playVideo: PlayInline | null;
}
