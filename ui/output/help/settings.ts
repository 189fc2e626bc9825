// Addresses fixed when the page is built (vite.config.ts fills them in from
// the environment). Outside a Vite build, in Node, all three are empty: no
// update request is ever made and the source button is not offered.

export interface UpdateSettings {
  /** The update manifest; empty means the page never asks. */
  manifest: string;
  /** Where "Download" goes when the manifest names no address. */
  releasePage: string;
  /** "Source code & latest download". */
  sourcePage: string;
}

declare const __NUV_UPDATE_SETTINGS__: UpdateSettings | undefined;

export const updateSettings: UpdateSettings =
  typeof __NUV_UPDATE_SETTINGS__ === 'object' && __NUV_UPDATE_SETTINGS__ !== null
    ? __NUV_UPDATE_SETTINGS__
    : { manifest: '', releasePage: '', sourcePage: '' };
