// Bytes as base64 for the host's commands and for documents.

export function bytesToBase64(bytes: Uint8Array): string {
  const out = new Uint8Array(base64Length(bytes.length));
  writeBase64(bytes, out, 0);
  // Base64 is ASCII, which UTF-8 decodes byte for byte.
  return new TextDecoder().decode(out);
}

export function utf8Base64(text: string): string {
  return bytesToBase64(new TextEncoder().encode(text));
}

// One character class and a length check rather than a repeated group of
// four: the group backtracks and overflows the stack on a file of megabytes.
const base64Characters = /^[A-Za-z0-9+/]*={0,2}$/;

/** Null for anything that is not canonical base64 (white space is allowed
 *  between groups, as pasted data URLs carry it). */
export function base64ToBytes(text: string): Uint8Array | null {
  const compact = text.replace(/\s+/g, '');
  if (compact.length % 4 !== 0 || !base64Characters.test(compact)) return null;
  const binary = atob(compact);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Length of the base64 text of `byteCount` bytes, padding included. */
export function base64Length(byteCount: number): number {
  return Math.ceil(byteCount / 3) * 4;
}

const alphabet = Uint8Array.from('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', (c) => c.charCodeAt(0));
const pad = 0x3d;

/** Writes the base64 of `bytes` as ASCII into `out` from `at` (which must have
 *  `base64Length` bytes of room) without building the text as a string;
 *  returns the position after it. A plain loop: spreading chunks into
 *  String.fromCharCode takes seconds for a PDF in WebKit. */
export function writeBase64(bytes: Uint8Array, out: Uint8Array, at: number): number {
  const whole = bytes.length - (bytes.length % 3);
  let i = 0;
  for (; i < whole; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[at] = alphabet[n >>> 18];
    out[at + 1] = alphabet[(n >>> 12) & 63];
    out[at + 2] = alphabet[(n >>> 6) & 63];
    out[at + 3] = alphabet[n & 63];
    at += 4;
  }
  const rest = bytes.length - whole;
  if (rest > 0) {
    const n = (bytes[i] << 16) | (rest === 2 ? bytes[i + 1] << 8 : 0);
    out[at] = alphabet[n >>> 18];
    out[at + 1] = alphabet[(n >>> 12) & 63];
    out[at + 2] = rest === 2 ? alphabet[(n >>> 6) & 63] : pad;
    out[at + 3] = pad;
    at += 4;
  }
  return at;
}
