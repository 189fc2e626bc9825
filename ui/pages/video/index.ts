// Reference videos as the rest of the page sees them: picking a picture or a
// video for a reference item, importing a clip into the project with its trim
// range and poster, posters for clips that have none, and playing a clip in
// place. Only inside the host: the clips live in the project folder.
import { chooseVideoFile, pickMedia, type ImportedVideo, type PickedMedia, type PicturePicking } from './pick';
import { playAssetVideo, posterForAssetVideo, type StopVideo } from './assets';
import { setProjectFolder, type ProjectFolder } from './folder';
import type { TrimRange } from './clip-time';
import type { ProjectStore } from '../../core';
import './video.css';

export { formatClipTime, appliedTrim, posterTime } from './clip-time';
export { captureVideoFrame } from './capture';
export { trimVideo } from './trim';
export { importVideo } from './pick';
export type { ImportedVideo, PickedMedia, PicturePicking, ProjectFolder, StopVideo, TrimRange };

export interface ReferenceVideo {
  pickMedia(store: ProjectStore): Promise<PickedMedia | null>;
  chooseVideoFile(store: ProjectStore): Promise<ImportedVideo | null>;
  posterForAssetVideo(rel: string): Promise<string | null>;
  playAssetVideo(container: HTMLElement, rel: string, trim?: TrimRange | null): Promise<StopVideo | null>;
}

export function referenceVideo(folder: ProjectFolder, pictures: PicturePicking): ReferenceVideo {
  setProjectFolder(folder);
  return {
    pickMedia: (store) => pickMedia(store, pictures),
    chooseVideoFile,
    posterForAssetVideo,
    playAssetVideo,
  };
}
