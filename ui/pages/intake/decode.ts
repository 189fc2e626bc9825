// Decoding picture files defensively and reducing them to what a project
// stores: a bounded JPEG. Web views differ in what they decode and how, and
// some silently leave a drawing surface empty for a picture that is too
// large; every path here ends in either a usable JPEG or a clear "no".
import { aspectInfo, tr, trFormat, type AspectKey } from '../../core';
import { pictureFormat } from './picture-format';
import { bytesToBase64 } from '../../kit/base64';
import { inHost, invokeCommand } from '../../kit/bridge';
import { shownError } from '../../kit/errors';
import { isHeifBytes } from './file-types';

/** Width the decoder resizes to on the first attempt (smaller pictures grow). */
export const decodeWidth = 1920;
export const workingLongSide = 2000;
const workingQuality = 0.9;
const boardQuality = 0.85;

export type Decoded =
  | { ok: true; source: CanvasImageSource; w: number; h: number; release(): void }
  /** `format`: what the file holds by its first bytes, when it is a known picture format. */
  | { ok: false; why: string; format: string | null };

function loadInto(image: HTMLImageElement, url: string): Promise<void> {
  return new Promise((resolve, reject) => {
    image.onload = () => resolve();
    image.onerror = () => reject(new Error('image failed to load'));
    image.src = url;
  });
}

/** The picture in a form the web view decodes: a HEIC/HEIF file (what phones
 *  deliver) becomes a JPEG made by the host; everything else stays as it is.
 *  Rejects with the host's error text when a HEIC cannot be converted. */
export async function decodablePicture(file: Blob): Promise<Blob> {
  if (!inHost() || file.size < 12) return file;
  const head = new Uint8Array(await file.slice(0, 12).arrayBuffer());
  if (!isHeifBytes(head)) return file;
  const b64 = bytesToBase64(new Uint8Array(await file.arrayBuffer()));
  const jpeg = await invokeCommand<ArrayBuffer>('heic_to_jpeg', { b64 });
  return new Blob([jpeg], { type: 'image/jpeg' });
}

export async function decodeImage(original: Blob): Promise<Decoded> {
  let file: Blob;
  try {
    file = await decodablePicture(original);
  } catch (error) {
    return { ok: false, why: trFormat('無法解碼（{err}）', { err: shownError(error) }), format: 'HEIC' };
  }
  try {
    // Resizing inside the decoder keeps a 50-megapixel photo from ever
    // existing at full size in memory.
    const bitmap = await createImageBitmap(file, { resizeWidth: decodeWidth, resizeQuality: 'high' });
    return { ok: true, source: bitmap, w: bitmap.width, h: bitmap.height, release: () => bitmap.close() };
  } catch {
    // The other two ways below may still read it.
  }
  const url = URL.createObjectURL(file);
  const image = new Image();
  try {
    await loadInto(image, url);
    return {
      ok: true,
      source: image,
      w: image.naturalWidth,
      h: image.naturalHeight,
      release: () => {
        image.removeAttribute('src');
        URL.revokeObjectURL(url);
      },
    };
  } catch {
    URL.revokeObjectURL(url);
  }
  try {
    const bitmap = await createImageBitmap(file);
    return { ok: true, source: bitmap, w: bitmap.width, h: bitmap.height, release: () => bitmap.close() };
  } catch {
    // Said below, in the user's words rather than the decoder's.
  }
  // The decoders' own messages ("The source image could not be decoded.")
  // tell the user nothing; the format the file holds does.
  const format = pictureFormat(new Uint8Array(await file.slice(0, 16).arrayBuffer()));
  return { ok: false, why: format ? trFormat('無法解碼的 {format} 圖檔', { format }) : tr('格式不支援'), format };
}

// One surface for every decode: a page that imports a hundred frames should
// not leave a hundred canvases for the collector.
let workCanvas: HTMLCanvasElement | null = null;

function surface(width: number, height: number): CanvasRenderingContext2D {
  workCanvas ??= document.createElement('canvas');
  // Assigning the size also clears what the previous picture left.
  workCanvas.width = width;
  workCanvas.height = height;
  return workCanvas.getContext('2d', { willReadFrequently: true })!;
}

function alphaSum(pixels: Uint8ClampedArray): number {
  let sum = 0;
  for (let i = 3; i < pixels.length; i += 4) sum += pixels[i];
  return sum;
}

/** Side of the small surface that tells a refused drawing from a picture
 *  whose middle is transparent. */
const probeSide = 32;
let probeCanvas: HTMLCanvasElement | null = null;

/** Whether the web view drew the picture onto the surface. Some refuse a
 *  picture that is too large without saying so and leave the surface empty;
 *  a window in the middle shows that at once. A picture may be transparent
 *  there too (a line drawing, a logo), so an empty window is only believed
 *  when the whole picture, drawn small, leaves nothing either. */
function drewPicture(g: CanvasRenderingContext2D, source: CanvasImageSource, width: number, height: number, windowWidth: number, windowHeight: number): boolean {
  const middle = g.getImageData(Math.floor(width / 2) - windowWidth / 2, Math.floor(height / 2) - windowHeight / 2, windowWidth, windowHeight).data;
  if (alphaSum(middle) > 0) return true;
  probeCanvas ??= document.createElement('canvas');
  probeCanvas.width = probeSide;
  probeCanvas.height = probeSide;
  const probe = probeCanvas.getContext('2d', { willReadFrequently: true })!;
  probe.drawImage(source, 0, 0, probeSide, probeSide);
  return alphaSum(probe.getImageData(0, 0, probeSide, probeSide).data) > 0;
}

/** JPEG has no transparency: what the picture leaves clear becomes white
 *  paper, as on a printed board, rather than the encoder's black. */
export function flattenOnWhite(g: CanvasRenderingContext2D, width: number, height: number): void {
  g.save();
  g.globalCompositeOperation = 'destination-over';
  g.fillStyle = '#fff';
  g.fillRect(0, 0, width, height);
  g.restore();
}

/** Why a file gave no picture. */
export type PictureFailure =
  | { reason: 'empty' }
  | { reason: 'undecodable'; format: string | null }
  | { reason: 'too-large'; dims: string };

export type WorkingImage = { ok: true; image: string } | ({ ok: false } & PictureFailure);

/** A JPEG `data:` URL at most `longSide` on its longer side, or null when the
 *  file cannot be used (empty, undecodable, or too large to draw). */
export async function fileToWorkingImage(file: Blob, longSide = workingLongSide): Promise<string | null> {
  const result = await readWorkingImage(file, longSide);
  return result.ok ? result.image : null;
}

/** `fileToWorkingImage`, saying why when there is no picture. */
export async function readWorkingImage(file: Blob, longSide = workingLongSide): Promise<WorkingImage> {
  // On a tablet an empty file is a photo whose original is still in iCloud.
  if (file.size === 0) return { ok: false, reason: 'empty' };
  const decoded = await decodeImage(file);
  if (!decoded.ok) return { ok: false, reason: 'undecodable', format: decoded.format };
  try {
    const k = Math.min(1, longSide / Math.max(decoded.w, decoded.h));
    const width = Math.max(1, Math.round(decoded.w * k));
    const height = Math.max(1, Math.round(decoded.h * k));
    const g = surface(width, height);
    g.drawImage(decoded.source, 0, 0, width, height);
    if (!drewPicture(g, decoded.source, width, height, 16, 16)) return { ok: false, reason: 'too-large', dims: `${decoded.w}×${decoded.h}` };
    flattenOnWhite(g, width, height);
    return { ok: true, image: workCanvas!.toDataURL('image/jpeg', workingQuality) };
  } finally {
    decoded.release();
  }
}

export type BoardImage = { ok: true; image: string } | { ok: false; why: string; dims?: string };

/** The picture cover-fitted, centred, to the board size of the aspect. */
export async function fitToBoard(file: Blob, aspect: AspectKey): Promise<BoardImage> {
  const decoded = await decodeImage(file);
  if (!decoded.ok) return { ok: false, why: decoded.why };
  try {
    const { boardWidth: w, boardHeight: h } = aspectInfo(aspect);
    const g = surface(w, h);
    const s = Math.max(w / decoded.w, h / decoded.h);
    g.drawImage(decoded.source, (w - decoded.w * s) / 2, (h - decoded.h * s) / 2, decoded.w * s, decoded.h * s);
    if (!drewPicture(g, decoded.source, w, h, 80, 40)) {
      return { ok: false, why: tr('超過繪圖上限（畫布為空）'), dims: `${decoded.w}×${decoded.h}` };
    }
    flattenOnWhite(g, w, h);
    return { ok: true, image: workCanvas!.toDataURL('image/jpeg', boardQuality) };
  } finally {
    decoded.release();
  }
}
