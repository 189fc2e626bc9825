// The seven reference chapters (look and feel, rhythm, references, talent,
// wardrobe, art and set, locations) as one view for the main window: it shows
// the chapter the store says is current. Print pages for the exports come
// from `renderChapter` into a container that is not on screen.
import type { ProjectStore } from '../../core';
import { inHost } from '../../kit/bridge';
import { bindRefPage, type RefPageBinding } from './bind';
import type { RefPageParts } from './parts';
import { renderRefPage } from './render';
import './refs.css';

export type { RefPageParts, RefVideoParts } from './parts';
export { chapterIsPortrait, gridClass, itemsPerPage, refPages, isPortraitSize } from './layout';

export interface RefPageView {
  render(store: ProjectStore, container: HTMLElement): void;
  bind(store: ProjectStore, container: HTMLElement): void;
  /** One chapter's pages, whatever chapter is current: `page refpage`
   *  elements each preceded by its `page-label`. */
  renderChapter(store: ProjectStore, container: HTMLElement, chapter: string): void;
}

export function refPageView(parts: RefPageParts): RefPageView {
  // Items whose link field was opened while still empty; lives as long as the page.
  const openLinkEditors = new Set<string>();
  const renderParts = () => ({ cutRefLabel: parts.cutRefLabel, openLinkEditors, localVideo: !!parts.video && inHost() });
  return {
    render: (store, container) => renderRefPage(store, container, store.currentChapter, renderParts()),
    renderChapter: (store, container, chapter) => renderRefPage(store, container, chapter, renderParts()),
    bind(store, container) {
      const binding: RefPageBinding = {
        store,
        container,
        chapter: () => store.currentChapter,
        rerender: () => renderRefPage(store, container, store.currentChapter, renderParts()),
        parts,
        openLinkEditors,
      };
      bindRefPage(binding);
    },
  };
}
