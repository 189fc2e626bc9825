// Saving the open project: the save button, Cmd/Ctrl+S and the autosave that
// follows every change with a folder, plus the save-state text beside the
// project name. A save that fails leaves the project marked unsaved.
import { documentJsonPieces, escapedJsonPiece, normalizeProject, tr, trFormat, type Project, type ProjectStore } from '../core';
import { inHost, invokeCommand, invokeCommandBody } from '../kit/bridge';
import { askChoice } from '../kit/dialogs';
import { isEditableText } from '../kit/editing';
import { whileBusy } from '../kit/toast';
import { asText } from '../kit/html';
import { readProjectDocument } from './reading';
import { createProjectFolder, saveProjectAs } from './folders';
import { rememberRecent, setLastProjectDir } from './memory';
import { folderName } from '../kit/paths';
import { refreshVideoPosters } from './posters';
import { errorText, shownError } from '../kit/errors';
import { projectFolderName, rememberMtime, session, statProject } from './session';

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
  } else if (session.projectDir !== null && session.folderGone && !session.saveWhereGone) {
    element.textContent = trFormat('{name}・資料夾被移動或刪除了（按「儲存專案」處理）', { name: projectFolderName() });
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

/** How long one slice of writing the document may hold the page's thread. */
const writeSliceMs = 8;

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/** How much of the arguments goes to the host at a time. */
const pieceBytes = 1 << 20;

/** The `save_project` arguments for a document, written as JSON and UTF-8
 *  in slices between which the page answers keys and paints, and handed out
 *  a megabyte at a time while the host takes the earlier ones: a project of
 *  a few hundred frames is tens of megabytes of text, which made or sent in
 *  one go would freeze typing at every autosave, and held whole would add
 *  that much to the page's memory at every write. The text is encoded
 *  straight into the piece being filled. Joined, the pieces are the
 *  arguments with the text of `savedForm` as `contents`. */
export async function* saveProjectBody(dir: string, project: Project): AsyncGenerator<Uint8Array, void, undefined> {
  const encoder = new TextEncoder();
  let piece = new Uint8Array(pieceBytes);
  let used = 0;
  let sliceStart = performance.now();
  async function* write(text: string): AsyncGenerator<Uint8Array, void, undefined> {
    for (;;) {
      const { read, written } = encoder.encodeInto(text, piece.subarray(used));
      used += written;
      if (read === text.length) break;
      // Full (a character of several bytes may leave a few bytes unused).
      text = text.slice(read);
      yield piece.subarray(0, used);
      piece = new Uint8Array(pieceBytes);
      used = 0;
      sliceStart = performance.now();
    }
    if (performance.now() - sliceStart >= writeSliceMs) {
      await nextTask();
      sliceStart = performance.now();
    }
  }
  yield* write(`{"dir":${JSON.stringify(dir)},"contents":"`);
  for (const part of documentJsonPieces(project)) yield* write(escapedJsonPiece(part));
  yield* write('"}');
  yield piece.subarray(0, used);
}

/** Writes the document as it is now into the open folder. Later edits are
 *  not part of this write: the document is copied first (its pictures are
 *  shared, not copied), so an edit made while the write is being prepared
 *  can never leave half of itself in the file. */
async function writeOpenProject(dir: string, store: ProjectStore): Promise<void> {
  const snapshot = store.clone(store.get());
  await invokeCommandBody('save_project', saveProjectBody(dir, snapshot));
}

/** Reads a folder's document (not yet normalised) and makes the folder the open one. */
export async function loadProjectFolder(dir: string): Promise<unknown> {
  const document = await readProjectDocument(dir);
  if (session.projectDir !== dir) {
    session.folderGone = false;
    session.saveWhereGone = false;
  }
  session.projectDir = dir;
  setLastProjectDir(dir);
  const title = (document as { meta?: { title?: unknown } }).meta?.title;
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
    void saveNow(store, 'auto');
  }, autosaveDelayMs);
}

/** Makes `dir`, a folder without a project, the open project's folder: the
 *  document is written there at once, so the folder is a project before
 *  anything (a video) is copied into it. Refused when the folder holds one. */
export async function adoptFolderForAssets(store: ProjectStore, dir: string): Promise<void> {
  const changesWhenWritten = session.changes;
  await invokeCommand('save_as', { srcDir: null, dstDir: dir, contents: savedForm(store) });
  session.projectDir = dir;
  session.folderGone = false;
  session.saveWhereGone = false;
  setLastProjectDir(dir);
  rememberRecent(dir, titleOf(store));
  await rememberMtime();
  markSaved(store, changesWhenWritten);
  showSaveState();
}

/** The page's own edits are on disk: clean, unless more arrived while writing. */
function markSaved(store: ProjectStore, changesWhenWritten: number): void {
  session.lastSaveError = null;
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

/** Who asked for a save: the autosave never opens a dialog about a missing
 *  folder (the save state says so), the producer's own save does, and the
 *  save before quitting or leaving leaves that question to its own dialog. */
export type SaveReason = 'auto' | 'user' | 'leave';

/** What is on disk compared with what this page last read or wrote. */
async function diskState(dir: string): Promise<'known' | 'changed' | 'gone'> {
  const mtime = await statProject(dir);
  if (mtime === null) return 'gone';
  // Any difference counts: sync tools, copies that keep times and restores
  // bring older times as well as newer ones.
  return session.knownMtime !== 0 && mtime !== session.knownMtime ? 'changed' : 'known';
}

/** Replaces the page's document by the one on disk. */
async function takeTheirs(store: ProjectStore, dir: string): Promise<boolean> {
  try {
    const document = await loadProjectFolder(dir);
    if (session.projectDir !== dir) return false;
    replaceOpenProject(store, normalizeProject(document));
    session.lastSaveError = null;
    showSaveState(trFormat('{name}・已從外部更新', { name: projectFolderName() }));
    void refreshVideoPosters(store);
    await rememberMtime();
    return true;
  } catch (error) {
    window.alert(trFormat('重新載入失敗：{err}', { err: errorText(error) }));
    return false;
  }
}

type ConflictChoice = 'theirs' | 'mine' | 'both';

function askAboutOutsideChange(): Promise<ConflictChoice | null> {
  return askChoice<ConflictChoice>({
    key: 'outside-change',
    title: trFormat('「{name}」在別的程式裡被改過了', { name: projectFolderName() }),
    message: tr('磁碟上的 project.json 和你上次存檔時不同，這裡也有還沒存的變更。要保留哪一份？'),
    choices: [
      { key: 'theirs', label: tr('保留外部的（重新載入）') },
      { key: 'both', label: tr('兩份都留（另存新檔）') },
      { key: 'mine', label: tr('保留我的（覆蓋）'), primary: true },
    ],
    cancellable: false,
  });
}

type GoneChoice = 'saveAs' | 'here';

function askAboutMissingFolder(dir: string): Promise<GoneChoice | null> {
  return askChoice<GoneChoice>({
    key: 'folder-gone',
    title: tr('案子資料夾不見了'),
    message: trFormat('「{path}」被移動或刪除了。在原處重新存檔只會寫回 project.json，assets 裡的影片不會回來。', { path: dir }),
    choices: [
      { key: 'here', label: tr('在原處重新存檔') },
      { key: 'saveAs', label: tr('另存新檔…'), primary: true },
    ],
  });
}

/** Settles a disk that is not as this page left it; answers whether to go on writing. */
async function settleDisk(store: ProjectStore, dir: string, reason: SaveReason): Promise<boolean> {
  const state = await diskState(dir);
  if (state === 'gone') {
    if (session.saveWhereGone) return true;
    session.folderGone = true;
    if (reason !== 'user') {
      showSaveState();
      return false;
    }
    const choice = await askAboutMissingFolder(dir);
    if (choice === 'here') {
      session.saveWhereGone = true;
      return true;
    }
    if (choice === 'saveAs') await saveAsNow(store);
    else showSaveState();
    return false;
  }
  if (state === 'changed') {
    // Nothing of the page's own would be lost: the other program's version simply wins.
    if (!session.dirty) {
      await takeTheirs(store, dir);
      return false;
    }
    const choice = await askAboutOutsideChange();
    if (choice === 'theirs') {
      await takeTheirs(store, dir);
      return false;
    }
    if (choice === 'both') {
      await saveAsNow(store);
      return false;
    }
  }
  return true;
}

async function saveOnce(store: ProjectStore, reason: SaveReason): Promise<void> {
  // An autosave queued behind a save that already wrote everything has nothing left to do.
  if (reason === 'auto' && !session.dirty) return;
  const dir = session.projectDir;
  try {
    if (dir !== null && !(await settleDisk(store, dir, reason))) return;
    if (dir !== session.projectDir) return;
    const changesWhenWritten = session.changes;
    // The recent list names what was written, whatever the title is by the time the write ends.
    const title = titleOf(store);
    let savedIn = dir;
    if (savedIn !== null) {
      await writeOpenProject(savedIn, store);
    } else {
      savedIn = await createProjectFolder(savedForm(store), title || tr('未命名案子'));
      if (savedIn === null) return;
    }
    rememberRecent(savedIn, title);
    if (session.projectDir !== savedIn) return;
    session.folderGone = false;
    session.saveWhereGone = false;
    await rememberMtime();
    markSaved(store, changesWhenWritten);
    showSaveState();
  } catch (error) {
    session.lastSaveError = errorText(error);
    showSaveState(trFormat('存檔失敗：{err}', { err: shownError(error) }));
  }
}

export function saveNow(store: ProjectStore, reason: SaveReason = 'user'): Promise<void> {
  cancelAutosave();
  savesRunning += 1;
  const run = saveQueue.then(() => saveOnce(store, reason)).finally(() => (savesRunning -= 1));
  saveQueue = run;
  return run;
}

/** Saving as, inside a save already under way: the project continues in a
 *  new folder under the folder's name. Answers whether it did. */
async function saveAsNow(store: ProjectStore): Promise<boolean> {
  const title = titleOf(store) || tr('未命名案子');
  try {
    const contents = savedForm(store);
    const dir = session.projectDir !== null ? await saveProjectAs(contents, title) : await createProjectFolder(contents, title);
    if (dir === null) return false;
    session.folderGone = false;
    session.saveWhereGone = false;
    store.editMeta('title', projectFolderName() || title);
    const changesWhenWritten = session.changes;
    await writeProjectFile(savedForm(store));
    rememberRecent(dir, titleOf(store));
    await rememberMtime();
    markSaved(store, changesWhenWritten);
    showSaveState();
    return true;
  } catch (error) {
    window.alert(trFormat('另存失敗：{err}', { err: shownError(error) }));
    return false;
  }
}

/** Saving as (the top bar's "Save As…"): waits for a save under way, so the two never write at once. */
export function saveAs(store: ProjectStore): Promise<void> {
  savesRunning += 1;
  const run = saveQueue.then(async () => void (await saveAsNow(store))).finally(() => (savesRunning -= 1));
  saveQueue = run;
  return run;
}

type QuitChoice = 'save' | 'discard' | 'cancel';

function askBeforeClosing(): Promise<QuitChoice | null> {
  const message =
    session.projectDir === null
      ? tr('這個案子還沒有資料夾，不儲存的話，關閉後內容就會消失。')
      : session.folderGone && !session.saveWhereGone
        ? trFormat('案子資料夾「{path}」被移動或刪除了，不儲存的話，關閉後這些變更就會消失。', { path: session.projectDir })
        : trFormat('最後一次存檔沒有成功（{err}），不儲存的話，關閉後這些變更就會消失。', { err: session.lastSaveError ?? '' });
  return askChoice<QuitChoice>({
    key: 'before-quit',
    title: tr('關閉前要儲存嗎？'),
    message,
    choices: [
      { key: 'discard', label: tr('不儲存') },
      { key: 'cancel', label: tr('取消') },
      { key: 'save', label: tr('儲存'), primary: true },
    ],
  });
}

/** Asked by the host before the window closes: commits the field being
 *  edited, writes what is unsaved and waits for the write; asks before
 *  discarding what cannot be written. Answers whether the window may close. */
export async function beforeQuit(store: ProjectStore): Promise<boolean> {
  // The field being typed in saves when it loses focus, which makes it a change like any other.
  const active = document.activeElement;
  if (isEditableText(active)) active.blur();
  // A save already running (the autosave, a Save As) is waited for, whoever started it.
  while (saving()) await saveQueue;
  if (session.projectDir !== null && (session.dirty || autosaveTimer !== null)) await saveNow(store, 'leave');
  while (session.dirty) {
    const choice = await askBeforeClosing();
    if (choice === null || choice === 'cancel') return false;
    if (choice === 'discard') return true;
    await saveNow(store, 'user');
  }
  return true;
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
  if (session.projectDir !== null && (session.dirty || autosaveTimer !== null)) await saveNow(store, 'leave');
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
  session.lastSaveError = null;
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
  return whileBusy(tr('載入中…'), async () => installDocument(store, normalizeProject(await loadProjectFolder(dir))));
}

/** Back to a project without a folder (the sample). */
export function forgetFolder(store: ProjectStore, project: Project): void {
  replaceOpenProject(store, project);
  session.projectDir = null;
  session.knownMtime = 0;
  session.folderGone = false;
  session.saveWhereGone = false;
  session.lastSaveError = null;
}
