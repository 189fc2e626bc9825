import { describe, expect, it } from 'vitest';
import { isHeifBytes, isHeifName } from './file-types';

const head = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));

describe('HEIC/HEIF recognition', () => {
  it.each([
    ['iPhone HEIC', '\0\0\0\x18ftypheic', true],
    ['generic HEIF image', '\0\0\0\x1cftypmif1', true],
    ['HEIF sequence', '\0\0\0\x1cftypmsf1', true],
    ['MP4 video', '\0\0\0\x20ftypisom', false],
    ['QuickTime movie', '\0\0\0\x14ftypqt  ', false],
    ['JPEG', '\xff\xd8\xff\xe0\0\x10JFIF\0\x01', false],
    ['too short', '\0\0\0\x18ftyp', false],
  ])('%s', (_label, bytes, heif) => {
    expect(isHeifBytes(head(bytes))).toBe(heif);
  });

  it('knows phone photo names in any letter case', () => {
    expect(['IMG_0001.HEIC', 'a.heif', 'b.Heic'].map(isHeifName)).toEqual([true, true, true]);
    expect(['heic', 'x.heic.jpg', 'clip.mov'].map(isHeifName)).toEqual([false, false, false]);
  });
});
