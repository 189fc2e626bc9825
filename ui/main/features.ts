// What the main window offers but other subsystems carry out. The page's
// composition root (ui/main.ts) builds one `PageFeatures` and hands it in:
// every key must be given, so a part that is not wired in is a compile error.
// A part that is not built, or needs the host outside it, is `null`, and the
// window offers nothing that would lead to it.
import type { ProjectStore } from '../core';
import type { CameraFeature } from '../output/camera/camera';
import type { HelpFeature } from '../output/help';
import type { ImageIntake } from '../pages/intake';
import type { ProjectLifecycle } from '../project';
import type { RefPageView } from '../pages/refs';

export interface ChapterView {
  /** Renders the chapter from the store, replacing the container's content. */
  render(store: ProjectStore, container: HTMLElement): void;
  /** Installs the view's handlers on its container, once. */
  bind?(store: ProjectStore, container: HTMLElement): void;
}

/** A view that also draws its print pages: every `.page` it writes, each
 *  after its `page-label` paragraph, without controls and with the full-size
 *  pictures. */
export interface PrintableView extends ChapterView {
  renderPrint(store: ProjectStore, container: HTMLElement): void;
}

/** A view of one shoot day (the current one on screen); print pages are
 *  drawn for each day in turn. */
export interface DayView extends ChapterView {
  renderPrint(store: ProjectStore, container: HTMLElement, dayId: string): void;
}

/** The schedule chapter's four stacked views, top to bottom. */
export interface ScheduleViews {
  chart: PrintableView;
  dayTabs: ChapterView;
  callSheet: DayView;
  rundown: DayView;
}

/** Views of the chapters the main window does not draw itself, by chapter
 *  kind (the agenda and the storyboard are the window's own). The reference
 *  view reads the chapter to show from `currentChapter`. */
export interface ChapterViews {
  refpage: RefPageView | null;
  staff: PrintableView | null;
  schedule: ScheduleViews | null;
}

export interface PageFeatures {
  chapters: ChapterViews;
  intake: ImageIntake;
  /** Saving, the hub and reopening: only inside the host. */
  lifecycle: ProjectLifecycle | null;
  preview: ((store: ProjectStore) => void) | null;
  exportDialog: ((store: ProjectStore) => void) | null;
  /** The help overlay and the update check after start-up. */
  help: HelpFeature | null;
  sketch: { openSketchEditor(store: ProjectStore, cutId: string): void } | null;
  /** Resolves to the chosen rundown block's id, or null when cancelled. */
  blockPicker: ((store: ProjectStore) => Promise<string | null>) | null;
  camera: CameraFeature | null;
}
