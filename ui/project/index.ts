// The project lifecycle and hub, built by the page's composition root and
// handed to the main window.
import type { ProjectStore } from '../core';
import { openHub } from './hub/hub';
import { configureLifecycle, hubActions, startLifecycle, type LifecycleParts } from './lifecycle';
import { openPackageAsProject } from './open';
import { adoptFolderForAssets, saveAs, saveNow } from './saving';

export { exportTextFile } from './export-text';
export { session } from './session';
export type { LifecycleParts, PosterMaker } from './lifecycle';

export interface ProjectLifecycle {
  /** Wires the save state, the autosave and the outside-change poll, and
   *  starts reopening the last project. */
  start(store: ProjectStore): void;
  openHub(store: ProjectStore): void;
  saveNow(store: ProjectStore): void;
  saveAs(store: ProjectStore): void;
  /** Opens a received package as its own project; answers whether one was opened. */
  openPackageAsProject(store: ProjectStore, path: string): Promise<boolean>;
  /** Makes an empty folder the open project's, writing the document there
   *  first (a video is being imported and needs a home). */
  adoptFolder(store: ProjectStore, dir: string): Promise<void>;
}

/** The lifecycle inside the host, with the parts of other subsystems it
 *  calls on (camera import from the hub, poster frames after opening). */
export function projectLifecycle(parts: LifecycleParts): ProjectLifecycle {
  configureLifecycle(parts);
  return {
    start: startLifecycle,
    openHub: (store) => openHub(hubActions(store)),
    saveNow: (store) => void saveNow(store),
    saveAs: (store) => void saveAs(store),
    openPackageAsProject,
    adoptFolder: adoptFolderForAssets,
  };
}
