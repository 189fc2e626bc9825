// Saving the open project: the save button, Cmd/Ctrl+S and the autosave that
// follows every change with a folder, plus the save-state text beside the
// project name. A save that fails leaves the project marked unsaved.
import { normalizeProject, tr, trFormat, type Project, type ProjectStore } from '../core';
import { inHost, invokeCommand } from '../kit/bridge';
import { asText } from '../kit/html';
import { createProjectFolder, saveProjectAs } from './folders';
import { rememberRecent, setLastProjectDir } from './memory';
import { folderName } from '../kit/paths';
import { refreshVideoPosters } from './posters';
import { shownError } from '../kit/errors';
import { projectFolderName, rememberMtime, session } from './session';

export const autosaveDelayMs = 800;

/** The form `project.json` holds. */
export function savedForm(store: ProjectStore): string {
  return JSON.stringify(store.get(), null, 2);
}

function titleOf(store: ProjectStore): string {
  return asText(store.get().meta.title);
}

export function showSaveState(text?: string): void {
  const element = document.getElementById('save-state');
  if (!element) return;
  if (!inHost()) {
    element.textContent = '';
  } else if (text !== undefined) {
    element.textContent = text;
  } else if (session.projectDir !== null) {
    element.textContent = projectFolderName() + (session.dirty ? tr('・未存變更') : tr('・已存檔'));
  } else {
    element.textContent = tr('未存檔（按「儲存專案」選資料夾）');
  }
}

export async function writeProjectFile(contents: string): Promise<boolean> {
  if (session.projectDir === null) return false;
  await invokeCommand('save_project', { dir: session.projectDir, contents });
  return true;
}

/** Reads a folder's document (not yet normalised) and makes the folder the open one. */
export async function loadProjectFolder(dir: string): Promise<unknown> {
  const text = await invokeCommand<string>('load_project', { dir });
  const document: unknown = JSON.parse(text);
  session.projectDir = dir;
  setLastProjectDir(dir);
  const title = (document as { meta?: { title?: unknown } } | null)?.meta?.title;
  rememberRecent(dir, typeof title === 'string' && title ? title : folderName(dir));
  return document;
}

let autosaveTimer: ReturnType<typeof setTimeout> | null = null;

function cancelAutosave(): void {
  if (autosaveTimer !== null) clearTimeout(autosaveTimer);
  autosaveTimer = null;
}

function scheduleAutosave(store: ProjectStore): void {
  cancelAutosave();
  autosaveTimer = setTimeout(() => {
    autosaveTimer = null;
    void saveNow(store);
  }, autosaveDelayMs);
}

/** The page's own edits are on disk: clean, unless more arrived while writing. */
function markSaved(store: ProjectStore, changesWhenWritten: number): void {
  if (session.changes === changesWhenWritten) {
    session.dirty = false;
    cancelAutosave();
  } else if (session.projectDir !== null && autosaveTimer === null) {
    // Edits made while the folder was being chosen had no folder to autosave into.
    scheduleAutosave(store);
  }
}

/** Registers the autosave: every change marks the project unsaved and, with a folder, saves 800 ms after the last one. */
export function installAutosave(store: ProjectStore): void {
  store.onMutate(() => {
    session.dirty = true;
    session.changes += 1;
    showSaveState();
    if (session.projectDir !== null) scheduleAutosave(store);
  });
}

// Saves run one after the other, so two writes of the same file never overlap
// and the poll can tell the page's own writes from other programs'.
let saveQueue: Promise<void> = Promise.resolve();
let savesRunning = 0;

export function saving(): boolean {
  return savesRunning > 0;
}

async function saveOnce(store: ProjectStore): Promise<void> {
  const changesWhenWritten = session.changes;
  const contents = savedForm(store);
  try {
    let dir = session.projectDir;
    if (dir !== null) {
      await writeProjectFile(contents);
    } else {
      dir = await createProjectFolder(contents, titleOf(store) || tr('未命名案子'));
      if (dir === null) return;
    }
    rememberRecent(dir, titleOf(store));
    await rememberMtime();
    markSaved(store, changesWhenWritten);
    showSaveState();
  } catch (error) {
    showSaveState(trFormat('存檔失敗：{err}', { err: shownError(error) }));
  }
}

export function saveNow(store: ProjectStore): Promise<void> {
  cancelAutosave();
  savesRunning += 1;
  const run = saveQueue.then(() => saveOnce(store)).finally(() => (savesRunning -= 1));
  saveQueue = run;
  return run;
}

/** Saving as: the project continues in a new folder under the folder's name. */
export async function saveAs(store: ProjectStore): Promise<void> {
  const title = titleOf(store) || tr('未命名案子');
  try {
    const contents = savedForm(store);
    const dir = session.projectDir !== null ? await saveProjectAs(contents, title) : await createProjectFolder(contents, title);
    if (dir === null) return;
    store.editMeta('title', projectFolderName() || title);
    const changesWhenWritten = session.changes;
    await writeProjectFile(savedForm(store));
    rememberRecent(dir, titleOf(store));
    await rememberMtime();
    markSaved(store, changesWhenWritten);
    showSaveState();
  } catch (error) {
    window.alert(trFormat('另存失敗：{err}', { err: shownError(error) }));
  }
}

/** True when leaving the open project loses nothing, else the user's answer. */
export function confirmDiscard(): boolean {
  if (session.projectDir !== null || !session.dirty) return true;
  return window.confirm(tr('目前的內容尚未儲存成案子，切換後會消失。確定繼續？'));
}

/** Before another project replaces the open one: a pending autosave is written
 *  first, so the last edits of a project with a folder are never dropped. Only
 *  when that write fails is the user asked, as for a project without one. */
export async function leaveCurrent(store: ProjectStore): Promise<boolean> {
  if (session.projectDir !== null && (session.dirty || autosaveTimer !== null)) await saveNow(store);
  if (session.projectDir !== null && session.dirty) {
    return window.confirm(tr('目前的內容尚未儲存成案子，切換後會消失。確定繼續？'));
  }
  return confirmDiscard();
}

/** Makes a document the live one, clean; the folder is already set. */
export function replaceOpenProject(store: ProjectStore, project: Project): void {
  cancelAutosave();
  store.replaceProject(project);
  session.dirty = false;
}

/** Makes an opened document the live one; the folder is already set. */
export async function installDocument(store: ProjectStore, project: Project): Promise<true> {
  replaceOpenProject(store, project);
  showSaveState();
  void refreshVideoPosters(store);
  await rememberMtime();
  return true;
}

/** Opens a folder's document as it is (no camera-photo question). */
export async function openFolder(store: ProjectStore, dir: string): Promise<true> {
  return installDocument(store, normalizeProject(await loadProjectFolder(dir)));
}

/** Back to a project without a folder (the sample). */
export function forgetFolder(store: ProjectStore, project: Project): void {
  replaceOpenProject(store, project);
  session.projectDir = null;
  session.knownMtime = 0;
}
