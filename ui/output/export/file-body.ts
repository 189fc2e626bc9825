// The JSON arguments of a command that carries a file as `b64`, written
// straight as UTF-8 bytes: the file's base64 never becomes one string of tens
// of megabytes that would then be copied into JSON and into UTF-8.
import { base64Length, writeBase64 } from '../../kit/base64';

/** File bytes per piece: their base64 is one megabyte, the bridge's upload piece. */
const bytesPerPiece = 3 << 18;

/** The arguments as pieces of at most a megabyte whose bytes joined are the
 *  JSON. Each piece is encoded while the one before is on its way to the
 *  host (the bridge sends a piece once it holds the next), so encoding a
 *  file of many megabytes overlaps its upload instead of coming before it. */
export function fileCommandPieces(fields: Record<string, string>, file: Uint8Array): AsyncIterable<Uint8Array> {
  const encoder = new TextEncoder();
  const head = encoder.encode(`${JSON.stringify(fields).slice(0, -1)}${Object.keys(fields).length > 0 ? ',' : ''}"b64":"`);
  const tail = encoder.encode('"}');
  // The first piece carries the head, so it takes fewer file bytes and stays within a megabyte.
  const firstBytes = Math.max(0, bytesPerPiece - 3 * Math.ceil(head.length / 4));
  const piece = (from: number): { bytes: Uint8Array; next: number } => {
    const first = from === 0;
    const to = Math.min(file.length, from + (first ? firstBytes : bytesPerPiece));
    const last = to === file.length;
    const bytes = new Uint8Array((first ? head.length : 0) + base64Length(to - from) + (last ? tail.length : 0));
    if (first) bytes.set(head, 0);
    const end = writeBase64(file.subarray(from, to), bytes, first ? head.length : 0);
    if (last) bytes.set(tail, end);
    return { bytes, next: last ? -1 : to };
  };
  return {
    async *[Symbol.asyncIterator]() {
      let current = piece(0);
      for (;;) {
        if (current.next < 0) {
          yield current.bytes;
          return;
        }
        const from = current.next;
        // Made in a task of its own, which runs while the bridge awaits the upload before it.
        const following = new Promise<{ bytes: Uint8Array; next: number }>((resolve, reject) =>
          setTimeout(() => {
            try {
              resolve(piece(from));
            } catch (error) {
              reject(error);
            }
          }, 0),
        );
        yield current.bytes;
        current = await following;
      }
    },
  };
}
