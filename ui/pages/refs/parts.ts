// What the reference pages use from the image intake and the reference
// videos. Chapters do not import each other; the composition root hands these
// over when it builds the view.
import type { ProjectStore } from '../../core';

export interface PickedVideo {
  kind: 'video';
  path: string;
  poster: string | null;
  trimStart?: number;
  trimEnd?: number;
}

export interface RefVideoParts {
  pickMedia(store: ProjectStore): Promise<{ kind: 'image'; url: string } | PickedVideo | null>;
  chooseVideoFile(store: ProjectStore): Promise<Omit<PickedVideo, 'kind'> | null>;
  playAssetVideo(container: HTMLElement, rel: string, trim?: { start: number; end: number } | null): Promise<(() => void) | null>;
}

export interface RefPageParts {
  pickFiles(accept: string, multiple: boolean): Promise<File[]>;
  fileToWorkingImage(file: Blob): Promise<string | null>;
  cropImage(url: string, ratio: number, options?: { allowReplace?: boolean }): Promise<string | null>;
  openCutPicker(store: ProjectStore, initialIds: readonly string[]): Promise<string[] | null>;
  cutRefLabel(store: ProjectStore, cutIds: readonly string[]): string;
  bindDropImage(root: HTMLElement, selector: string, handler: (target: HTMLElement, file: File) => void): void;
  saveImageFile(dataUrl: string, baseName: string): Promise<boolean>;
  /** Inside the host only: clips live in the project folder. */
  video: RefVideoParts | null;
}
