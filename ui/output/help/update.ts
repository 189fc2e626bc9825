// The quiet update check: one request after start-up, on the desktop host
// only. Every failure (offline, a server error, a body that is not JSON, a
// manifest without a version) ends it without a word.
import { currentLang, environment, type Lang } from '../../core';
import { appVersion, isNewerVersion } from './versions';

export const skipVersionKey = 'nuvSkipVersion';

export interface UpdateOffer {
  version: string;
  /** Where "Download" goes. */
  url: string;
  /** Plain text in the interface language; empty when the manifest has none. */
  notes: string;
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** What a manifest offers to a user of this version in this language, or null
 *  when it offers nothing: no version, not newer, or the version they skipped. */
export function offerFrom(manifest: unknown, options: { lang: Lang; skipped: string | null; releasePage: string }): UpdateOffer | null {
  if (!manifest || typeof manifest !== 'object' || Array.isArray(manifest)) return null;
  const { version, url, notes, notesI18n } = manifest as Record<string, unknown>;
  if (!nonEmptyText(version) || !isNewerVersion(version, appVersion) || version === options.skipped) return null;
  const translated =
    notesI18n && typeof notesI18n === 'object' && !Array.isArray(notesI18n) ? (notesI18n as Record<string, unknown>)[options.lang] : undefined;
  return {
    version,
    url: nonEmptyText(url) ? url : options.releasePage,
    notes: nonEmptyText(translated) ? translated : nonEmptyText(notes) ? notes : '',
  };
}

export function skippedVersion(): string | null {
  try {
    return environment().storage.getItem(skipVersionKey);
  } catch {
    return null;
  }
}

export function skipVersion(version: string): void {
  try {
    environment().storage.setItem(skipVersionKey, version);
  } catch {
    // Storage switched off: the bar comes back next start, which is all that is lost.
  }
}

export interface UpdateCheckContext {
  manifest: string;
  releasePage: string;
  /** Desktop host only: the tablet and the plain browser never ask. */
  eligible: boolean;
  fetch: typeof globalThis.fetch;
}

/** Asks the manifest endpoint once; resolves to the offer to show, or null. */
export async function fetchUpdateOffer(context: UpdateCheckContext): Promise<UpdateOffer | null> {
  if (!context.eligible || !context.manifest) return null;
  try {
    const response = await context.fetch(context.manifest, { cache: 'no-store', signal: AbortSignal.timeout(20_000) });
    if (!response.ok) return null;
    const manifest: unknown = await response.json();
    return offerFrom(manifest, { lang: currentLang(), skipped: skippedVersion(), releasePage: context.releasePage });
  } catch {
    return null;
  }
}
