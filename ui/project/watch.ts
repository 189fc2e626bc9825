// Another program (a sync client, a colleague on a shared drive, a text
// editor) may change project.json while it is open. The page looks every two
// seconds and reloads, but only when doing so cannot throw away anything the
// user has not saved or is still typing.
import { normalizeProject, trFormat, type ProjectStore } from '../core';
import { isEditableText } from '../kit/editing';
import { refreshVideoPosters } from './posters';
import { loadProjectFolder, saving, showSaveState } from './saving';
import { projectFolderName, readMtime, session } from './session';

export const pollIntervalMs = 2000;

function mayReload(): boolean {
  return session.projectDir !== null && !session.dirty && !saving() && !isEditableText(document.activeElement);
}

async function pollOnce(store: ProjectStore): Promise<void> {
  if (!mayReload()) return;
  const dir = session.projectDir!;
  const mtime = await readMtime(dir);
  if (mtime === 0 || session.projectDir !== dir) return;
  if (session.knownMtime === 0) {
    session.knownMtime = mtime;
    return;
  }
  if (mtime <= session.knownMtime) return;
  let document: unknown;
  try {
    document = await loadProjectFolder(dir);
  } catch {
    // Perhaps caught halfway through the other program's write: the next poll tries again.
    return;
  }
  // The user may have started editing while the file was read.
  if (session.projectDir !== dir || !mayReload()) return;
  store.replaceProject(normalizeProject(document));
  session.dirty = false;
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
