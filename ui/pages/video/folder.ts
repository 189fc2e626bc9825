import type { ProjectStore } from '../../core';

// The open project's folder belongs to the project lifecycle; the composition
// root hands over how to read it and how to adopt a folder chosen here.

export interface ProjectFolder {
  /** Absolute path of the open project's folder, or null. */
  current(): string | null;
  /** Makes `dir`, a folder without a project, the open project's folder (and
   *  the one reopened next start); the document is written there. */
  adopt(store: ProjectStore, dir: string): Promise<void>;
}

let folder: ProjectFolder = { current: () => null, adopt: () => Promise.reject(new Error('no project folders here')) };

export function setProjectFolder(given: ProjectFolder): void {
  folder = given;
}

export function projectFolder(): ProjectFolder {
  return folder;
}
