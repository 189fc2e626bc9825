// Reading a folder's `project.json` off the disk as text.
//
// A project with a few hundred frames is tens of megabytes. Asked for as a
// text answer, the host would write it as one JSON string (escaping every
// character) and the page would parse that string before parsing the
// document itself: twice the work of the document's own parse, and two more
// copies of the whole text in memory. Read as bytes, it arrives at the speed
// of the transport and is decoded once.
import { invokeCommand } from '../kit/bridge';
import { withoutTrailingSlashes } from '../kit/paths';

export const documentFileName = 'project.json';

/** The text of the folder's project.json. A file that cannot be read, or
 *  whose bytes are not UTF-8, is read again as text so that the failure is
 *  told in the host's own words, as for any other command. */
export async function readProjectText(dir: string): Promise<string> {
  let text: string | null = null;
  try {
    const bytes = await invokeCommand<ArrayBuffer>('read_file', { path: `${withoutTrailingSlashes(dir)}/${documentFileName}` });
    // Not BOM-stripping: the document's reader decides what a byte-order mark means.
    text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
    // The bytes are tens of megabytes that nothing needs any more: given
    // back now rather than whenever the collector gets to them.
    (bytes as { transfer?: (length: number) => ArrayBuffer }).transfer?.(0);
  } catch {
    // Told below.
  }
  return text ?? invokeCommand<string>('load_project', { dir });
}
