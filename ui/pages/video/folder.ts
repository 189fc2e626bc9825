// The open project's folder belongs to the project lifecycle; the composition
// root hands over how to read it and how to adopt a folder chosen here.

export interface ProjectFolder {
  /** Absolute path of the open project's folder, or null. */
  current(): string | null;
  /** Makes `dir` the open project's folder (and the one reopened next start). */
  adopt(dir: string): void;
}

let folder: ProjectFolder = { current: () => null, adopt: () => undefined };

export function setProjectFolder(given: ProjectFolder): void {
  folder = given;
}

export function projectFolder(): ProjectFolder {
  return folder;
}
