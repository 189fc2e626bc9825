// Folder and package paths as texts. Paths come from the host's dialogs and
// listings, in the system's own form; on a Windows-style path the separator
// is a backslash, so both are accepted wherever a name is cut off.

/** The last segment of a folder path (the whole text when it ends in a separator). */
export function folderName(dir: string): string {
  const cut = Math.max(dir.lastIndexOf('/'), dir.lastIndexOf('\\'));
  const name = dir.slice(cut + 1);
  return name || dir;
}

/** The text before the last separator ("" when there is none). */
export function parentFolder(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? '' : path.slice(0, cut);
}

export function withoutTrailingSlashes(dir: string): string {
  return dir.replace(/[/\\]+$/, '');
}

/** A `file://` address as a plain path; any other text unchanged. */
export function plainPath(path: string): string {
  if (!path.startsWith('file://')) return path;
  const rest = path.slice('file://'.length);
  try {
    return decodeURIComponent(rest);
  } catch {
    return rest;
  }
}

const fallbackBase = '案子';

/** The folder name a package unpacks into: its file name without ".nuv". */
export function packageBaseName(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const file = path.slice(cut + 1) || fallbackBase;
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
