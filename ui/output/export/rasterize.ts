// Turns one laid-out page element into a JPEG picture. The element is copied
// into an SVG image (foreignObject) together with the page's own style sheets
// and its ancestors' classes, so the web view draws it with its own layout
// engine; the SVG is then drawn onto a canvas at twice the size. Pictures are
// not left to the SVG: WebKit draws the pictures inside an SVG image blank, so
// each one keeps its place in the copy and is drawn onto the canvas from the
// already decoded original. Canvases and video frames become pictures first.
import { escapeHtml } from '../../kit/html';

export interface CapturedImage {
  /** data:image/jpeg URL. */
  img: string;
  /** Pixel size of the picture: twice the element's CSS size. */
  w: number;
  h: number;
}

export interface RasterOptions {
  background: string;
  scale: number;
  quality: number;
}

/** The page's style rules as one text; read once per capture. */
export function pageStyles(): string {
  const parts: string[] = [];
  for (const sheet of Array.from(document.styleSheets)) {
    try {
      for (const rule of Array.from(sheet.cssRules)) parts.push(rule.cssText);
    } catch {
      // A sheet the page may not read adds nothing a page of ours relies on.
    }
  }
  return parts.join('\n');
}

/** Resolves once every picture inside has loaded (or failed). */
export async function picturesReady(element: HTMLElement): Promise<void> {
  const images = Array.from(element.querySelectorAll('img'));
  await Promise.all(images.map((image) => (image.complete ? Promise.resolve() : image.decode().catch(() => undefined))));
}

/** A picture drawn onto the canvas from its original, at its box in the page. */
interface PlacedPicture {
  source: CanvasImageSource;
  naturalWidth: number;
  naturalHeight: number;
  /** Box relative to the captured element, CSS pixels. */
  x: number;
  y: number;
  width: number;
  height: number;
  fit: string;
  radius: number;
  opacity: number;
}

function keepBox(twin: HTMLElement, box: DOMRect): void {
  twin.style.setProperty('box-sizing', 'border-box', 'important');
  twin.style.setProperty('width', `${box.width}px`, 'important');
  twin.style.setProperty('height', `${box.height}px`, 'important');
  twin.style.setProperty('visibility', 'hidden', 'important');
}

/** A copy of the element that needs nothing from outside itself, and the
 *  pictures to draw over it. */
function copyWithPictures(element: HTMLElement): { copy: HTMLElement; pictures: PlacedPicture[] } {
  const copy = element.cloneNode(true) as HTMLElement;
  const origin = element.getBoundingClientRect();
  const pictures: PlacedPicture[] = [];
  const place = (original: HTMLElement, source: CanvasImageSource, naturalWidth: number, naturalHeight: number, fit?: string) => {
    const box = original.getBoundingClientRect();
    const style = getComputedStyle(original);
    if (box.width <= 0 || box.height <= 0 || naturalWidth <= 0 || naturalHeight <= 0 || style.visibility === 'hidden') return;
    pictures.push({
      source,
      naturalWidth,
      naturalHeight,
      x: box.left - origin.left,
      y: box.top - origin.top,
      width: box.width,
      height: box.height,
      fit: fit ?? style.objectFit,
      radius: parseFloat(style.borderTopLeftRadius) || 0,
      opacity: Number(style.opacity) || 1,
    });
  };
  const originals = [element, ...Array.from(element.querySelectorAll('*'))];
  const copies = [copy, ...Array.from(copy.querySelectorAll('*'))];
  originals.forEach((original, i) => {
    const twin = copies[i];
    if (original instanceof HTMLImageElement && twin instanceof HTMLImageElement) {
      twin.removeAttribute('srcset');
      twin.removeAttribute('src');
      keepBox(twin, original.getBoundingClientRect());
      if (original.complete) place(original, original, original.naturalWidth, original.naturalHeight);
    } else if (original instanceof HTMLCanvasElement && twin instanceof HTMLCanvasElement) {
      keepBox(twin, original.getBoundingClientRect());
      place(original, original, original.width, original.height, 'fill');
    } else if (original instanceof HTMLVideoElement && twin instanceof HTMLVideoElement) {
      const stand = document.createElement('div');
      stand.className = twin.className;
      twin.replaceWith(stand);
      keepBox(stand, original.getBoundingClientRect());
      if (original.readyState >= 2) place(original, original, original.videoWidth, original.videoHeight, 'cover');
    } else if (original instanceof HTMLIFrameElement || original instanceof HTMLScriptElement) {
      twin.remove();
    }
  });
  return { copy, pictures };
}

/** Draws a picture the way CSS object-fit lays it into its box (centred). */
function drawPlaced(ctx: CanvasRenderingContext2D, picture: PlacedPicture, scale: number): void {
  const { naturalWidth: nw, naturalHeight: nh, width: bw, height: bh } = picture;
  let w = bw;
  let h = bh;
  const cover = Math.max(bw / nw, bh / nh);
  const contain = Math.min(bw / nw, bh / nh);
  if (picture.fit === 'cover') [w, h] = [nw * cover, nh * cover];
  else if (picture.fit === 'contain') [w, h] = [nw * contain, nh * contain];
  else if (picture.fit === 'none') [w, h] = [nw, nh];
  else if (picture.fit === 'scale-down') [w, h] = contain < 1 ? [nw * contain, nh * contain] : [nw, nh];
  ctx.save();
  ctx.scale(scale, scale);
  ctx.globalAlpha = picture.opacity;
  ctx.beginPath();
  if (picture.radius > 0 && 'roundRect' in ctx) ctx.roundRect(picture.x, picture.y, bw, bh, picture.radius);
  else ctx.rect(picture.x, picture.y, bw, bh);
  ctx.clip();
  try {
    ctx.drawImage(picture.source, picture.x + (bw - w) / 2, picture.y + (bh - h) / 2, w, h);
  } catch {
    // A picture that cannot be drawn leaves its box empty, as a broken image does on screen.
  }
  ctx.restore();
}

const placed = 'position:static!important;left:auto!important;top:auto!important;transform:none!important;margin:0!important;';

/** The copy inside empty stand-ins for its ancestors, so that every
 *  descendant selector of the style sheets still matches. */
function inAncestors(element: HTMLElement, copy: HTMLElement, width: number, styles: string): HTMLElement {
  copy.setAttribute('style', `${copy.getAttribute('style') ?? ''};margin:0!important`);
  let inner: HTMLElement = copy;
  for (let up = element.parentElement; up && up !== document.body && up !== document.documentElement; up = up.parentElement) {
    const stand = document.createElement('div');
    for (const attribute of Array.from(up.attributes)) {
      if (attribute.name === 'class' || attribute.name.startsWith('data-')) stand.setAttribute(attribute.name, attribute.value);
    }
    stand.setAttribute('style', `${placed}padding:0!important;width:${width}px!important;`);
    stand.appendChild(inner);
    inner = stand;
  }
  const body = getComputedStyle(document.body);
  const root = document.createElement('div');
  root.setAttribute(
    'style',
    `${placed}width:${width}px;font-family:${body.fontFamily};font-size:${body.fontSize};line-height:${body.lineHeight};` +
      `color:${body.color};letter-spacing:${body.letterSpacing};-webkit-font-smoothing:antialiased;`,
  );
  const sheet = document.createElement('style');
  sheet.textContent = styles;
  root.append(sheet, inner);
  return root;
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the page could not be drawn'));
    image.src = url;
  });
}

export interface Snapshot {
  svg: string;
  pictures: PlacedPicture[];
  width: number;
  height: number;
}

/** Copies the element as laid out now into a self-contained SVG; the
 *  element may leave the page as soon as this resolves. */
export async function snapshotElement(element: HTMLElement, styles: string): Promise<Snapshot> {
  await picturesReady(element);
  const width = Math.max(1, Math.ceil(element.offsetWidth));
  const height = Math.max(1, Math.ceil(element.offsetHeight));
  const { copy, pictures } = copyWithPictures(element);
  const tree = inAncestors(element, copy, width, styles);
  const markup = new XMLSerializer().serializeToString(tree);
  const rootElement = document.documentElement;
  const rootAttributes = ['data-theme', 'lang']
    .map((name) => (rootElement.hasAttribute(name) ? ` ${name}="${escapeHtml(rootElement.getAttribute(name))}"` : ''))
    .join('');
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}"${rootAttributes}>` +
    `<foreignObject x="0" y="0" width="${width}" height="${height}">${markup}</foreignObject></svg>`;
  return { svg, pictures, width, height };
}

function blobDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('the picture could not be read'));
    reader.readAsDataURL(blob);
  });
}

/** Draws a snapshot at `scale` times its size and encodes it as JPEG. The
 *  encoding runs off the page's thread, so the next page can be copied meanwhile. */
export async function paintSnapshot(snapshot: Snapshot, options: RasterOptions): Promise<CapturedImage> {
  // A data URL, not a blob: a blob SVG with foreignObject taints the canvas.
  const image = await loadImage('data:image/svg+xml;charset=utf-8,' + encodeURIComponent(snapshot.svg));
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(snapshot.width * options.scale);
  canvas.height = Math.round(snapshot.height * options.scale);
  try {
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error('no canvas to draw on');
    ctx.fillStyle = options.background;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.drawImage(image, 0, 0, canvas.width, canvas.height);
    for (const picture of snapshot.pictures) drawPlaced(ctx, picture, options.scale);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', options.quality));
    if (!blob) throw new Error('the page could not be encoded');
    return { img: await blobDataUrl(blob), w: canvas.width, h: canvas.height };
  } finally {
    // Thirty pages at twice 1560 px would hold hundreds of megabytes otherwise.
    canvas.width = 0;
    canvas.height = 0;
  }
}

/** Draws the element (as laid out now) into a JPEG of `scale` times its size. */
export async function rasterizeElement(element: HTMLElement, styles: string, options: RasterOptions): Promise<CapturedImage> {
  return paintSnapshot(await snapshotElement(element, styles), options);
}
