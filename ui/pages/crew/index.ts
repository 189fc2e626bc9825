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

/** The staff chapter and the schedule chapter's call sheet. Both draw a
 *  `.page` after its `.page-label`, ready to be copied into print. `saveText`
 *  writes the credits file (the lifecycle's save dialog inside the host). */
export function crewViews(saveText: SaveTextFile | null): { staff: View; callSheet: View } {
  return {
    staff: {
      render: renderStaffPage,
      bind: (store, container) => bindStaffPage(store, container, () => renderStaffPage(store, container), saveText ?? downloadTextFile),
    },
    callSheet: {
      // Print builders render every day's sheet through this same view: a
      // container that names a day (data-day) gets that day's sheet.
      render: (store, container) => {
        const dayId = container.dataset.day;
        if (dayId === undefined) renderCallSheet(store, container);
        else {
          const day = store.get().days.find((d) => d.id === dayId);
          if (day) renderCallSheet(store, container, day);
          else container.replaceChildren();
        }
      },
      bind: bindCallSheet,
    },
  };
}
