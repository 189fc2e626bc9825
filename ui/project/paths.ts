// Where a package unpacks: its folder name and the names tried beside it.
import { baseName } from '../kit/paths';

const fallbackBase = '案子';

/** The folder name a package unpacks into: its file name without ".nuv". */
export function packageBaseName(path: string): string {
  const file = baseName(path) || fallbackBase;
  const base = file.replace(/\.nuv$/i, '').trim();
  // "." or ".." would name the package's own folder or the one above it.
  return base && !/^\.+$/.test(base) ? base : fallbackBase;
}

export const unpackTries = 50;

/** Folder names to try in turn: "Trip", "Trip 2", … "Trip 50". */
export function unpackCandidates(parent: string, base: string): string[] {
  const separator = parent.includes('\\') ? '\\' : '/';
  return Array.from({ length: unpackTries }, (_, i) => `${parent}${separator}${base}${i === 0 ? '' : ` ${i + 1}`}`);
}
