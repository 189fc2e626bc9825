// What the export dialog is handed by the composition root: the shared page
// builders (a sibling room) and the outputs that live in other rooms.
import type { ProjectStore } from '../../core';
import type { SafeHtml } from '../../kit/html';

export interface PrintPageGroup {
  id: string;
  en: string;
  zh: string;
  pages: HTMLElement[];
}

export interface PageBuilders {
  buildPrintPages(store: ProjectStore): PrintPageGroup[];
  logoSlideHtml(store: ProjectStore): SafeHtml;
  coverSlideHtml(store: ProjectStore): SafeHtml;
  chapterTitleSlideHtml(caption: string, sub: string, index: number): SafeHtml;
  rasterizeLogo(src: string, white: boolean): Promise<{ png: string } | null>;
}

export interface DeckOptions {
  ids: ReadonlySet<string>;
  withTitles: boolean;
  onProgress?: (text: string) => void;
}

/** Builds the editable deck; resolves to its base64. */
export type BuildDeck = (store: ProjectStore, options: DeckOptions) => Promise<string>;

export interface ExportParts {
  sheets: PageBuilders;
  /** Loads the PPTX builder; null in a build without it. */
  loadDeck: (() => Promise<BuildDeck>) | null;
  /** The light package for the phone camera app. */
  exportLightPackage: ((store: ProjectStore) => Promise<void>) | null;
  /** The open project's folder, null while it was never saved. */
  projectDir(): string | null;
}
