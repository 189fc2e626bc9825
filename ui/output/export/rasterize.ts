// Turns one laid-out page element into a JPEG picture. The element is copied
// into an SVG image (foreignObject) together with the page's own style sheets
// and its ancestors' classes, so the web view draws it with its own layout
// engine; the SVG is then drawn onto a canvas at twice the size. Everything
// the copy refers to must travel inside it, so pictures that are not data
// URLs, drawn canvases and video frames are turned into data URLs first.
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

function dataUrlOf(source: CanvasImageSource, width: number, height: number): string | null {
  if (width <= 0 || height <= 0) return null;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  try {
    canvas.getContext('2d')?.drawImage(source, 0, 0, width, height);
    return canvas.toDataURL('image/png');
  } catch {
    return null;
  } finally {
    canvas.width = 0;
    canvas.height = 0;
  }
}

/** A copy of the element that needs nothing from outside itself. */
function selfContainedCopy(element: HTMLElement): HTMLElement {
  const copy = element.cloneNode(true) as HTMLElement;
  const originals = [element, ...Array.from(element.querySelectorAll('*'))];
  const copies = [copy, ...Array.from(copy.querySelectorAll('*'))];
  originals.forEach((original, i) => {
    const twin = copies[i];
    if (original instanceof HTMLImageElement && twin instanceof HTMLImageElement) {
      twin.removeAttribute('srcset');
      twin.removeAttribute('loading');
      const src = original.currentSrc || original.src;
      if (src && !src.startsWith('data:')) {
        const data = original.naturalWidth ? dataUrlOf(original, original.naturalWidth, original.naturalHeight) : null;
        if (data) twin.src = data;
        else twin.removeAttribute('src');
      }
    } else if (original instanceof HTMLCanvasElement && twin instanceof HTMLCanvasElement) {
      const picture = document.createElement('img');
      picture.className = twin.className;
      picture.setAttribute('style', twin.getAttribute('style') ?? '');
      picture.style.width = `${original.offsetWidth}px`;
      picture.style.height = `${original.offsetHeight}px`;
      const data = dataUrlOf(original, original.width, original.height);
      if (data) picture.src = data;
      twin.replaceWith(picture);
    } else if (original instanceof HTMLVideoElement && twin instanceof HTMLVideoElement) {
      const frame = document.createElement('img');
      frame.className = twin.className;
      frame.setAttribute('style', twin.getAttribute('style') ?? '');
      frame.style.width = `${original.offsetWidth}px`;
      frame.style.height = `${original.offsetHeight}px`;
      frame.style.objectFit = 'cover';
      const data = original.readyState >= 2 ? dataUrlOf(original, original.videoWidth, original.videoHeight) : null;
      if (data) frame.src = data;
      else if (original.poster.startsWith('data:')) frame.src = original.poster;
      twin.replaceWith(frame);
    } else if (original instanceof HTMLIFrameElement || original instanceof HTMLScriptElement) {
      twin.remove();
    }
  });
  return copy;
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
  width: number;
  height: number;
}

/** Copies the element as laid out now into a self-contained SVG; the
 *  element may leave the page as soon as this resolves. */
export async function snapshotElement(element: HTMLElement, styles: string): Promise<Snapshot> {
  await picturesReady(element);
  const width = Math.max(1, Math.ceil(element.offsetWidth));
  const height = Math.max(1, Math.ceil(element.offsetHeight));
  const tree = inAncestors(element, selfContainedCopy(element), width, styles);
  const markup = new XMLSerializer().serializeToString(tree);
  const rootElement = document.documentElement;
  const rootAttributes = ['data-theme', 'lang']
    .map((name) => (rootElement.hasAttribute(name) ? ` ${name}="${escapeHtml(rootElement.getAttribute(name))}"` : ''))
    .join('');
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}"${rootAttributes}>` +
    `<foreignObject x="0" y="0" width="${width}" height="${height}">${markup}</foreignObject></svg>`;
  return { svg, width, height };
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
