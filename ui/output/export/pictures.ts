// Pictures drawn for html2canvas: each of the app's own pictures on a canvas
// in its place, cut to its box as the window shows it, decoded once per capture.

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
