// Pictures of the document shown at the size they are drawn.
//
// The document holds every frame as a full-size `data:` URL (1600 px wide and
// more). Handing that to an <img> that is 200 px wide makes the web view parse
// the text, decode the whole picture and scale it down again at every paint;
// in WebKitGTK's software path that is most of what a board render costs, and
// each decoded copy stays in memory. So a view hands its pictures to
// `showPicture` instead: each picture is decoded once, drawn at exactly the
// size its element takes on screen (in device pixels, cut as the element's
// object-fit would cut it), and kept as a small image under
// a blob: URL, shared by every element and every view that shows the same
// picture at that size. Only elements on or near the screen are given one: an
// element scrolled far away gives its thumbnail up (its box stays, empty,
// until it comes near again), so memory follows the frames on screen, not the
// frames in the document. A thumbnail that no element shows any longer is let
// go after a short while (a view being rebuilt or scrolled back should not
// have to decode everything again).
//
// The document itself is never changed: exports and print pages keep using the
// full-size pictures.

export type PictureFit = 'cover' | 'contain';

interface Thumb {
  /** Size in device pixels. */
  width: number;
  height: number;
  /** The part of the picture drawn into it, in the picture's pixels: what
   *  the element's object-fit would show. */
  crop: { x: number; y: number; width: number; height: number };
  /** A blob: URL of our own, or the picture itself when it is no larger
   *  than its box. */
  url: string | null;
  own: boolean;
  /** Elements currently showing (or waiting for) this thumbnail. */
  users: Set<HTMLImageElement>;
  idleSince: number;
}

interface Picture {
  natural: { width: number; height: number } | null;
  /** By `thumbKey`. */
  thumbs: Map<string, Thumb>;
  decoding: boolean;
  /** The web view could not decode it: shown as it is. */
  failed: boolean;
}

interface Shown {
  src: string;
  fit: PictureFit;
  thumb: Thumb | null;
}

const LINGER_MS = 10_000;
const MAX_DECODING = 2;

const pictures = new Map<string, Picture>();
const shown = new WeakMap<HTMLImageElement, Shown>();
/** Elements whose size is known, with the box they were last seen at. */
const boxes = new WeakMap<HTMLImageElement, { width: number; height: number }>();
const observed = new Set<HTMLImageElement>();
/** Elements on the screen or within a screen of it. */
const near = new WeakSet<HTMLImageElement>();
const queue: string[] = [];
let decoding = 0;
let sweepTimer: ReturnType<typeof setTimeout> | null = null;

let observer: ResizeObserver | null = null;
/** Elements whose size is being watched: only those near the screen. */
const sized = new WeakSet<HTMLImageElement>();

function deviceBox(entry: ResizeObserverEntry): { width: number; height: number } {
  const ratio = globalThis.devicePixelRatio || 1;
  const width = Math.round(entry.contentRect.width * ratio);
  const height = Math.round(entry.contentRect.height * ratio);
  // The engine's own count is exact where the box straddles pixels, but an
  // emulated pixel ratio (as in tests) does not reach it: trust it only when
  // it agrees with the ratio.
  const device = entry.devicePixelContentBoxSize?.[0];
  if (device && Math.abs(device.inlineSize - width) <= 1 && Math.abs(device.blockSize - height) <= 1) {
    return { width: device.inlineSize, height: device.blockSize };
  }
  return { width, height };
}

function resizeObserver(): ResizeObserver {
  observer ??= new ResizeObserver((entries) => {
    for (const entry of entries) {
      const img = entry.target as HTMLImageElement;
      const box = deviceBox(entry);
      if (box.width === 0 || box.height === 0) continue;
      boxes.set(img, box);
      place(img);
    }
  });
  return observer;
}

/** Only elements near the screen have their size watched. WebKit measures
 *  every watched element again whenever it is moved in the page, which is
 *  what a board rebuild does to all its frames: with a few hundred frames
 *  that was most of the rebuild. The size of a far element does not matter
 *  until it comes near; its last known box is kept meanwhile. */
function watchSize(img: HTMLImageElement, watch: boolean): void {
  if (watch === sized.has(img)) return;
  if (watch) {
    sized.add(img);
    try {
      resizeObserver().observe(img, { box: 'device-pixel-content-box' });
    } catch {
      resizeObserver().observe(img);
    }
  } else {
    sized.delete(img);
    observer?.unobserve(img);
  }
}

/** How far off the screen an element still counts as near: a screen's
 *  height above and below, so frames are ready before they scroll in. */
const NEAR_MARGIN = '100% 0px';
let nearObserver: IntersectionObserver | null = null;

function nearnessObserver(): IntersectionObserver {
  nearObserver ??= new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        const img = entry.target as HTMLImageElement;
        if (entry.isIntersecting) {
          near.add(img);
          watchSize(img, true);
          place(img);
        } else {
          near.delete(img);
          watchSize(img, false);
          // A view merely hidden (another chapter on screen) keeps its
          // frames for when it comes back; only those scrolled away go.
          if (entry.boundingClientRect.width > 0 || entry.boundingClientRect.height > 0) giveUp(img);
        }
      }
    },
    { rootMargin: NEAR_MARGIN },
  );
  return nearObserver;
}

/** An element far off the screen lets go of its thumbnail. */
function giveUp(img: HTMLImageElement): void {
  const state = shown.get(img);
  if (!state) return;
  leave(img, state);
  empty(img);
}

/** Shows nothing in an element that showed a picture, keeping its box.
 *  Without a source Chromium may drop the element's box altogether (seen
 *  with alt=""), and an element without a box is never seen coming near
 *  again, so it would stay empty for good. A transparent picture of the
 *  element's last size keeps the box as it was, however the element is
 *  sized. */
function empty(img: HTMLImageElement): void {
  if (!img.hasAttribute('src')) return;
  const box = boxes.get(img);
  if (!box) {
    img.removeAttribute('src');
    return;
  }
  const ratio = globalThis.devicePixelRatio || 1;
  const size = (n: number) => String(Math.max(1, Math.round((n / ratio) * 100) / 100));
  setSource(img, `data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='${size(box.width)}' height='${size(box.height)}'/%3E`);
}

export interface ThumbnailPlan {
  /** Size in device pixels. */
  width: number;
  height: number;
  /** The part of the picture drawn into it, in the picture's pixels. */
  crop: { x: number; y: number; width: number; height: number };
}

/** What an element of `box` device pixels shows of a picture: for "cover"
 *  exactly the box, cut from the middle of the picture as object-fit does;
 *  for "contain" the whole picture fitted inside. Made at exactly the size it
 *  is drawn, the small picture is put on screen without a second resampling
 *  (which would soften thin lines). Null when the picture is no larger than
 *  the box: it is shown as it is. */
export function thumbnailPlan(
  natural: { width: number; height: number },
  box: { width: number; height: number },
  fit: PictureFit,
): ThumbnailPlan | null {
  const sx = box.width / natural.width;
  const sy = box.height / natural.height;
  if (fit === 'cover') {
    const scale = Math.max(sx, sy);
    if (scale >= 1) return null;
    const width = box.width / scale;
    const height = box.height / scale;
    return {
      width: box.width,
      height: box.height,
      crop: { x: (natural.width - width) / 2, y: (natural.height - height) / 2, width, height },
    };
  }
  const scale = Math.min(sx, sy);
  if (scale >= 1) return null;
  return {
    width: Math.max(1, Math.round(natural.width * scale)),
    height: Math.max(1, Math.round(natural.height * scale)),
    crop: { x: 0, y: 0, width: natural.width, height: natural.height },
  };
}

function thumbKey(fit: PictureFit, box: { width: number; height: number }): string {
  return `${fit} ${box.width}x${box.height}`;
}

function pictureOf(src: string): Picture {
  let picture = pictures.get(src);
  if (!picture) {
    picture = { natural: null, thumbs: new Map(), decoding: false, failed: false };
    pictures.set(src, picture);
  }
  return picture;
}

function setSource(img: HTMLImageElement, url: string): void {
  if (img.getAttribute('src') !== url) img.src = url;
}

function leave(img: HTMLImageElement, state: Shown): void {
  if (!state.thumb) return;
  state.thumb.users.delete(img);
  if (state.thumb.users.size === 0) {
    state.thumb.idleSince = performance.now();
    scheduleSweep();
  }
  state.thumb = null;
}

/** Gives the element the thumbnail its box asks for, making it if needed. */
function place(img: HTMLImageElement): void {
  const state = shown.get(img);
  const box = boxes.get(img);
  if (!state || !box || !near.has(img)) return;
  const picture = pictureOf(state.src);
  if (picture.failed) {
    setSource(img, state.src);
    return;
  }
  if (!picture.natural) {
    enqueue(state.src);
    return;
  }
  const key = thumbKey(state.fit, box);
  let thumb = picture.thumbs.get(key);
  if (state.thumb === thumb && thumb) return;
  if (!thumb) {
    const plan = thumbnailPlan(picture.natural, box, state.fit);
    // A picture no larger than its box is shown as it is.
    thumb = plan
      ? { ...plan, url: null, own: false, users: new Set(), idleSince: 0 }
      : { width: picture.natural.width, height: picture.natural.height, crop: { x: 0, y: 0, ...picture.natural }, url: state.src, own: false, users: new Set(), idleSince: 0 };
    picture.thumbs.set(key, thumb);
  }
  leave(img, state);
  thumb.users.add(img);
  state.thumb = thumb;
  if (thumb.url) setSource(img, thumb.url);
  // A thumbnail asked for earlier may have been dropped from the queue when
  // its elements scrolled away before it was drawn: ask again.
  else enqueue(state.src);
}

function enqueue(src: string): void {
  const picture = pictureOf(src);
  if (picture.decoding || queue.includes(src)) return;
  queue.push(src);
  pump();
}

function pump(): void {
  while (decoding < MAX_DECODING && queue.length > 0) {
    const src = queue.shift()!;
    const picture = pictures.get(src);
    // Scrolled away while it waited: decoded when it comes near again.
    if (!picture || !wanted(src)) continue;
    decoding += 1;
    picture.decoding = true;
    const tried = new Set<Thumb>();
    void makeThumbnails(src, picture, tried).finally(() => {
      picture.decoding = false;
      decoding -= 1;
      // Sizes asked for while the last ones were being drawn.
      if (!picture.failed && [...picture.thumbs.values()].some((thumb) => !thumb.url && thumb.users.size > 0 && !tried.has(thumb)) && !queue.includes(src)) queue.push(src);
      pump();
    });
  }
}

/** Whether an element on or near the screen waits for this picture. */
function wanted(src: string): boolean {
  for (const img of observed) if (near.has(img) && shown.get(img)?.src === src) return true;
  return false;
}

function encode(canvas: HTMLCanvasElement, type: string): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, type, 0.92));
}

/** Decodes the full picture once and draws every thumbnail still wanted. */
async function makeThumbnails(src: string, picture: Picture, tried: Set<Thumb>): Promise<void> {
  const full = new Image();
  full.src = src;
  try {
    await full.decode();
  } catch {
    // Not a picture the web view can decode: show it as it is, as before.
    picture.failed = true;
    for (const img of observed) {
      const state = shown.get(img);
      if (state?.src === src) setSource(img, src);
    }
    return;
  }
  const first = !picture.natural;
  picture.natural = { width: full.naturalWidth, height: full.naturalHeight };
  if (first) {
    // Now that its size is known, work out what each waiting element needs.
    for (const img of observed) if (shown.get(img)?.src === src) place(img);
  }
  // PNG keeps sketches' transparency and flat colour exact; photos stay JPEG.
  const type = src.startsWith('data:image/png') ? 'image/png' : 'image/jpeg';
  for (const thumb of picture.thumbs.values()) {
    if (thumb.url || thumb.users.size === 0) continue;
    tried.add(thumb);
    const canvas = document.createElement('canvas');
    canvas.width = thumb.width;
    canvas.height = thumb.height;
    const g = canvas.getContext('2d');
    if (!g) continue;
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'high';
    const { x, y, width, height } = thumb.crop;
    g.drawImage(full, x, y, width, height, 0, 0, thumb.width, thumb.height);
    const blob = await encode(canvas, type);
    canvas.width = canvas.height = 0;
    if (!blob || pictures.get(src) !== picture) continue;
    thumb.url = URL.createObjectURL(blob);
    thumb.own = true;
    for (const img of thumb.users) setSource(img, thumb.url);
  }
  full.src = '';
}

/** Shows the document picture `src` in `img`, at the size `img` takes on
 *  the page. `fit` must match the element's CSS `object-fit`. */
export function showPicture(img: HTMLImageElement, src: string, fit: PictureFit = 'cover'): void {
  const before = shown.get(img);
  if (before?.src === src && before.fit === fit) return;
  if (before) leave(img, before);
  const state: Shown = { src, fit, thumb: null };
  shown.set(img, state);
  // Until its own size is known, an element may show a thumbnail of the same
  // picture made for another box: the web view scales it for that moment.
  const ready = [...(pictures.get(src)?.thumbs.values() ?? [])].find((thumb) => thumb.url);
  if (ready) setSource(img, ready.url!);
  else empty(img);
  if (!observed.has(img)) {
    observed.add(img);
    nearnessObserver().observe(img);
  }
  if (boxes.has(img)) place(img);
  scheduleSweep();
}

/** The document picture an element shows, if it was given one. */
export function shownPicture(img: HTMLImageElement): string | undefined {
  return shown.get(img)?.src;
}

function scheduleSweep(): void {
  if (sweepTimer !== null) return;
  sweepTimer = setTimeout(sweep, 3000);
}

/** Lets go of elements no longer on the page and of thumbnails nobody shows. */
export function sweep(now = performance.now()): void {
  sweepTimer = null;
  for (const img of observed) {
    if (img.isConnected) continue;
    observed.delete(img);
    observer?.unobserve(img);
    nearObserver?.unobserve(img);
    near.delete(img);
    sized.delete(img);
    boxes.delete(img);
    const state = shown.get(img);
    if (state) leave(img, state);
    shown.delete(img);
  }
  let lingering = false;
  const inUse = new Set<string>();
  for (const img of observed) inUse.add(shown.get(img)!.src);
  for (const [src, picture] of pictures) {
    for (const [key, thumb] of picture.thumbs) {
      if (thumb.users.size > 0) continue;
      if (now - thumb.idleSince < LINGER_MS) {
        lingering = true;
        continue;
      }
      if (thumb.own && thumb.url) URL.revokeObjectURL(thumb.url);
      picture.thumbs.delete(key);
    }
    if (picture.thumbs.size === 0 && !picture.decoding && !inUse.has(src)) pictures.delete(src);
  }
  if (lingering || observed.size > 0) scheduleSweep();
}

/** What the cache holds, for benchmarks and tests. */
export function thumbnailStats(): { pictures: number; thumbnails: number; elements: number } {
  let thumbnails = 0;
  for (const picture of pictures.values()) thumbnails += picture.thumbs.size;
  return { pictures: pictures.size, thumbnails, elements: observed.size };
}
