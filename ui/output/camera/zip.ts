// The light package's archive: one stored entry, laid out byte for byte so the
// phone app's reader (and any ZIP tool) takes it; and the reader for the
// packages the phone sends back, whose entries are stored or deflated.

const crcTable: Uint32Array = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** ZIP's CRC-32 (reflected 0xEDB88320, initial and final 0xFFFFFFFF). */
export function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]!) & 0xff]! ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

const utf8NameFlag = 0x0800;

/** A ZIP archive holding `data` as one uncompressed entry named `name`. */
export function writeStoredZip(name: string, data: Uint8Array): Uint8Array {
  const nameBytes = new TextEncoder().encode(name);
  const n = nameBytes.length;
  const s = data.length;
  const crc = crc32(data);
  const out = new Uint8Array(30 + n + s + 46 + n + 22);
  const view = new DataView(out.buffer);

  view.setUint32(0, 0x04034b50, true);
  view.setUint16(4, 20, true);
  view.setUint16(6, utf8NameFlag, true);
  // method, time and date stay 0
  view.setUint32(14, crc, true);
  view.setUint32(18, s, true);
  view.setUint32(22, s, true);
  view.setUint16(26, n, true);
  out.set(nameBytes, 30);
  out.set(data, 30 + n);

  const central = 30 + n + s;
  view.setUint32(central, 0x02014b50, true);
  view.setUint16(central + 4, 20, true);
  view.setUint16(central + 6, 20, true);
  view.setUint16(central + 8, utf8NameFlag, true);
  view.setUint32(central + 16, crc, true);
  view.setUint32(central + 20, s, true);
  view.setUint32(central + 24, s, true);
  view.setUint16(central + 28, n, true);
  // extra, comment, disk, attributes and the local header's offset stay 0
  out.set(nameBytes, central + 46);

  const end = central + 46 + n;
  view.setUint32(end, 0x06054b50, true);
  view.setUint16(end + 8, 1, true);
  view.setUint16(end + 10, 1, true);
  view.setUint32(end + 12, 46 + n, true);
  view.setUint32(end + 16, central, true);
  return out;
}

// Catalogue keys: the import shows them in the reader's language.
export const notAPackage = '不是有效的 .nuv 檔';
export const corruptDirectory = 'zip 目錄損壞';

async function inflateRaw(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes as Uint8Array<ArrayBuffer>]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/** Every file entry of an archive, by name. Folders ("…/") are left out. */
export async function readZipEntries(bytes: Uint8Array): Promise<Map<string, Uint8Array>> {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let i = bytes.length - 22; i >= 0; i--) {
    if (view.getUint32(i, true) === 0x06054b50) {
      end = i;
      break;
    }
  }
  if (end < 0) throw notAPackage;

  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const names = new TextDecoder('utf-8');
  const entries = new Map<string, Uint8Array>();
  for (let k = 0; k < count; k++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) throw corruptDirectory;
    const method = view.getUint16(at + 10, true);
    const size = view.getUint32(at + 20, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    if (at + 46 + nameLength > bytes.length || local + 30 > bytes.length) throw corruptDirectory;
    const name = names.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + extraLength + commentLength;
    if (name.endsWith('/')) continue;

    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    if (start + size > bytes.length) throw corruptDirectory;
    const data = bytes.subarray(start, start + size);
    entries.set(name, method === 0 ? data.slice() : await inflateRaw(data));
  }
  return entries;
}
