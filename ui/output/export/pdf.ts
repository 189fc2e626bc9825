// The chosen pages' JPEGs as one PDF, written by jsPDF, which loads only when
// an export needs it.
import type { CapturedImage } from './capture';

/** The PDF page: 338.7 × 190.5 mm, the 16:9 slide size of presentation software. */
export const pdfPage = { widthMm: 338.7, heightMm: 190.5 } as const;
const darkFill = [12, 12, 14] as const;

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
