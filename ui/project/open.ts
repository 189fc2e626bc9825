// Opening projects: a folder from the recent list, any file of a project
// folder, a received package (unpacked into a new folder beside it or, on a
// tablet, into the documents folder), and the built-in sample.
import { currentLang, normalizeProject, sampleProject, tr, trFormat, type ProjectStore } from '../core';
import { invokeCommand, openDialog } from '../kit/bridge';
import { adoptCameraPhotos } from './camera-photos';
import { documentsRoot, projectExists } from './folders';
import { parentFolder, plainPath } from '../kit/paths';
import { packageBaseName, unpackCandidates } from './paths';
import { forgetFolder, installDocument, leaveCurrent, loadProjectFolder, openFolder, showSaveState } from './saving';
import { errorText, shownError } from '../kit/errors';
import { isTouchTablet } from '../kit/device';
import { whyNotOpened, type OpenFailure } from './opening-failure';
import { whileBusy } from '../kit/toast';

/** Unpacks a package into a new folder ("Trip", else "Trip 2" … "Trip 50") and answers that folder. */
export async function unpackPackage(path: string, parent?: string): Promise<string> {
  const src = plainPath(path);
  const into = parent ?? parentFolder(src);
  for (const candidate of unpackCandidates(into, packageBaseName(src))) {
    try {
      await invokeCommand('unpack_project', { src, dstDir: candidate });
      return candidate;
    } catch (error) {
      if (!errorText(error).includes(projectExists)) throw error;
    }
  }
  throw tr('同名資料夾太多，清一下再解');
}

async function openUnpacked(store: ProjectStore, dir: string): Promise<true> {
  return whileBusy(tr('載入中…'), async () => installDocument(store, adoptCameraPhotos(normalizeProject(await loadProjectFolder(dir)))));
}

/** The hub's answer when the user declined to leave the open project: nothing
 *  was tried, so nothing failed. */
export type Declined = null;

export async function onOpenOther(store: ProjectStore): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  const path = await openDialog({
    title: tr('開啟案子：選 project.json 或打包案子（.nuv）'),
    filters: [{ name: tr('NUV 案子（project.json／.nuv）'), extensions: ['json', 'nuv'] }],
  });
  if (typeof path !== 'string') return false;
  return openProjectFile(store, path);
}

/** Opens a package or any file of a project folder, the user having agreed to leave the open project. */
async function openProjectFile(store: ProjectStore, path: string): Promise<boolean> {
  try {
    // Whichever file of the folder was picked, the folder's project.json is what opens.
    const dir = /\.nuv$/i.test(path) ? await unpackPackage(path) : parentFolder(path);
    return await openUnpacked(store, dir);
  } catch (error) {
    window.alert(trFormat('開不了這個檔案——請選案子資料夾裡的 project.json。\n（{err}）', { err: shownError(error) }));
    return false;
  }
}

/** A file handed over by the desktop (command line, double-click, a second
 *  start) opens as the hub's open action opens a picked one, after the same
 *  question about the open project. */
export async function onOpenGiven(store: ProjectStore, path: string): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  return openProjectFile(store, path);
}

export async function onOpenDir(store: ProjectStore, dir: string): Promise<true | Declined | OpenFailure> {
  if (!(await leaveCurrent(store))) return null;
  try {
    return await openFolder(store, dir);
  } catch (error) {
    return whyNotOpened(dir, error);
  }
}

export async function onOpenPacked(store: ProjectStore, path: string): Promise<boolean | Declined> {
  if (!(await leaveCurrent(store))) return null;
  try {
    return await openUnpacked(store, await unpackPackage(path));
  } catch (error) {
    window.alert(trFormat('解不開這個打包案子：{err}', { err: shownError(error) }));
    return false;
  }
}

/** A camera package that matches nothing in the open project, opened as a
 *  project of its own. Its photos become the board without asking: the
 *  producer already chose to use it standalone. */
export async function openPackageAsProject(store: ProjectStore, path: string): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  try {
    const dir = await unpackPackage(path, isTouchTablet() ? await documentsRoot() : undefined);
    return await whileBusy(tr('載入中…'), async () => installDocument(store, adoptCameraPhotos(normalizeProject(await loadProjectFolder(dir)), () => true)));
  } catch (error) {
    window.alert(trFormat('開不了這個分鏡包：{err}', { err: shownError(error) }));
    return false;
  }
}

export async function onOpenNuvFile(store: ProjectStore): Promise<boolean> {
  const path = await openDialog({ title: tr('選擇分鏡包（.nuv）'), filters: [{ name: tr('分鏡包（.nuv）'), extensions: ['nuv'] }] });
  if (typeof path !== 'string') return false;
  return (await onOpenPacked(store, path)) === true;
}

/** Tablet: a package picked anywhere is unpacked into the documents folder. */
export async function onImportPacked(store: ProjectStore): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  const path = await openDialog({ title: tr('選擇打包案子（.nuv）'), filters: [{ name: tr('NUV 打包案子'), extensions: ['nuv'] }] });
  if (typeof path !== 'string') return false;
  try {
    return await openUnpacked(store, await unpackPackage(path, await documentsRoot()));
  } catch (error) {
    window.alert(
      trFormat('匯入失敗：{err}\n（備用做法：先把 .nuv 檔存進「檔案」App ▸ 我的 iPad ▸ NUV 資料夾，再回到專案頁點它一下就會解開）', { err: shownError(error) }),
    );
    return false;
  }
}

export async function onOpenSample(store: ProjectStore): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  forgetFolder(store, sampleProject(currentLang()));
  showSaveState(tr('示範案（唯讀概念：改了不會存，除非另存新檔）'));
  return true;
}

export interface ListedProject {
  dir: string;
  title: string;
  at: number;
  packed: boolean;
}

/** Tablet: the projects and packages in the documents folder, newest first. */
export async function listProjects(): Promise<ListedProject[]> {
  const entries = await invokeCommand<{ dir: string; title: string; mtime: number; packed: boolean }[]>('list_projects', {
    parent: await documentsRoot(),
  });
  return entries.map((entry) => ({ dir: entry.dir, title: entry.title, at: entry.mtime, packed: entry.packed }));
}
