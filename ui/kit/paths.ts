// Paths as texts. Paths come from the host's dialogs and listings in the
// system's own form; on a Windows-style path the separator is a backslash, so
// both are accepted wherever a name is cut off.

function lastSeparator(path: string): number {
  return Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}

/** The last segment of a path ("" when it ends in a separator). */
export function baseName(path: string): string {
  return path.slice(lastSeparator(path) + 1);
}

/** The name a folder is shown by: its last segment, or the whole text when
 *  there is none to show. */
export function folderName(dir: string): string {
  return baseName(dir) || dir;
}

/** The text before the last separator ("" when there is none). */
export function parentFolder(path: string): string {
  const cut = lastSeparator(path);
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
