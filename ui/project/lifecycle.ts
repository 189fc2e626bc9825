// The project's life inside the host: wiring of the top bar's save, save-as
// and hub buttons, the autosave and the outside-change poll, and at start-up
// the reopening of the folder the producer worked in last.
import { normalizeProject, tr, trFormat, type ProjectStore } from '../core';
import { appDataDir, invokeCommand, takeOpenRequests } from '../kit/bridge';
import { isTouchTablet } from '../kit/device';
import { askChoice } from '../kit/dialogs';
import { onCreate } from './create';
import { documentsRoot } from './folders';
import { openHub, type HubActions } from './hub/hub';
import { lastProjectDir, relocateRecents, setLastProjectDir } from './memory';
import { listProjects, onImportPacked, onOpenDir, onOpenGiven, onOpenNuvFile, onOpenOther, onOpenPacked, onOpenSample } from './open';
import { folderName, withoutTrailingSlashes } from '../kit/paths';
import { whyNotOpened } from './opening-failure';
import { beforeQuit, installAutosave, installDocument, loadProjectFolder, showSaveState } from './saving';
import { lifecycleParts } from './parts';
import { startOutsideChangePoll } from './watch';

export { configureLifecycle, type LifecycleParts, type PosterMaker } from './parts';

export function hubActions(store: ProjectStore): HubActions {
  const { importCameraPackage } = lifecycleParts();
  const actions: HubActions = {
    onCreate: (kind) => onCreate(store, kind),
    onOpenDir: (dir) => onOpenDir(store, dir),
    onOpenOther: () => onOpenOther(store),
    onOpenSample: () => onOpenSample(store),
    onOpenPacked: (path) => onOpenPacked(store, path),
    onOpenNuvFile: () => onOpenNuvFile(store),
  };
  if (importCameraPackage) actions.onImportZODI = () => importCameraPackage(store);
  if (isTouchTablet()) {
    actions.onImportPacked = () => onImportPacked(store);
    actions.list = listProjects;
  }
  return actions;
}

const oldProjectsFolder = 'NUV案子';

/** Tablets used to keep projects in the app's data folder, out of the
 *  producer's reach; they now live in the documents folder. */
async function moveOldProjectsFolder(): Promise<void> {
  try {
    const from = `${withoutTrailingSlashes(await appDataDir())}/${oldProjectsFolder}`;
    const to = `${await documentsRoot()}/${oldProjectsFolder}`;
    if ((await invokeCommand<boolean>('move_dir', { src: from, dst: to })) !== true) return;
    relocateRecents(from, to);
  } catch {
    // The projects stay where they were and remain reachable from there.
  }
}

async function reopenLastProject(store: ProjectStore): Promise<boolean> {
  const dir = lastProjectDir();
  if (dir === null) return false;
  try {
    await installDocument(store, normalizeProject(await loadProjectFolder(dir)));
    return true;
  } catch (error) {
    const failure = await whyNotOpened(dir, error);
    if (failure.gone) {
      // Said once: the next start no longer looks for it.
      setLastProjectDir('');
    }
    // Said in the window rather than a system alert, so the page behind is
    // already usable; the recent list keeps a damaged project, which opens
    // from the hub once mended.
    void askChoice({
      key: 'reopen-failed',
      title: tr('上次的案子開不了'),
      message: failure.gone
        ? trFormat('上次的案子「{name}」開不了——資料夾被移動或刪除了。', { name: folderName(dir) })
        : trFormat('「{name}」開不了：{err}', { name: folderName(dir), err: failure.reason }),
      choices: [{ key: 'ok', label: tr('確定'), primary: true }],
    });
    return false;
  }
}

/** A `demo` start parameter asks for a sample; reopening the last folder as
 *  well would leave the sample on screen tied to that folder, and the next
 *  autosave would write the sample over the producer's project. */
function demoRequested(): boolean {
  return !!new URLSearchParams(location.search).get('demo');
}

let handOver: Promise<boolean> = Promise.resolve(false);

/** Opens what the desktop handed over since the last look; only the newest
 *  counts, as one window holds one project. Answers whether one was given. */
function openHandedOver(store: ProjectStore): Promise<boolean> {
  handOver = handOver.then(async () => {
    const given = (await takeOpenRequests().catch(() => [])).at(-1);
    if (given === undefined) return false;
    await onOpenGiven(store, given);
    return true;
  });
  return handOver;
}

declare global {
  interface Window {
    /** Asked by the host before the window closes; true lets it close. */
    nuvBeforeQuit?: () => Promise<boolean>;
  }
}

export function startLifecycle(store: ProjectStore): void {
  window.nuvBeforeQuit = () => beforeQuit(store);
  startOutsideChangePoll(store);
  installAutosave(store);
  showSaveState();
  window.addEventListener('nuv:open-requested', () => void openHandedOver(store));
  void (async () => {
    const tablet = isTouchTablet();
    if (tablet) await moveOldProjectsFolder();
    // A file the app was started with takes the place of the last project.
    if (await openHandedOver(store)) return;
    const reopened = !demoRequested() && (await reopenLastProject(store));
    if (!reopened && tablet) openHub(hubActions(store));
  })();
}
