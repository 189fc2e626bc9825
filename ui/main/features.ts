// Actions the main window offers but other subsystems carry out: the preview,
// export, help, saving, image intake, the sketch editor, the camera import and
// the chapter views of the production pages. Each subsystem provides its part
// at start-up; a button or click target whose action nobody provided is not
// shown at all, so the window never offers something that does nothing.
import type { AspectKey, ProjectStore } from '../core';

export interface ChapterView {
  /** Renders the chapter from the store, replacing the container's content. */
  render(store: ProjectStore, container: HTMLElement): void;
  /** Installs the view's handlers on its container, once. */
  bind?(store: ProjectStore, container: HTMLElement): void;
}

export interface PageFeatures {
  openPreview(store: ProjectStore): void;
  openExportDialog(store: ProjectStore): void;
  openHelp(store: ProjectStore): void;
  checkForUpdate(): void;

  /** Project lifecycle, only inside the host. Wires the save state and starts
   *  reopening the last project. */
  startLifecycle(store: ProjectStore): void;
  openHub(store: ProjectStore): void;
  saveNow(store: ProjectStore): void;
  saveAs(store: ProjectStore): void;

  pickBoardImages(aspect: AspectKey): Promise<string[]>;
  editCutImage(store: ProjectStore, cutId: string): void;
  setCutImageFromFile(store: ProjectStore, cutId: string, file: File): void;
  chooseScoutPhoto(store: ProjectStore, cutId: string): void;
  recropScoutPhoto(store: ProjectStore, cutId: string): void;
  saveImageFile(dataUrl: string, baseName: string): Promise<boolean>;
  bindDropImage(root: HTMLElement, selector: string, handler: (target: HTMLElement, file: File) => void): void;

  openSketchEditor(store: ProjectStore, cutId: string): void;
  openBlockPicker(store: ProjectStore): Promise<string | null>;
  importCameraPackage(store: ProjectStore): void;

  /** Views of the chapters other than the agenda and the storyboard. The
   *  reference view reads the chapter to show from `currentChapter`. */
  refPageView: ChapterView;
  staffView: ChapterView;
  ganttView: ChapterView;
  dayTabsView: ChapterView;
  callSheetView: ChapterView;
  rundownView: ChapterView;
}

const provided: Partial<PageFeatures> = {};

/** Called by a subsystem before the page starts. */
export function provideFeatures(part: Partial<PageFeatures>): void {
  Object.assign(provided, part);
}

export function feature<K extends keyof PageFeatures>(name: K): PageFeatures[K] | undefined {
  return provided[name];
}
