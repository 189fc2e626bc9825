// Which folder the open project belongs to and whether the page holds edits
// that are not on disk yet. The page owns the only live copy of the document;
// the folder path is the whole link to the disk.
import { invokeCommand } from '../kit/bridge';
import { folderName } from '../kit/paths';

export const session = {
  /** Absolute path of the open project's folder; null for a sample or a project never saved. */
  projectDir: null as string | null,
  /** Set by every store change, cleared by a successful save or load. */
  dirty: false,
  /** Counts store changes, so a save that finishes knows whether edits arrived while it ran. */
  changes: 0,
  /** The last modification time of `project.json` this page has seen; 0 when unknown. */
  knownMtime: 0,
  /** The folder (or its `project.json`) was found missing while open. */
  folderGone: false,
  /** The producer has seen that the folder is gone and chose to save there again. */
  saveWhereGone: false,
  /** Why the last save failed; null after a successful one. */
  lastSaveError: null as string | null,
};

export function projectFolderName(): string {
  return session.projectDir === null ? '' : folderName(session.projectDir);
}

export async function readMtime(dir: string): Promise<number> {
  return (await statProject(dir)) ?? 0;
}

/** The modification time of the folder's `project.json`, or null when it cannot be found. */
export async function statProject(dir: string): Promise<number | null> {
  try {
    const mtime = await invokeCommand<number>('project_mtime', { dir });
    return typeof mtime === 'number' && Number.isFinite(mtime) ? mtime : null;
  } catch {
    return null;
  }
}

/** Refreshes the known time so that the page's own writes are not taken for outside changes. */
export async function rememberMtime(): Promise<void> {
  const dir = session.projectDir;
  const mtime = dir === null ? 0 : await readMtime(dir);
  if (session.projectDir === dir) session.knownMtime = mtime;
}
