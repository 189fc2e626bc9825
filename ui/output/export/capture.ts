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

/** Draws the element as laid out now at twice its size and keeps it as JPEG. */
export async function captureElement(element: HTMLElement, background: string): Promise<CapturedImage> {
  const { default: html2canvas } = await import('html2canvas');
  await picturesReady(element);
  const canvas = await html2canvas(element, { scale: 2, backgroundColor: background, logging: false, useCORS: true });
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
