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
};

export function projectFolderName(): string {
  return session.projectDir === null ? '' : folderName(session.projectDir);
}

export async function readMtime(dir: string): Promise<number> {
  try {
    const mtime = await invokeCommand<number>('project_mtime', { dir });
    return typeof mtime === 'number' && Number.isFinite(mtime) ? mtime : 0;
  } catch {
    return 0;
  }
}

/** Refreshes the known time so that the page's own writes are not taken for outside changes. */
export async function rememberMtime(): Promise<void> {
  const dir = session.projectDir;
  const mtime = dir === null ? 0 : await readMtime(dir);
  if (session.projectDir === dir) session.knownMtime = mtime;
}
