// Bytes as base64 for the host's commands and for documents. Encoding goes in
// chunks: spreading a whole large buffer into one call overflows the stack.

const chunkBytes = 0x8000;

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += chunkBytes) binary += String.fromCharCode(...bytes.subarray(i, i + chunkBytes));
  return btoa(binary);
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

// A multiple of three, so every chunk but the last encodes without padding.
const chunkTriples = chunkBytes - (chunkBytes % 3);

/** Writes the base64 of `bytes` as ASCII into `out` from `at` (which must have
 *  `base64Length` bytes of room) without building the whole text as one
 *  string; returns the position after it. */
export function writeBase64(bytes: Uint8Array, out: Uint8Array, at: number): number {
  const encoder = new TextEncoder();
  for (let i = 0; i < bytes.length; i += chunkTriples) {
    const text = btoa(String.fromCharCode(...bytes.subarray(i, i + chunkTriples)));
    at += encoder.encodeInto(text, out.subarray(at)).written;
  }
  return at;
}
