// Every "random" choice of the brushes comes from these integer hashes, so a
// stroke renders the same way every time and on every machine. All arithmetic
// stays on 32-bit integers (Math.imul wraps like the native multiplication).

/** Hash of two integers to [0, 1). */
export function hash2(a: number, b: number): number {
  let t = Math.imul(a, 668265261) ^ Math.imul(b, 374761393);
  t ^= t >>> 15;
  t = Math.imul(t, 2246822507);
  t ^= t >>> 13;
  t = Math.imul(t, 3266489909);
  t ^= t >>> 16;
  return (t >>> 0) / 4294967296;
}

/** Hash of three integers to [0, 1). The weighted sum is taken modulo 2^32,
 *  which is what the exact sum's low 32 bits are. */
export function hash3(a: number, b: number, c: number): number {
  let n = (Math.imul(a, 374761393) + Math.imul(b, 668265263) + Math.imul(c, 2246822519)) | 0;
  n = Math.imul(n ^ (n >>> 13), 1274126177);
  n ^= n >>> 16;
  return (n >>> 0) / 4294967296;
}

const smooth = (t: number) => t * t * (3 - 2 * t);

/** Smooth value noise on the integer lattice, in [0, 1). */
export function valueNoise(x: number, y: number): number {
  const i = Math.floor(x);
  const j = Math.floor(y);
  const fx = smooth(x - i);
  const fy = smooth(y - j);
  const a = hash2(i, j);
  const b = hash2(i + 1, j);
  const c = hash2(i, j + 1);
  const d = hash2(i + 1, j + 1);
  const top = a + (b - a) * fx;
  const bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

/** Texture seed of a stroke that has none of its own: a hash of its first
 *  point, as an unsigned 32-bit integer. */
export function strokeSeed(x: number, y: number): number {
  return (Math.imul(Math.round(10 * x), 2654435761) ^ Math.imul(Math.round(10 * y), 1299721) ^ 2654435769) >>> 0;
}
