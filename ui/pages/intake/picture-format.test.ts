import { describe, expect, it } from 'vitest';
import { pictureFormat } from './picture-format';

const bytes = (...parts: (string | number[])[]) =>
  Uint8Array.from(parts.flatMap((part) => (typeof part === 'string' ? [...part].map((c) => c.charCodeAt(0)) : part)));

describe('pictureFormat', () => {
  it.each([
    ['JPEG', bytes([0xff, 0xd8, 0xff, 0xe0], 'JFIF\0\0\0\0\0\0\0\0')],
    ['PNG', bytes([0x89], 'PNG\r\n\x1a\n\0\0\0\rIHDR')],
    ['GIF', bytes('GIF89a\0\0\0\0\0\0\0\0\0\0')],
    ['WebP', bytes('RIFF\0\0\0\0WEBPVP8 ')],
    ['BMP', bytes('BM\0\0\0\0\0\0\0\0\0\0\0\0\0\0')],
    ['TIFF', bytes('II*\0\0\0\0\0\0\0\0\0\0\0\0\0')],
    ['HEIC', bytes([0, 0, 0, 24], 'ftypheic\0\0\0\0')],
    ['HEIF', bytes([0, 0, 0, 24], 'ftypmif1\0\0\0\0')],
    ['AVIF', bytes([0, 0, 0, 28], 'ftypavif\0\0\0\0')],
    ['PSD', bytes('8BPS\0\0\0\0\0\0\0\0\0\0\0\0')],
    ['SVG', bytes('  <svg xmlns="ht')],
    ['PDF', bytes('%PDF-1.7\n\0\0\0\0\0\0\0')],
  ])('reads %s from its first bytes', (format, head) => {
    expect(pictureFormat(head)).toBe(format);
  });

  it.each([
    ['a text file', bytes('Call sheet notes')],
    ['a video', bytes([0, 0, 0, 32], 'ftypisom\0\0\0\0')],
    ['nothing', bytes()],
  ])('knows no picture format in %s', (_case, head) => {
    expect(pictureFormat(head)).toBeNull();
  });
});
