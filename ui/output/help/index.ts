// Help, version notes and the update notice as the rest of the page sees them.
// This module loads in Node: the overlay, the guides and the update bar are
// fetched only when first needed.
import { inHost } from '../../kit/bridge';
import { isTouchTablet } from '../../kit/device';
import { updateSettings } from './settings';
import { fetchUpdateOffer } from './update';

export { appVersion, isNewerVersion, releases, type Release } from './versions';
export { offerFrom, type UpdateOffer } from './update';

export interface HelpFeature {
  /** Opens the help overlay; does nothing while it is open. */
  openHelp(): void;
  /** Asks once whether a newer version is published, and says so quietly. */
  checkForUpdate(): void;
}

export function openHelp(): void {
  void import('./help-overlay').then((overlay) => overlay.openHelp());
}

export function showUpdateBar(version: string, url: string, notes: string): void {
  void import('./update-bar').then((bar) => bar.showUpdateBar(version, url, notes));
}

export function checkForUpdate(): void {
  void fetchUpdateOffer({
    manifest: updateSettings.manifest,
    releasePage: updateSettings.releasePage,
    eligible: inHost() && !isTouchTablet(),
    fetch: (input, init) => globalThis.fetch(input, init),
  }).then((offer) => {
    if (offer) showUpdateBar(offer.version, offer.url, offer.notes);
  });
}

export const help: HelpFeature = { openHelp, checkForUpdate };
