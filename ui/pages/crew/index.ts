// The crew chapter and the call sheet, as the views the main window draws.
import type { ProjectStore } from '../../core';
import { bindCallSheet, renderCallSheet } from './call-sheet';
import { bindStaffPage, renderStaffPage, type SaveTextFile } from './staff';
import './crew.css';

export { renderCallSheet, bindCallSheet, estimatedWrap } from './call-sheet';
export { renderStaffPage, bindStaffPage, addStandardRoles } from './staff';
export type { SaveTextFile } from './staff';

interface View {
  render(store: ProjectStore, container: HTMLElement): void;
  bind(store: ProjectStore, container: HTMLElement): void;
}

/** Without the host there is no save dialog: the browser downloads the file. */
export const downloadTextFile: SaveTextFile = async (text, proposedName) => {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = proposedName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  return true;
};

/** The staff chapter and the schedule chapter's call sheet. `saveText`
 *  writes the credits file (the lifecycle's save dialog inside the host). */
export function crewViews(saveText: SaveTextFile | null): { staff: View; callSheet: View } {
  return {
    staff: {
      render: renderStaffPage,
      bind: (store, container) => bindStaffPage(store, container, () => renderStaffPage(store, container), saveText ?? downloadTextFile),
    },
    callSheet: { render: (store, container) => renderCallSheet(store, container), bind: bindCallSheet },
  };
}
