// Turns one laid-out page element into a JPEG picture with html2canvas, and
// the chosen pictures into a PDF with jsPDF. Both libraries are large and only
// an export needs them, so they load on the first capture, not at start-up.

export interface CapturedImage {
  /** The JPEG file, quality 0.92: what the PDF embeds as it is. */
  jpeg: Uint8Array;
  /** An object URL of a small copy (`thumbWidth` wide) for thumbnails; released with `releaseImages`. */
  img: string;
  /** Pixel size of the picture: twice the element's CSS size. */
  w: number;
  h: number;
}

/** The PDF page: 338.7 × 190.5 mm, the 16:9 slide size of presentation software. */
export const pdfPage = { widthMm: 338.7, heightMm: 190.5 } as const;
const darkFill = [12, 12, 14] as const;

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

/** What places and shapes a picture's box: copied onto the canvas that
 *  stands in for it, since the style sheet's rules name `img`. */
const boxProperties = [
  'display', 'position', 'top', 'right', 'bottom', 'left', 'width', 'height', 'box-sizing', 'float', 'z-index', 'vertical-align',
  'margin-top', 'margin-right', 'margin-bottom', 'margin-left', 'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
  'border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width', 'border-top-style', 'border-right-style',
  'border-bottom-style', 'border-left-style', 'border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color',
  'border-top-left-radius', 'border-top-right-radius', 'border-bottom-right-radius', 'border-bottom-left-radius',
  'flex-grow', 'flex-shrink', 'flex-basis', 'align-self', 'justify-self', 'order', 'grid-area', 'opacity', 'background-color',
  'box-shadow', 'transform', 'transform-origin',
];

/** Where a picture of `natural` size lands in a box of `box` size under
 *  `object-fit` and `object-position`: the source rectangle and the target one. */
export function fitPicture(
  natural: { width: number; height: number },
  box: { width: number; height: number },
  fit: string,
  position: string,
): { sx: number; sy: number; sw: number; sh: number; dx: number; dy: number; dw: number; dh: number } {
  const { width: nw, height: nh } = natural;
  let scale: number;
  if (fit === 'cover') scale = Math.max(box.width / nw, box.height / nh);
  else if (fit === 'contain') scale = Math.min(box.width / nw, box.height / nh);
  else if (fit === 'none') scale = 1;
  else if (fit === 'scale-down') scale = Math.min(1, box.width / nw, box.height / nh);
  else return { sx: 0, sy: 0, sw: nw, sh: nh, dx: 0, dy: 0, dw: box.width, dh: box.height };
  const dw = nw * scale;
  const dh = nh * scale;
  // "50% 50%", "0px 10px"…: a percentage of the free space, or a length.
  const [x = '50%', y = '50%'] = position.split(/\s+/);
  const offset = (value: string, free: number) => (value.endsWith('%') ? (parseFloat(value) / 100) * free : parseFloat(value) || 0);
  let dx = offset(x, box.width - dw);
  let dy = offset(y, box.height - dh);
  // What falls outside the box is cut from the source, not drawn past the edge.
  let sx = 0;
  let sy = 0;
  let sw = nw;
  let sh = nh;
  if (dx < 0) {
    sx = -dx / scale;
    dx = 0;
  }
  if (dy < 0) {
    sy = -dy / scale;
    dy = 0;
  }
  sw = Math.min(nw - sx, (box.width - dx) / scale);
  sh = Math.min(nh - sy, (box.height - dy) / scale);
  return { sx, sy, sw, sh, dx, dy, dw: sw * scale, dh: sh * scale };
}

/** Whether the picture is the app's own (data:, blob: or from its own
 *  origin): one from elsewhere could taint the canvas it is drawn on, and
 *  the whole capture could then not be read back. */
function ownPicture(img: HTMLImageElement): boolean {
  const src = img.currentSrc;
  if (src.startsWith('data:') || src.startsWith('blob:')) return true;
  try {
    return new URL(src, img.ownerDocument.baseURI).origin === img.ownerDocument.defaultView?.location.origin;
  } catch {
    return false;
  }
}

/** Pictures decoded once for all the pages of a capture: a frame or a logo
 *  shown on several pages is decoded for the first. The least recently
 *  drawn are let go once they hold more than `limit` bytes. */
export class DecodedPictures {
  private readonly held = new Map<string, { bitmap: Promise<ImageBitmap | null>; bytes: number }>();

  constructor(private readonly limit = 128 << 20) {}

  /** The picture the image shows, decoded at its own size; null if it cannot be. */
  get(img: HTMLImageElement): Promise<ImageBitmap | null> {
    const key = img.currentSrc;
    let entry = this.held.get(key);
    if (entry) {
      // Most recently drawn last, so the oldest come first when trimming.
      this.held.delete(key);
    } else {
      const made: { bitmap: Promise<ImageBitmap | null>; bytes: number } = { bitmap: createImageBitmap(img).catch(() => null), bytes: 0 };
      void made.bitmap.then((picture) => (made.bytes = picture ? picture.width * picture.height * 4 : 0));
      entry = made;
    }
    this.held.set(key, entry);
    return entry.bitmap;
  }

  /** Lets go of the oldest pictures over the limit; call when none is being drawn. */
  trim(limit = this.limit): void {
    let bytes = 0;
    for (const entry of this.held.values()) bytes += entry.bytes;
    for (const [key, entry] of this.held) {
      if (bytes <= limit) break;
      bytes -= entry.bytes;
      this.held.delete(key);
      void entry.bitmap.then((picture) => picture?.close());
    }
  }

  /** Lets go of every picture. */
  clear(): void {
    this.trim(-1);
  }
}

/** Every picture gets a canvas in its place, with the picture drawn on it as
 *  the window shows it (object-fit and object-position) at `scale` device
 *  pixels per CSS pixel; html2canvas copies a canvas pixel for pixel.
 *  - html2canvas itself draws a picture stretched over its whole box,
 *    whatever its object-fit: a 4:3 photo in a 16:9 frame came out squashed
 *    where the window shows it cut to the frame.
 *  - Its copy of the page loads every picture again and decodes it once
 *    more; with canvases, a capture in WebKit took a fifth less time.
 *  A picture not loaded, filtered, or whose stand-in would not take exactly
 *  its box is left alone. `decoded` keeps the decoded pictures for later
 *  calls; without it they are let go at the end. */
export async function paintPictures(elements: readonly HTMLElement[], scale: number, decoded?: DecodedPictures): Promise<void> {
  const pictures = decoded ?? new DecodedPictures();
  const swaps: { img: HTMLImageElement; canvas: HTMLCanvasElement; box: DOMRect }[] = [];
  try {
    for (const element of elements) {
      for (const img of element.querySelectorAll('img')) {
        const view = img.ownerDocument.defaultView;
        if (!view || !img.complete || img.naturalWidth === 0 || !ownPicture(img)) continue;
        const style = view.getComputedStyle(img);
        if (style.filter !== 'none' || style.visibility !== 'visible') continue;
        const box = img.getBoundingClientRect();
        const inset = (side: string) => parseFloat(style.getPropertyValue(`border-${side}-width`)) + parseFloat(style.getPropertyValue(`padding-${side}`));
        const content = { width: box.width - inset('left') - inset('right'), height: box.height - inset('top') - inset('bottom') };
        if (content.width <= 0 || content.height <= 0) continue;
        const fit = style.objectFit;
        const picture = await pictures.get(img);
        if (!picture) continue;
        const canvas = img.ownerDocument.createElement('canvas');
        canvas.width = Math.max(1, Math.round(content.width * scale));
        canvas.height = Math.max(1, Math.round(content.height * scale));
        const g = canvas.getContext('2d', { willReadFrequently: true });
        if (!g) continue;
        g.imageSmoothingEnabled = true;
        g.imageSmoothingQuality = 'high';
        g.scale(canvas.width / content.width, canvas.height / content.height);
        const at = fitPicture({ width: picture.width, height: picture.height }, content, fit, style.objectPosition);
        g.drawImage(picture, at.sx, at.sy, at.sw, at.sh, at.dx, at.dy, at.dw, at.dh);
        for (const property of boxProperties) canvas.style.setProperty(property, style.getPropertyValue(property));
        swaps.push({ img, canvas, box });
      }
    }
  } finally {
    if (decoded) decoded.trim();
    else pictures.clear();
  }
  for (const { img, canvas } of swaps) img.replaceWith(canvas);
  for (const { img, canvas, box } of swaps) {
    const now = canvas.getBoundingClientRect();
    const moved = Math.max(Math.abs(now.left - box.left), Math.abs(now.top - box.top), Math.abs(now.width - box.width), Math.abs(now.height - box.height));
    if (moved > 0.5) canvas.replaceWith(img);
  }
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
async function partialBitmapsAreCheap(): Promise<boolean> {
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

/** The JPEG's bytes up to its picture data (SOI, tables, frame header) as a
 *  binary string: all jsPDF reads to learn the size and colours. */
function jpegHeader(jpeg: Uint8Array): string {
  let at = 2;
  while (at + 4 <= jpeg.length && jpeg[at] === 0xff) {
    const marker = jpeg[at + 1];
    if (marker === 0xda) break;
    at += 2 + ((jpeg[at + 2] << 8) | jpeg[at + 3]);
  }
  return latin1(jpeg.subarray(0, Math.min(at, jpeg.length)));
}

function latin1(bytes: Uint8Array): string {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return text;
}

/** Marks the stand-in for picture `i`'s data, so it can be found again.
 *  The stand-in is as long as the JPEG, so jsPDF counts every length and
 *  offset right; its padding is one repeated character, which engines make
 *  in one go. */
function pictureMark(i: number): string {
  return `\u0000nuv-picture-${i}\u0000`;
}

let pdfWriter: Promise<typeof import('jspdf')> | null = null;

/** jsPDF, loaded once. Starting the load when the dialog opens keeps it out
 *  of the wait after "Export PDF": in the real window it took from a third
 *  of a second to several seconds under load. */
export function loadPdfWriter(): Promise<typeof import('jspdf')> {
  pdfWriter ??= import('jspdf').catch((error: unknown) => {
    // A failed load is tried again at the next export.
    pdfWriter = null;
    throw error;
  });
  return pdfWriter;
}

type JpegProcessor = (data: Uint8Array, index: number, alias: string, compression: string, asText?: string, colourSpace?: string) => { data: string } | null;

/** The PDF of the pictures, one per page, each scaled to fit and centred; the
 *  dark layout fills every page first, so pages of another shape get dark bands.
 *  Returns the file's bytes.
 *
 *  jsPDF keeps a document as text, one character a byte, and would turn every
 *  JPEG into such text and the whole file back into bytes: in WebKit that
 *  was most of an export's assembly. So jsPDF writes the document around
 *  stand-ins of the pictures' exact lengths (every offset and length it
 *  writes is right), and the JPEG bytes are copied into their places in the
 *  file: the same file, byte for byte. */
export async function assemblePdf(images: readonly CapturedImage[], dark: boolean): Promise<Uint8Array> {
  if (images.length === 0) throw new Error('a PDF needs at least one page');
  const { jsPDF } = await loadPdfWriter();
  const pdf = new jsPDF({ orientation: 'landscape', unit: 'mm', format: [pdfPage.widthMm, pdfPage.heightMm] });
  const pageW = pdf.internal.pageSize.getWidth();
  const pageH = pdf.internal.pageSize.getHeight();
  const marked: { at: number; jpeg: Uint8Array; mark: string }[] = [];
  let adding = -1;
  // jsPDF asks its JPEG reader through the document, so this one is the document's own.
  const readJpeg = (jsPDF.API as unknown as { processJPEG: JpegProcessor }).processJPEG;
  (pdf as unknown as { processJPEG: JpegProcessor }).processJPEG = function (this: unknown, data, index, alias, compression, asText, colourSpace) {
    const page = images[adding];
    if (page?.jpeg !== data || data.length < 64) return readJpeg.call(this, data, index, alias, compression, asText, colourSpace);
    const read = readJpeg.call(this, data, index, alias, compression, jpegHeader(data), colourSpace);
    if (read) {
      const mark = pictureMark(adding);
      read.data = mark + '\u0000'.repeat(data.length - mark.length);
      marked.push({ at: -1, jpeg: data, mark });
    }
    return read;
  };
  images.forEach((image, i) => {
    if (i > 0) pdf.addPage();
    if (dark) {
      pdf.setFillColor(...darkFill);
      pdf.rect(0, 0, pageW, pageH, 'F');
    }
    const scale = Math.min(pageW / image.w, pageH / image.h);
    const w = image.w * scale;
    const h = image.h * scale;
    adding = i;
    pdf.addImage(image.jpeg, 'JPEG', (pageW - w) / 2, (pageH - h) / 2, w, h, `page${i}`, 'NONE');
  });
  const text = pdf.output();
  const file = new Uint8Array(text.length);
  // The pictures come in the order they were added, so each search starts
  // past the last one and never reads through the stand-ins.
  let from = 0;
  for (const picture of marked) {
    picture.at = text.indexOf(picture.mark, from);
    if (picture.at < 0) picture.at = text.indexOf(picture.mark);
    if (picture.at < 0) throw new Error('a page went missing from the PDF');
    from = picture.at + picture.jpeg.length;
  }
  marked.sort((a, b) => a.at - b.at);
  let cursor = 0;
  for (const { at, jpeg } of marked) {
    if (at < cursor) throw new Error('two pages of the PDF overlap');
    for (; cursor < at; cursor++) file[cursor] = text.charCodeAt(cursor);
    file.set(jpeg, at);
    cursor = at + jpeg.length;
  }
  for (; cursor < text.length; cursor++) file[cursor] = text.charCodeAt(cursor);
  return file;
}
