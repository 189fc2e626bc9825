// Parsing a large project.json straight from its bytes.
//
// Nearly all of a large document is its pictures: data URLs of a few hundred
// kilobytes each, plain ASCII. Decoded whole, the text becomes one string of
// two bytes a character as soon as it holds a single Chinese title, and
// JSON.parse then copies every picture out of it again. Here each picture is
// decoded on its own (as one-byte text) and lifted out, the small rest of
// the document is decoded and parsed, and the pictures are put back where
// they were: the same value JSON.parse of the decoded text gives, for a
// fraction of the work and memory.
import { parseProjectText } from './document-text';

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const COLON = 0x3a;
/** `data:` after a string's opening quote. */
const DATA = [0x64, 0x61, 0x74, 0x61, 0x3a];
/** Shorter strings are not worth lifting. */
const LIFT_FROM = 4096;

export interface LiftedDocument {
  /** The document's text with each lifted picture replaced by a marker string. */
  skeleton: string;
  /** The lifted pictures, in order; marker `${prefix}${i}` stands for `pictures[i]`. */
  pictures: string[];
  prefix: string;
}

function escapedAt(bytes: Uint8Array, quote: number): boolean {
  let backslashes = 0;
  for (let k = quote - 1; k >= 0 && bytes[k] === BACKSLASH; k--) backslashes++;
  return backslashes % 2 === 1;
}

function startsData(bytes: Uint8Array, at: number): boolean {
  for (let k = 0; k < DATA.length; k++) if (bytes[at + k] !== DATA[k]) return false;
  return true;
}

/** Whether the string closing at `end` is an object key. */
function isKey(bytes: Uint8Array, end: number): boolean {
  let k = end + 1;
  while (bytes[k] === 0x20 || bytes[k] === 0x0a || bytes[k] === 0x0d || bytes[k] === 0x09) k++;
  return bytes[k] === COLON;
}

const plainByte = (b: number) => b >= 0x20 && b < 0x80 && b !== BACKSLASH;

/** Whether bytes[from, to) can stand in a JSON string as they are, with
 *  nothing to unescape, and read the same as one-byte text: ASCII from the
 *  space up, but the backslash. Looked at four bytes at a time. */
function plainBytes(bytes: Uint8Array, from: number, to: number): boolean {
  if (bytes.subarray(from, to).indexOf(BACKSLASH) !== -1) return false;
  let at = from;
  for (; at < to && (bytes.byteOffset + at) % 4 !== 0; at++) if (!plainByte(bytes[at])) return false;
  const words = new Uint32Array(bytes.buffer, bytes.byteOffset + at, (to - at) >> 2);
  for (let k = 0; k < words.length; k++) {
    const word = words[k];
    // A byte of 0x80 or more, or (those ruled out) one below 0x20.
    if ((word & 0x80808080) !== 0 || ((word - 0x20202020) & ~word & 0x80808080) !== 0) return false;
  }
  for (at += words.length * 4; at < to; at++) if (!plainByte(bytes[at])) return false;
  return true;
}

function randomPrefix(): string {
  const nonce = new Uint32Array(4);
  crypto.getRandomValues(nonce);
  return `nuv-picture-${Array.from(nonce, (n) => n.toString(36)).join('')}-`;
}

/** Splits the document's bytes into its pictures and the rest. Throws when
 *  the rest is not UTF-8. */
export function liftPictures(bytes: Uint8Array): LiftedDocument {
  const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
  const ascii = new TextDecoder('latin1');
  const prefix = randomPrefix();
  const parts: string[] = [];
  const pictures: string[] = [];
  let from = 0;
  let at = bytes.indexOf(QUOTE);
  while (at !== -1) {
    // Only an unescaped quote followed by "data:" can open a data URL string:
    // a quote that closes a string is never followed by a letter in JSON.
    if (!startsData(bytes, at + 1) || escapedAt(bytes, at)) {
      at = bytes.indexOf(QUOTE, at + 1);
      continue;
    }
    const end = bytes.indexOf(QUOTE, at + 1);
    if (end === -1) break;
    // Anything to unescape, or that is not ASCII, stays in the rest.
    if (end - at - 1 >= LIFT_FROM && !isKey(bytes, end) && plainBytes(bytes, at + 1, end)) {
      parts.push(utf8.decode(bytes.subarray(from, at)), `"${prefix}${pictures.length}"`);
      pictures.push(ascii.decode(bytes.subarray(at + 1, end)));
      from = end + 1;
    }
    // A string that stayed ends at `end` only when it held no backslash;
    // either way the scan goes on from there, as every quote is looked at.
    at = bytes.indexOf(QUOTE, end + 1);
  }
  parts.push(utf8.decode(bytes.subarray(from)));
  return { skeleton: parts.join(''), pictures, prefix };
}

function putBack(value: unknown, lifted: LiftedDocument): unknown {
  if (typeof value === 'string') {
    if (!value.startsWith(lifted.prefix)) return value;
    const picture = lifted.pictures[Number(value.slice(lifted.prefix.length))];
    return picture ?? value;
  }
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) value[i] = putBack(value[i], lifted);
    return value;
  }
  if (value !== null && typeof value === 'object') {
    const record = value as Record<string, unknown>;
    for (const key of Object.keys(record)) {
      const item = record[key];
      if (typeof item === 'object' || (typeof item === 'string' && item.startsWith(lifted.prefix))) record[key] = putBack(item, lifted);
    }
  }
  return value;
}

/** The document in `bytes`, exactly as `parseProjectText` gives it for their
 *  text; null when the bytes are not a readable project (not UTF-8, broken
 *  JSON, not an object), for the caller to read them the slow way and say why. */
export function parseProjectBytes(bytes: Uint8Array): Record<string, unknown> | null {
  let lifted: LiftedDocument;
  let document: Record<string, unknown>;
  try {
    lifted = liftPictures(bytes);
    document = parseProjectText(lifted.skeleton);
  } catch {
    return null;
  }
  return putBack(document, lifted) as Record<string, unknown>;
}
