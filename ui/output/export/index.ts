// The export dialog as the rest of the page sees it. The dialog, html2canvas
// and jsPDF load only when the dialog first opens.
import type { ProjectStore } from '../../core';
import type { ExportParts } from './parts';

export type { BuildDeck, DeckOptions, ExportParts, PageBuilders, PrintPageGroup } from './parts';

/** Opens the dialog; resolves once the first capture has finished. */
export type OpenExportDialog = (store: ProjectStore) => Promise<void>;

export function exportDialog(parts: ExportParts): OpenExportDialog {
  return (store) => import('./dialog').then((dialog) => dialog.openExportDialog(store, parts));
}
