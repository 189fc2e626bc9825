// Reading a folder's `project.json` off the disk.
//
// A project with a few hundred frames is tens of megabytes. Asked for as a
// text answer, the host would write it as one JSON string (escaping every
// character) and the page would parse that string before parsing the
// document itself: twice the work of the document's own parse, and two more
// copies of the whole text in memory. Read as bytes, it arrives at the speed
// of the transport, and its pictures are never decoded as part of one text.
import { invokeCommand } from '../kit/bridge';
import { withoutTrailingSlashes } from '../kit/paths';
import { parseProjectBytes } from './document-bytes';
import { parseProjectText } from './document-text';

export const documentFileName = 'project.json';

async function readProjectBytes(dir: string): Promise<ArrayBuffer | null> {
  try {
    return await invokeCommand<ArrayBuffer>('read_file', { path: `${withoutTrailingSlashes(dir)}/${documentFileName}` });
  } catch {
    // Told below.
    return null;
  }
}

/** The bytes are tens of megabytes that nothing needs any more: given back
 *  now rather than whenever the collector gets to them. */
function release(bytes: ArrayBuffer): void {
  (bytes as { transfer?: (length: number) => ArrayBuffer }).transfer?.(0);
}

function decodeStrictly(bytes: ArrayBuffer): string | null {
  try {
    // Not BOM-stripping: the document's reader decides what a byte-order mark means.
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return null;
  }
}

/** The folder's document (not yet normalised), parsed from its bytes
 *  without decoding its pictures into one large text. A file that cannot be
 *  read, or whose bytes are not UTF-8, is read again as text so that the
 *  failure is told in the host's own words, as for any other command; a
 *  text that is not a project is told by `parseProjectText`. */
export async function readProjectDocument(dir: string): Promise<Record<string, unknown>> {
  const bytes = await readProjectBytes(dir);
  if (bytes) {
    const document = parseProjectBytes(new Uint8Array(bytes));
    // Left to the collector: handing tens of megabytes back at once held the
    // page for a fifth of a second just as the board was about to show.
    if (document) return document;
    const text = decodeStrictly(bytes);
    release(bytes);
    if (text !== null) return parseProjectText(text);
  }
  return parseProjectText(await invokeCommand<string>('load_project', { dir }));
}
