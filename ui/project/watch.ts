// Another program (a sync client, a colleague on a shared drive, a text
// editor) may change project.json while it is open, or move the folder away.
// The page looks every two seconds: it reloads, but only when doing so cannot
// throw away anything the user has not saved or is still typing (the save then
// asks which version to keep), and it says so when the folder is gone.
import { normalizeProject, trFormat, type ProjectStore } from '../core';
import { isEditableText } from '../kit/editing';
import { refreshVideoPosters } from './posters';
import { loadProjectFolder, replaceOpenProject, saving, showSaveState } from './saving';
import { projectFolderName, session, statProject } from './session';

export const pollIntervalMs = 2000;

function mayReload(): boolean {
  return session.projectDir !== null && !session.dirty && !saving() && !isEditableText(document.activeElement);
}

async function pollOnce(store: ProjectStore): Promise<void> {
  const dir = session.projectDir;
  if (dir === null || saving()) return;
  const mtime = await statProject(dir);
  if (session.projectDir !== dir || saving()) return;
  if (mtime === null) {
    if (!session.folderGone) {
      session.folderGone = true;
      session.saveWhereGone = false;
      showSaveState();
    }
    return;
  }
  if (session.folderGone) {
    // Put back (restored from a backup, moved back): saving there is safe again.
    session.folderGone = false;
    session.saveWhereGone = false;
    showSaveState();
  }
  if (mtime === 0 || !mayReload()) return;
  if (session.knownMtime === 0) {
    session.knownMtime = mtime;
    return;
  }
  // Any other time is another program's write, older ones included (sync
  // tools and restores keep the time the file had elsewhere).
  if (mtime === session.knownMtime) return;
  let document: unknown;
  try {
    document = await loadProjectFolder(dir);
  } catch {
    // Perhaps caught halfway through the other program's write, or the file is
    // no project at all: nothing changes, and the next poll looks again.
    return;
  }
  // The user may have started editing while the file was read.
  if (session.projectDir !== dir || !mayReload()) return;
  replaceOpenProject(store, normalizeProject(document));
  showSaveState(trFormat('{name}・已從外部更新', { name: projectFolderName() }));
  void refreshVideoPosters(store);
  session.knownMtime = mtime;
}

export function startOutsideChangePoll(store: ProjectStore): void {
  let polling = false;
  setInterval(() => {
    if (polling) return;
    polling = true;
    void pollOnce(store).finally(() => (polling = false));
  }, pollIntervalMs);
}
