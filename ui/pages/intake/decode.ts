// Decoding picture files defensively and reducing them to what a project
// stores: a bounded JPEG. Web views differ in what they decode and how, and
// some silently leave a drawing surface empty for a picture that is too
// large; every path here ends in either a usable JPEG or a clear "no".
import { aspectInfo, tr, trFormat, type AspectKey } from '../../core';
import { bytesToBase64 } from '../../kit/base64';
import { inHost, invokeCommand } from '../../kit/bridge';
import { errorText } from '../../kit/errors';
import { isHeifBytes } from './file-types';

/** Width the decoder resizes to on the first attempt (smaller pictures grow). */
export const decodeWidth = 1920;
export const workingLongSide = 2000;
const workingQuality = 0.9;
const boardQuality = 0.85;

export type Decoded =
  | { ok: true; source: CanvasImageSource; w: number; h: number; release(): void }
  | { ok: false; why: string };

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
    return { ok: false, why: trFormat('無法解碼（{err}）', { err: errorText(error) }) };
  }
  let lastError = '';
  try {
    // Resizing inside the decoder keeps a 50-megapixel photo from ever
    // existing at full size in memory.
    const bitmap = await createImageBitmap(file, { resizeWidth: decodeWidth, resizeQuality: 'high' });
    return { ok: true, source: bitmap, w: bitmap.width, h: bitmap.height, release: () => bitmap.close() };
  } catch (error) {
    lastError = errorText(error);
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
  } catch (error) {
    lastError = errorText(error);
  }
  return { ok: false, why: lastError ? trFormat('無法解碼（{err}）', { err: lastError }) : tr('格式不支援') };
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

/** Sum of alpha over a window centred on the surface. Zero means the web view
 *  refused to draw the picture without saying so. */
function centreAlpha(g: CanvasRenderingContext2D, width: number, height: number, windowWidth: number, windowHeight: number): number {
  const pixels = g.getImageData(Math.floor(width / 2) - windowWidth / 2, Math.floor(height / 2) - windowHeight / 2, windowWidth, windowHeight).data;
  let sum = 0;
  for (let i = 3; i < pixels.length; i += 4) sum += pixels[i];
  return sum;
}

/** A JPEG `data:` URL at most `longSide` on its longer side, or null when the
 *  file cannot be used (empty, undecodable, or too large to draw). */
export async function fileToWorkingImage(file: Blob, longSide = workingLongSide): Promise<string | null> {
  // An empty file is a phone photo whose original is still in the cloud.
  if (file.size === 0) return null;
  const decoded = await decodeImage(file);
  if (!decoded.ok) return null;
  try {
    const k = Math.min(1, longSide / Math.max(decoded.w, decoded.h));
    const width = Math.max(1, Math.round(decoded.w * k));
    const height = Math.max(1, Math.round(decoded.h * k));
    const g = surface(width, height);
    g.drawImage(decoded.source, 0, 0, width, height);
    if (centreAlpha(g, width, height, 16, 16) === 0) return null;
    return workCanvas!.toDataURL('image/jpeg', workingQuality);
  } finally {
    decoded.release();
  }
}

export type BoardImage = { ok: true; image: string } | { ok: false; why: string; dims?: string };

/** The picture cover-fitted, centred, to the board size of the aspect. */
export async function fitToBoard(file: Blob, aspect: AspectKey): Promise<BoardImage> {
  const decoded = await decodeImage(file);
  if (!decoded.ok) return decoded;
  try {
    const { boardWidth: w, boardHeight: h } = aspectInfo(aspect);
    const g = surface(w, h);
    const s = Math.max(w / decoded.w, h / decoded.h);
    g.drawImage(decoded.source, (w - decoded.w * s) / 2, (h - decoded.h * s) / 2, decoded.w * s, decoded.h * s);
    if (centreAlpha(g, w, h, 80, 40) === 0) {
      return { ok: false, why: tr('超過繪圖上限（畫布為空）'), dims: `${decoded.w}×${decoded.h}` };
    }
    return { ok: true, image: workCanvas!.toDataURL('image/jpeg', boardQuality) };
  } finally {
    decoded.release();
  }
}
