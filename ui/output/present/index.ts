// The preview as the rest of the page sees it; the overlay loads on first use.
import type { ProjectStore } from '../../core';
import type { PreviewParts } from './parts';

export type { PlayInline, PreviewPageBuilders, PreviewParts } from './parts';

export function preview(parts: PreviewParts): (store: ProjectStore) => void {
  return (store) => void import('./preview').then((module) => module.openPreview(store, parts));
}
