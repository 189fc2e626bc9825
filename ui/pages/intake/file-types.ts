// Which MIME type a picture file gets when we read its bytes ourselves (the
// host hands us bytes, not typed files), by the extension after the last dot.

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

const desktopTypes: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  webp: 'image/webp',
  bmp: 'image/bmp',
  heic: 'image/heic',
  heif: 'image/heif',
};

// Phone photo libraries hand out HEIC; the other desktop formats but bmp.
const tabletTypes: Record<string, string> = {
  heic: 'image/heic',
  heif: 'image/heif',
  png: 'image/png',
  gif: 'image/gif',
  webp: 'image/webp',
};

function lookUp(table: Record<string, string>, name: string): string {
  const extension = extensionOf(name);
  return Object.hasOwn(table, extension) ? table[extension] : 'image/jpeg';
}

export function desktopImageType(name: string): string {
  return lookUp(desktopTypes, name);
}

export function tabletImageType(name: string): string {
  return lookUp(tabletTypes, name);
}

export const scoutPhotoExtensions = ['jpg', 'jpeg', 'png', 'webp', 'heic', 'gif', 'bmp'];

/** HEIC/HEIF by name: some systems hand dropped phone photos over untyped. */
export function isHeifName(name: string): boolean {
  const extension = extensionOf(name);
  return extension === 'heic' || extension === 'heif';
}

// The brands of the ISO base media files that hold HEIF pictures (HEIC is
// HEVC-coded HEIF; "mif1"/"msf1" are the generic image and sequence brands).
const heifBrands = new Set(['heic', 'heix', 'hevc', 'hevx', 'heim', 'heis', 'hevm', 'hevs', 'mif1', 'msf1', 'heif']);

/** Whether the first bytes of a file are those of a HEIC/HEIF picture. */
export function isHeifBytes(head: Uint8Array): boolean {
  if (head.length < 12) return false;
  const text = (from: number) => String.fromCharCode(...head.subarray(from, from + 4));
  return text(4) === 'ftyp' && heifBrands.has(text(8));
}
