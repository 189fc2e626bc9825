// The crew chapter and the call sheet, as the views the main window draws.
import type { ProjectStore } from '../../core';
import { bindCallSheet, renderCallSheet, renderCallSheetPrint } from './call-sheet';
import { downloadBlob } from '../../kit/download';
import { bindStaffPage, renderStaffPage, renderStaffPagePrint, type SaveTextFile } from './staff';
import './crew.css';

export { renderCallSheet, renderCallSheetPrint, bindCallSheet, callSheetMarkup, estimatedWrap } from './call-sheet';
export { renderStaffPage, renderStaffPagePrint, bindStaffPage, staffPageMarkup, addStandardRoles } from './staff';
export type { SaveTextFile } from './staff';

interface View {
  render(store: ProjectStore, container: HTMLElement): void;
  bind(store: ProjectStore, container: HTMLElement): void;
}

/** The staff page also draws its print page. */
export interface StaffView extends View {
  renderPrint(store: ProjectStore, container: HTMLElement): void;
}

/** The call sheet draws the current day on screen, and any day for print. */
export interface CallSheetView extends View {
  renderPrint(store: ProjectStore, container: HTMLElement, dayId: string): void;
}

/** Without the host there is no save dialog: the browser downloads the file. */
export const downloadTextFile: SaveTextFile = async (text, proposedName) => {
  downloadBlob(new Blob([text], { type: 'application/json;charset=utf-8' }), proposedName);
  return true;
};

/** The staff chapter and the schedule chapter's call sheet. Each writes a
 *  `.page` after its `.page-label`; `renderPrint` writes the same page
 *  without controls, placeholders or empty optional parts, for the PDF and
 *  the preview. `saveText` writes the credits file (the lifecycle's save
 *  dialog inside the host); without it the browser downloads the file. */
export function crewViews(saveText: SaveTextFile | null): { staff: StaffView; callSheet: CallSheetView } {
  return {
    staff: {
      render: renderStaffPage,
      bind: (store, container) => bindStaffPage(store, container, () => renderStaffPage(store, container), saveText ?? downloadTextFile),
      renderPrint: renderStaffPagePrint,
    },
    callSheet: {
      render: (store, container) => renderCallSheet(store, container),
      bind: bindCallSheet,
      renderPrint: renderCallSheetPrint,
    },
  };
}
