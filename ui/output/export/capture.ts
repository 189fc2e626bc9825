// Turns laid-out page elements into JPEG pictures with html2canvas, several
// pages a call, encoded beside the drawing. html2canvas is large and only an
// export needs it, so it loads on the first capture, not at start-up.
import { DecodedPictures, paintPictures } from './pictures';

export interface CapturedImage {
  /** The JPEG file, quality 0.92: what the PDF embeds as it is. */
  jpeg: Uint8Array;
  /** An object URL of a small copy (`thumbWidth` wide) for thumbnails; released with `releaseImages`. */
  img: string;
  /** Pixel size of the picture: twice the element's CSS size. */
  w: number;
  h: number;
}

/** Resolves once every picture inside has loaded (or failed), so none is drawn blank. */
export async function picturesReady(element: HTMLElement): Promise<void> {
  const images = Array.from(element.querySelectorAll('img'));
  await Promise.all(images.map((image) => (image.complete ? Promise.resolve() : image.decode().catch(() => undefined))));
}

// html2canvas 1.4 reads colours only as hex, rgb(), hsl() and names, and stops
// the whole capture at anything newer, such as the color(srgb …) a
// color-mix() computes to. Such colours are handed to it as rgba() instead.
const modernColour = /\b(?:color|lab|lch|oklab|oklch|hwb)\([^()]*\)/g;
const colourProperties = [
  'color', 'background-color', 'background-image', 'border-top-color', 'border-right-color', 'border-bottom-color',
  'border-left-color', 'outline-color', 'text-decoration-color', 'box-shadow', 'text-shadow', '-webkit-text-stroke-color',
];

/** Turns any CSS colour into rgba() by letting a one-pixel canvas draw it. */
function colourToRgba(colour: string, pixel: CanvasRenderingContext2D, known: Map<string, string>): string {
  let rgba = known.get(colour);
  if (rgba === undefined) {
    pixel.clearRect(0, 0, 1, 1);
    pixel.fillStyle = '#000';
    pixel.fillStyle = colour;
    pixel.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = pixel.getImageData(0, 0, 1, 1).data;
    rgba = `rgba(${r}, ${g}, ${b}, ${Math.round((a / 255) * 1000) / 1000})`;
    known.set(colour, rgba);
  }
  return rgba;
}

/** Rewrites the computed colours html2canvas cannot read on the copy it draws from. */
function plainColours(root: HTMLElement): void {
  const view = root.ownerDocument.defaultView;
  if (!view) return;
  const canvas = root.ownerDocument.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  const pixel = canvas.getContext('2d', { willReadFrequently: true });
  if (!pixel) return;
  const known = new Map<string, string>();
  for (const element of [root, ...Array.from(root.querySelectorAll<HTMLElement>('*'))]) {
    const style = view.getComputedStyle(element);
    for (const property of colourProperties) {
      const value = style.getPropertyValue(property);
      if (!value.includes('(') || !modernColour.test(value)) continue;
      modernColour.lastIndex = 0;
      element.style.setProperty(property, value.replace(modernColour, (colour) => colourToRgba(colour, pixel, known)), 'important');
    }
  }
}

/** html2canvas copies the element's whole document into a frame before it
 *  draws, and waits there for every picture: with the window's board of
 *  hundreds of frames behind the capture container that copy was most of a
 *  page's time. Only the branch that leads to the element is copied; the rest
 *  of the body lies under the fixed, off-screen container and is never drawn. */
function outsideBranch(target: HTMLElement): (node: Element) => boolean {
  return (node) => node.parentElement === node.ownerDocument.body && !node.contains(target);
}

/** How many CSS pixels of stacked pages one html2canvas call draws: twice
 *  that by twice 1560 px stays far inside every engine's canvas limits. */
const batchHeight = 4000;
/** How many pages may wait for their JPEG before drawing pauses. */
const maxEncoding = 8;

/** How wide the thumbnails' copies are: twice the dialog's 238 px, sharp on
 *  a high-density screen. A page's own JPEG is over 3000 px wide, and
 *  decoding thirty of those for the page list took seconds in WebKit. */
export const thumbWidth = 480;

/** The canvas's pixels as a JPEG blob. */
function jpegBlob(canvas: HTMLCanvasElement, quality: number): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error(`a page of ${canvas.width} × ${canvas.height} px could not be encoded as JPEG`))), 'image/jpeg', quality),
  );
}

/** A rectangle of the drawing, in device pixels. */
interface Cut {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Takes the pages out of the drawing and encodes them, one JPEG per cut.
 *  Once `taken` settles the drawing may be overwritten. */
type PageEncoder = (drawing: HTMLCanvasElement, cuts: readonly Cut[]) => { taken: Promise<unknown>; encoded: Promise<CapturedImage>[] };

/** On the page's thread: canvases of the page's and the thumbnail's size, encoded by toBlob. */
const encodeHere: PageEncoder = (drawing, cuts) => ({ taken: Promise.resolve(), encoded: cuts.map((cut) => encodePageHere(drawing, cut)) });

function encodePageHere(drawing: HTMLCanvasElement, cut: Cut): Promise<CapturedImage> {
  const page = drawing.ownerDocument.createElement('canvas');
  page.width = cut.w;
  page.height = cut.h;
  page.getContext('2d')!.drawImage(drawing, cut.x, cut.y, cut.w, cut.h, 0, 0, cut.w, cut.h);
  const small = drawing.ownerDocument.createElement('canvas');
  small.width = Math.min(cut.w, thumbWidth);
  small.height = Math.max(1, Math.round((cut.h * small.width) / cut.w));
  const g = small.getContext('2d')!;
  g.imageSmoothingQuality = 'high';
  g.drawImage(page, 0, 0, small.width, small.height);
  const free = (canvas: HTMLCanvasElement) => {
    canvas.width = 0;
    canvas.height = 0;
  };
  return Promise.all([jpegBlob(page, 0.92), jpegBlob(small, 0.85)])
    .then(async ([jpeg, thumb]) => ({ jpeg: new Uint8Array(await jpeg.arrayBuffer()), img: URL.createObjectURL(thumb), w: cut.w, h: cut.h }))
    .finally(() => {
      free(page);
      free(small);
    });
}

type Encoded = { jpeg: ArrayBuffer; thumb: ArrayBuffer };

/** Whether the engine takes part of a large canvas as a bitmap without
 *  copying the whole canvas. Chromium does, and a bitmap is then the
 *  cheapest way to hand a page to the worker; WebKit copies the whole
 *  drawing for every page (155 ms a page against 42 ms to read its pixels),
 *  so there the pixels go instead. Told apart by timing a small part of a
 *  32 MB canvas both ways. */
function partialBitmapsAreCheap(): Promise<boolean> {
  // The engine's answer does not change: asked once, at the first capture.
  bitmapsAreCheap ??= timePartialBitmaps();
  return bitmapsAreCheap;
}

let bitmapsAreCheap: Promise<boolean> | null = null;

async function timePartialBitmaps(): Promise<boolean> {
  if (typeof createImageBitmap !== 'function') return false;
  const canvas = document.createElement('canvas');
  canvas.width = 4096;
  canvas.height = 2048;
  const g = canvas.getContext('2d', { willReadFrequently: true });
  if (!g) return false;
  try {
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.getImageData(0, 0, 1, 1);
    const started = performance.now();
    g.getImageData(0, 0, 256, 256);
    const read = performance.now() - started;
    const taking = performance.now();
    (await createImageBitmap(canvas, 0, 0, 256, 256)).close();
    return performance.now() - taking < Math.max(10, 4 * read);
  } catch {
    return false;
  } finally {
    canvas.width = 0;
    canvas.height = 0;
  }
}

/** In a worker: each page goes over, as a bitmap or as its pixels
 *  (`partialBitmapsAreCheap`), and comes back as JPEG bytes with the
 *  thumbnail's, so encoding runs beside the drawing of the next pages. Null
 *  where workers cannot draw (no OffscreenCanvas) or the worker does not
 *  answer a first one-pixel page. */
async function workerEncoder(): Promise<{ encode: PageEncoder; end(): void } | null> {
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return null;
  let worker: Worker;
  try {
    worker = new Worker(new URL('./jpeg-worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
  const waiting = new Map<number, { resolve(encoded: Encoded): void; reject(error: Error): void }>();
  let next = 0;
  const fail = (why: string) => {
    for (const { reject } of waiting.values()) reject(new Error(why));
    waiting.clear();
  };
  worker.onmessage = (event: MessageEvent<{ id: number; jpeg?: ArrayBuffer; thumb?: ArrayBuffer; error?: string }>) => {
    const answer = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    const { jpeg, thumb } = event.data;
    if (jpeg && thumb) answer?.resolve({ jpeg, thumb });
    else answer?.reject(new Error(event.data.error ?? 'the JPEG encoder gave nothing back'));
  };
  worker.onerror = (event) => fail(`the JPEG encoder stopped: ${event.message}`);
  const send = (page: ImageData | ImageBitmap) =>
    new Promise<Encoded>((resolve, reject) => {
      const id = next++;
      waiting.set(id, { resolve, reject });
      if (page instanceof ImageData) {
        const buffer = page.data.buffer;
        worker.postMessage({ id, pixels: buffer, width: page.width, height: page.height, thumbWidth }, [buffer]);
      } else {
        worker.postMessage({ id, bitmap: page, thumbWidth }, [page]);
      }
    });
  const answered = await Promise.race([
    send(new ImageData(1, 1)).then(
      () => true,
      () => false,
    ),
    new Promise<boolean>((resolve) => setTimeout(() => resolve(false), 5000)),
  ]);
  if (!answered) {
    worker.terminate();
    return null;
  }
  const asBitmaps = await partialBitmapsAreCheap();
  return {
    encode: (drawing, cuts) => {
      const context = drawing.getContext('2d')!;
      const encoded = (cut: Cut, page: Promise<ImageData | ImageBitmap>) =>
        page.then(send).then(({ jpeg, thumb }) => ({ jpeg: new Uint8Array(jpeg), img: URL.createObjectURL(new Blob([thumb], { type: 'image/jpeg' })), w: cut.w, h: cut.h }));
      if (!asBitmaps) return { taken: Promise.resolve(), encoded: cuts.map((cut) => encoded(cut, Promise.resolve(context.getImageData(cut.x, cut.y, cut.w, cut.h)))) };
      const bitmaps = cuts.map((cut) => createImageBitmap(drawing, cut.x, cut.y, cut.w, cut.h));
      return { taken: Promise.all(bitmaps), encoded: cuts.map((cut, i) => encoded(cut, bitmaps[i])) };
    },
    end: () => worker.terminate(),
  };
}

/** Moves each element down to a whole CSS pixel with a spacer in front of it,
 *  so that at twice the size it starts on a whole device pixel and can be cut
 *  out of the shared drawing without resampling. */
function alignToPixels(container: HTMLElement, elements: readonly HTMLElement[]): HTMLElement[] {
  const spacers: HTMLElement[] = [];
  for (const element of elements) {
    const top = element.getBoundingClientRect().top - container.getBoundingClientRect().top;
    const gap = Math.ceil(top) - top;
    if (gap < 0.001) continue;
    const spacer = element.ownerDocument.createElement('div');
    spacer.style.height = `${gap}px`;
    container.insertBefore(spacer, element);
    spacers.push(spacer);
  }
  return spacers;
}

export interface PageCapturer {
  /** Draws the elements, which the caller has just appended to the container
   *  in this order, and takes them out again; resolves once they are drawn,
   *  with one JPEG (which may still be encoding) per element. */
  capture(elements: readonly HTMLElement[]): Promise<Promise<CapturedImage>[]>;
  /** Frees the drawing canvas; call when no more pages come. */
  release(): void;
}

/** Captures the pages of one off-screen container, several per html2canvas
 *  call: each call copies the document into a new frame and styles it anew,
 *  which took longer than drawing a page. The stacked pages are drawn on one
 *  canvas, kept for the whole capture (a canvas of twice 1560 px costs more to
 *  set up than a page takes to draw), and each page is cut out of it at its
 *  own size: the same pixels as drawing the page alone. */
export function pageCapturer(container: HTMLElement, background: string): PageCapturer {
  const sheet = container.ownerDocument.createElement('canvas');
  // A canvas in memory rather than on the graphics card: every page is read
  // back from it, and reading back from the card cost seconds a page in WebKit.
  sheet.getContext('2d', { willReadFrequently: true });
  const encoder = workerEncoder();
  const decoded = new DecodedPictures();
  let encode: PageEncoder = encodeHere;
  const encoding = new Set<Promise<void>>();
  return {
    async capture(elements) {
      const { default: html2canvas } = await import('html2canvas');
      encode = (await encoder)?.encode ?? encodeHere;
      // Pages waiting for the encoder hold tens of megabytes each.
      while (encoding.size > maxEncoding) await Promise.race(encoding);
      const spacers = alignToPixels(container, elements);
      try {
        await Promise.all(elements.map(picturesReady));
        await paintPictures(elements, 2, decoded);
        const origin = container.getBoundingClientRect();
        const boxes = elements.map((element) => {
          const box = element.getBoundingClientRect();
          // The size html2canvas gives a canvas of its own: whole CSS pixels, doubled.
          return { x: Math.round(box.left - origin.left), y: Math.round(box.top - origin.top), w: Math.ceil(box.width), h: Math.ceil(box.height) };
        });
        const width = Math.ceil(origin.width);
        const height = Math.ceil(origin.height);
        // Same size again clears the canvas and its drawing state without a new buffer.
        const tall = height > batchHeight;
        const canvas = tall ? container.ownerDocument.createElement('canvas') : sheet;
        canvas.width = width * 2;
        canvas.height = (tall ? height : batchHeight) * 2;
        await html2canvas(container, {
          canvas,
          width,
          height,
          scale: 2,
          backgroundColor: background,
          logging: false,
          useCORS: true,
          // Copies the pictures' stand-in canvases by drawing them, not by
          // reading their pixels and writing them back (a tenth of a second a
          // page in WebKit). Nothing drawn can taint: the canvases hold only
          // the app's own pictures, and others are asked for with CORS.
          allowTaint: true,
          ignoreElements: outsideBranch(container),
          onclone: (_, copy) => plainColours(copy),
        });
        const { taken, encoded } = encode(
          canvas,
          boxes.map((box) => ({ x: box.x * 2, y: box.y * 2, w: box.w * 2, h: box.h * 2 })),
        );
        await taken;
        for (const page of encoded) {
          const settled = page.then(
            () => undefined,
            () => undefined,
          );
          encoding.add(settled);
          void settled.then(() => encoding.delete(settled));
        }
        if (tall) {
          canvas.width = 0;
          canvas.height = 0;
        }
        return encoded;
      } finally {
        for (const node of [...elements, ...spacers]) node.remove();
      }
    },
    release() {
      // Twice 1560 by twice the batch height is about a hundred megabytes.
      sheet.width = 0;
      sheet.height = 0;
      decoded.clear();
      void Promise.all(encoding).then(() => encoder.then((worker) => worker?.end()));
    },
  };
}

/** Splits the elements into batches for `pageCapturer`: the elements are
 *  appended to the container one by one, and a batch is handed out (still in
 *  the container) before the next element would make it taller than one
 *  sheet; an element taller than that is a batch of its own. */
export function* pageBatches(container: HTMLElement, elements: readonly HTMLElement[]): Generator<HTMLElement[]> {
  let batch: HTMLElement[] = [];
  for (const element of elements) {
    container.appendChild(element);
    if (batch.length > 0 && container.getBoundingClientRect().height > batchHeight - 16) {
      element.remove();
      yield batch;
      batch = [];
      container.appendChild(element);
    }
    batch.push(element);
  }
  if (batch.length > 0) yield batch;
}

/** Gives back the thumbnails' object URLs once the pictures are no longer shown. */
export function releaseImages(images: Iterable<CapturedImage>): void {
  for (const image of images) URL.revokeObjectURL(image.img);
}
