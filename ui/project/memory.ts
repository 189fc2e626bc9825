// What the page remembers about project folders between runs: the folder last
// opened (reopened at start-up) and the recent list shown in the hub. Both
// live in the web view's local storage, which a producer never edits, but a
// damaged value must never stop the page from starting.
import { environment } from '../core/env';

export interface RecentProject {
  dir: string;
  title: string;
  /** Milliseconds since 1970 when recorded. */
  at: number;
}

export const recentLimit = 20;
const recentKey = 'recentProjects';
const lastDirKey = 'lastProjectDir';

export function readRecents(): RecentProject[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(environment().storage.getItem(recentKey) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const records: RecentProject[] = [];
  for (const entry of parsed) {
    if (!entry || typeof entry !== 'object' || typeof entry.dir !== 'string' || !entry.dir) continue;
    records.push({
      dir: entry.dir,
      title: typeof entry.title === 'string' ? entry.title : '',
      at: typeof entry.at === 'number' && Number.isFinite(entry.at) ? entry.at : 0,
    });
  }
  return records;
}

function writeRecents(records: RecentProject[]): void {
  environment().storage.setItem(recentKey, JSON.stringify(records.slice(0, recentLimit)));
}

export function rememberRecent(dir: string, title: string, now = Date.now()): void {
  const others = readRecents().filter((record) => record.dir !== dir);
  writeRecents([{ dir, title, at: now }, ...others]);
}

export function forgetRecent(dir: string): void {
  writeRecents(readRecents().filter((record) => record.dir !== dir));
}

/** Rewrites the folders at or under `from` to the same place under `to`. */
export function relocateRecents(from: string, to: string): void {
  const moved = (dir: string) => (dir === from ? to : dir.startsWith(from + '/') ? to + dir.slice(from.length) : dir);
  writeRecents(readRecents().map((record) => ({ ...record, dir: moved(record.dir) })));
  const last = lastProjectDir();
  if (last !== null && moved(last) !== last) setLastProjectDir(moved(last));
}

export function lastProjectDir(): string | null {
  return environment().storage.getItem(lastDirKey) || null;
}

export function setLastProjectDir(dir: string): void {
  environment().storage.setItem(lastDirKey, dir);
}
