import { describe, expect, test } from 'vitest';
import { ByteCappedCache } from './raster-cache';
import { rasterCacheLimit } from './stroke-render';

describe('the stroke raster cache', () => {
  // A full-board raster of a 1280 × 720 board, width × height × 4 bytes.
  const board = 1280 * 720 * 4;

  test('holds 96,000,000 bytes: 26 full-board rasters stay, the 27th starts it again empty', () => {
    expect(rasterCacheLimit).toBe(96_000_000);
    const cache = new ByteCappedCache<object, number>(rasterCacheLimit);
    const keys = Array.from({ length: 27 }, () => ({}));
    keys.slice(0, 26).forEach((key, i) => cache.set(key, i, board));
    expect(cache.bytes).toBe(26 * board);
    expect(keys.slice(0, 26).every((key, i) => cache.get(key) === i)).toBe(true);
    cache.set(keys[26], 26, board);
    expect(cache.bytes).toBe(board);
    expect(cache.get(keys[26])).toBe(26);
    expect(keys.slice(0, 26).some((key) => cache.get(key) !== undefined)).toBe(false);
  });

  test('an entry that fills the cap exactly is kept with the rest', () => {
    const cache = new ByteCappedCache<object, string>(100);
    const a = {};
    const b = {};
    cache.set(a, 'a', 60);
    cache.set(b, 'b', 40);
    expect([cache.get(a), cache.get(b), cache.bytes]).toEqual(['a', 'b', 100]);
    const c = {};
    cache.set(c, 'c', 1);
    expect([cache.get(a), cache.get(b), cache.get(c), cache.bytes]).toEqual([undefined, undefined, 'c', 1]);
  });
});
