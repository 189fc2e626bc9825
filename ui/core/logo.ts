// Which picture the cover shows: the project's own logo, else the user's
// default logo, else a neutral placeholder drawing.
import { environment } from './env';
import type { Project } from './model';

const placeholderSvg =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 120">' +
  '<rect x="6" y="6" width="188" height="108" rx="10" fill="none" stroke="#b9b4a6" stroke-width="2" stroke-dasharray="7 6"/>' +
  '<path d="M62 78l22-26 16 19 12-13 26 20z" fill="#d8d3c4"/>' +
  '<circle cx="72" cy="48" r="7" fill="#d8d3c4"/>' +
  '</svg>';

export const placeholderLogo = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(placeholderSvg);

export const defaultLogoKey = 'nuvDefaultLogo';

/** The user's default logo; unreadable storage counts as none. */
export function defaultLogo(): string | null {
  try {
    return environment().storage.getItem(defaultLogoKey) || null;
  } catch {
    return null;
  }
}

/** Writes (or, with null, removes) the default logo. Storage that refuses
 *  (switched off, or a picture too large for it) leaves the stored one as it was. */
export function storeDefaultLogo(dataUrl: string | null): void {
  try {
    const storage = environment().storage;
    if (dataUrl) storage.setItem(defaultLogoKey, dataUrl);
    else storage.removeItem(defaultLogoKey);
  } catch {
    // Nothing changed; whoever shows the logo reads what is actually stored.
  }
}

export function resolveLogo(project: Project): string {
  return project.meta.logo || defaultLogo() || placeholderLogo;
}
