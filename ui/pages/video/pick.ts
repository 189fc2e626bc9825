// Choosing the picture or video of a reference item, and bringing a video
// into the project: copied into its assets folder, trimmed, given a poster.
import { tr, type ProjectStore } from '../../core';
import { invokeCommand, openDialog } from '../../kit/bridge';
import { isTouchTablet } from '../../kit/device';
import { assetObjectUrl } from './assets';
import { captureVideoFrame } from './capture';
import { isVideoName, mediaImageExtensions, videoExtensions } from './clip-time';
import { projectFolder } from './folder';
import { trimVideo } from './trim';

export interface ImportedVideo {
  /** Relative asset path ("assets/clip.mp4"). */
  path: string;
  poster: string | null;
  trimStart?: number;
  trimEnd?: number;
}

export type PickedMedia = { kind: 'image'; url: string } | ({ kind: 'video' } & ImportedVideo);

/** The picture functions of the image intake this uses on a tablet. */
export interface PicturePicking {
  pickFiles(accept: string, multiple: boolean): Promise<File[]>;
  fileToWorkingImage(file: Blob): Promise<string | null>;
  /** The desktop image type for a file name. */
  imageType(name: string): string;
}

export async function importVideo(store: ProjectStore, source: string): Promise<ImportedVideo | null> {
  const folder = projectFolder();
  let dir = folder.current();
  if (dir === null) {
    const chosen = await openDialog({ directory: true, title: tr('選擇案子資料夾（影片與 project.json 將存在這裡）') });
    if (typeof chosen !== 'string') return null;
    const holdsProject = await invokeCommand('load_project', { dir: chosen }).then(
      () => true,
      () => false,
    );
    if (holdsProject) {
      alert(tr('這個資料夾已經有案子檔（project.json）。請先按頂欄「開啟案子…」載入它，再加入影片，避免覆蓋原內容。'));
      return null;
    }
    await folder.adopt(store, chosen);
    dir = chosen;
  }
  const path = await invokeCommand<string>('import_asset', { dir, src: source });
  let poster: string | null = null;
  let trim: { start: number; end: number } | null = null;
  let url: string | null = null;
  try {
    url = await assetObjectUrl(path);
    trim = await trimVideo(url);
    poster = await captureVideoFrame(url, trim ? trim.start + 0.1 : undefined);
  } catch {
    // The copy is in the project; only its poster and range are missing.
  } finally {
    if (url) URL.revokeObjectURL(url);
  }
  return trim ? { path, poster, trimStart: trim.start, trimEnd: trim.end } : { path, poster };
}

export async function chooseVideoFile(store: ProjectStore): Promise<ImportedVideo | null> {
  const source = await openDialog({ title: tr('選擇影片檔'), filters: [{ name: tr('影片'), extensions: videoExtensions }] });
  if (typeof source !== 'string') return null;
  return importVideo(store, source);
}

export async function pickMedia(store: ProjectStore, pictures: PicturePicking): Promise<PickedMedia | null> {
  if (isTouchTablet()) {
    const [file] = await pictures.pickFiles('image/*', false);
    if (!file) return null;
    const image = await pictures.fileToWorkingImage(file);
    if (!image) {
      alert(tr('這張照片讀不進來——等幾秒再試一次。'));
      return null;
    }
    return { kind: 'image', url: image };
  }
  const source = await openDialog({
    title: tr('選擇圖片或影片'),
    filters: [{ name: tr('圖片或影片'), extensions: [...mediaImageExtensions, ...videoExtensions] }],
  });
  if (typeof source !== 'string') return null;
  if (isVideoName(source)) {
    const video = await importVideo(store, source);
    return video ? { kind: 'video', ...video } : null;
  }
  const bytes = await invokeCommand<ArrayBuffer>('read_file', { path: source });
  return { kind: 'image', url: URL.createObjectURL(new Blob([bytes], { type: pictures.imageType(source) })) };
}
