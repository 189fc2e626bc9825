// The PDF writer: one JPEG picture per page, nothing drawn as text. The
// pictures go in as they were encoded (DCTDecode), so assembling costs no
// decoding and the file is the captured pixels exactly.

export interface PdfPage {
  /** The JPEG file's bytes. */
  jpeg: Uint8Array;
}

export interface PdfOptions {
  widthMm: number;
  heightMm: number;
  /** Filled over the whole page before the picture (the dark layout's bands). */
  fill?: readonly [number, number, number] | null;
}

interface JpegInfo {
  width: number;
  height: number;
  components: number;
}

/** Reads the frame header of a baseline or progressive JPEG. */
export function jpegInfo(bytes: Uint8Array): JpegInfo {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error('not a JPEG picture');
  let at = 2;
  while (at + 4 <= bytes.length) {
    if (bytes[at] !== 0xff) throw new Error('damaged JPEG picture');
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    const length = (bytes[at + 2] << 8) | bytes[at + 3];
    // SOF0…SOF15 carry the size, except DHT (C4), JPG (C8) and DAC (CC).
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      if (at + 10 > bytes.length) break;
      return {
        height: (bytes[at + 5] << 8) | bytes[at + 6],
        width: (bytes[at + 7] << 8) | bytes[at + 8],
        components: bytes[at + 9],
      };
    }
    at += 2 + length;
  }
  throw new Error('JPEG picture without a frame header');
}

const pointsPerMm = 72 / 25.4;
const encoder = new TextEncoder();

/** Numbers as PDF writes them: at most three decimals, no exponent. */
function num(value: number): string {
  const fixed = value.toFixed(3).replace(/\.?0+$/, '');
  return fixed === '-0' ? '0' : fixed;
}

/** Builds the whole file; each picture is scaled to fit its page and centred. */
export function writePdf(pages: readonly PdfPage[], options: PdfOptions): Uint8Array {
  if (pages.length === 0) throw new Error('a PDF needs at least one page');
  const pageW = options.widthMm * pointsPerMm;
  const pageH = options.heightMm * pointsPerMm;
  const chunks: Uint8Array[] = [];
  const offsets: number[] = [];
  let size = 0;
  const push = (part: Uint8Array | string) => {
    const bytes = typeof part === 'string' ? encoder.encode(part) : part;
    chunks.push(bytes);
    size += bytes.length;
  };
  const object = (id: number, body: string | (Uint8Array | string)[]) => {
    offsets[id] = size;
    push(`${id} 0 obj\n`);
    if (typeof body === 'string') push(body);
    else body.forEach(push);
    push('\nendobj\n');
  };

  // Objects: 1 catalog, 2 page tree, then per page: page, content, image.
  const pageIds = pages.map((_, i) => 3 + i * 3);
  push('%PDF-1.4\n%\xe2\xe3\xcf\xd3\n');
  object(1, '<< /Type /Catalog /Pages 2 0 R >>');
  object(2, `<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pages.length} >>`);
  pages.forEach((page, i) => {
    const info = jpegInfo(page.jpeg);
    const [pageId, contentId, imageId] = [pageIds[i], pageIds[i] + 1, pageIds[i] + 2];
    const scale = Math.min(pageW / info.width, pageH / info.height);
    const w = info.width * scale;
    const h = info.height * scale;
    const x = (pageW - w) / 2;
    const y = (pageH - h) / 2;
    const fill = options.fill
      ? `${options.fill.map((c) => num(c / 255)).join(' ')} rg 0 0 ${num(pageW)} ${num(pageH)} re f\n`
      : '';
    const content = `${fill}q ${num(w)} 0 0 ${num(h)} ${num(x)} ${num(y)} cm /Im0 Do Q\n`;
    object(
      pageId,
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${num(pageW)} ${num(pageH)}] ` +
        `/Resources << /XObject << /Im0 ${imageId} 0 R >> /ProcSet [/PDF /ImageC /ImageB] >> /Contents ${contentId} 0 R >>`,
    );
    object(contentId, [`<< /Length ${encoder.encode(content).length} >>\nstream\n`, content, '\nendstream']);
    const colourSpace = info.components === 1 ? '/DeviceGray' : info.components === 4 ? '/DeviceCMYK' : '/DeviceRGB';
    object(imageId, [
      `<< /Type /XObject /Subtype /Image /Width ${info.width} /Height ${info.height} /ColorSpace ${colourSpace}` +
        ` /BitsPerComponent 8 /Filter /DCTDecode /Length ${page.jpeg.length} >>\nstream\n`,
      page.jpeg,
      '\nendstream',
    ]);
  });

  const count = 3 + pages.length * 3;
  const xref = size;
  let table = `xref\n0 ${count}\n0000000000 65535 f \n`;
  for (let id = 1; id < count; id += 1) table += `${String(offsets[id]).padStart(10, '0')} 00000 n \n`;
  push(table);
  push(`trailer\n<< /Size ${count} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`);

  const out = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}
