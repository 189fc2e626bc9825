// The shoot days as the window takes them: the day tabs and the rundown of
// the current day, with the rundown's print pages for any day.
import type { ProjectStore } from '../../core';
import { bindDayTabs, renderDayTabs } from './day-tabs';
import { bindRundown, renderRundown, renderRundownPrint, type RundownPictures } from './rundown';

export { openBlockPicker } from './block-picker';
export type { RundownPictures } from './rundown';

export function dayTabsView() {
  return { render: renderDayTabs, bind: bindDayTabs };
}

export function rundownView(pictures: RundownPictures) {
  return {
    render: (store: ProjectStore, container: HTMLElement) => renderRundown(store, container),
    bind: (store: ProjectStore, container: HTMLElement) => bindRundown(store, container, pictures),
    renderPrint: renderRundownPrint,
  };
}
