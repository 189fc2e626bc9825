// Turns one laid-out page element into a JPEG picture with html2canvas, and
// the chosen pictures into a PDF with jsPDF. Both libraries are large and only
// an export needs them, so they load on the first capture, not at start-up.

export interface CapturedImage {
  /** data:image/jpeg URL. */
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

/** Draws the element as laid out now at twice its size and keeps it as JPEG. */
export async function captureElement(element: HTMLElement, background: string): Promise<CapturedImage> {
  const { default: html2canvas } = await import('html2canvas');
  await picturesReady(element);
  const canvas = await html2canvas(element, { scale: 2, backgroundColor: background, logging: false, useCORS: true, onclone: (_, copy) => plainColours(copy) });
  try {
    return { img: canvas.toDataURL('image/jpeg', 0.92), w: canvas.width, h: canvas.height };
  } finally {
    // Thirty pages at twice 1560 px would hold hundreds of megabytes otherwise.
    canvas.width = 0;
    canvas.height = 0;
  }
}

/** The PDF of the pictures, one per page, each scaled to fit and centred; the
 *  dark layout fills every page first, so pages of another shape get dark bands.
 *  Returns the file's base64. */
export async function assemblePdf(images: readonly CapturedImage[], dark: boolean): Promise<string> {
  if (images.length === 0) throw new Error('a PDF needs at least one page');
  const { jsPDF } = await import('jspdf');
  const pdf = new jsPDF({ orientation: 'landscape', unit: 'mm', format: [pdfPage.widthMm, pdfPage.heightMm] });
  const pageW = pdf.internal.pageSize.getWidth();
  const pageH = pdf.internal.pageSize.getHeight();
  images.forEach((image, i) => {
    if (i > 0) pdf.addPage();
    if (dark) {
      pdf.setFillColor(...darkFill);
      pdf.rect(0, 0, pageW, pageH, 'F');
    }
    const scale = Math.min(pageW / image.w, pageH / image.h);
    const w = image.w * scale;
    const h = image.h * scale;
    pdf.addImage(image.img, 'JPEG', (pageW - w) / 2, (pageH - h) / 2, w, h);
  });
  const uri = pdf.output('datauristring');
  return uri.slice(uri.indexOf('base64,') + 'base64,'.length);
}
