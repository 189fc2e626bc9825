// Which kind of picture a file holds, read from its first bytes rather than
// its name: a photo saved as "IMG_1.jpg" may well be HEIC inside. Used to
// name the format of a picture the web view could not decode.

const ascii = (bytes: Uint8Array, from: number, length: number) => String.fromCharCode(...bytes.subarray(from, from + length));

/** ISO base media brands (the "ftyp" box) of still-picture formats. */
const brands: Record<string, string> = {
  heic: 'HEIC',
  heix: 'HEIC',
  heim: 'HEIC',
  heis: 'HEIC',
  hevc: 'HEIC',
  hevx: 'HEIC',
  mif1: 'HEIF',
  msf1: 'HEIF',
  avif: 'AVIF',
  avis: 'AVIF',
};

/** The format's usual name ("JPEG", "HEIC"…), or null when the bytes are not
 *  a picture format this knows. At least the first 16 bytes are needed. */
export function pictureFormat(head: Uint8Array): string | null {
  const at = (i: number) => head[i];
  if (at(0) === 0xff && at(1) === 0xd8 && at(2) === 0xff) return 'JPEG';
  if (ascii(head, 0, 8) === '\x89PNG\r\n\x1a\n') return 'PNG';
  if (ascii(head, 0, 4) === 'GIF8') return 'GIF';
  if (ascii(head, 0, 4) === 'RIFF' && ascii(head, 8, 4) === 'WEBP') return 'WebP';
  if (ascii(head, 0, 2) === 'BM') return 'BMP';
  if (ascii(head, 0, 4) === 'II*\0' || ascii(head, 0, 4) === 'MM\0*') return 'TIFF';
  if (ascii(head, 4, 4) === 'ftyp') return brands[ascii(head, 8, 4)] ?? null;
  if (ascii(head, 0, 4) === '8BPS') return 'PSD';
  if (at(0) === 0 && at(1) === 0 && at(2) === 1 && at(3) === 0) return 'ICO';
  if (ascii(head, 0, 4) === '%PDF') return 'PDF';
  if (/^\s*<(\?xml|svg)/i.test(ascii(head, 0, Math.min(head.length, 16)))) return 'SVG';
  return null;
}
