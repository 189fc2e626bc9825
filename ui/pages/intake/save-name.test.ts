import { describe, expect, it } from 'vitest';
import { imageFileOf } from './save-name';

describe('image file names', () => {
  it.each([
    ['plain title', 'Spot_CUT03', 'Spot_CUT03.jpg'],
    ['each run of unsafe characters becomes one underscore', 'A/B\\\\C:*?"<>|D', 'A_B_C_D.jpg'],
    ['line breaks count as unsafe', 'Night\r\nShoot', 'Night_Shoot.jpg'],
    ['trimmed', '  Spot  ', 'Spot.jpg'],
    ['nothing left gives the default name', '   ', '圖片.jpg'],
    ['cut to 60 characters', 'x'.repeat(80), 'x'.repeat(60) + '.jpg'],
    ['never splits an emoji when cutting', 'a'.repeat(59) + '🎬🎬', 'a'.repeat(59) + '🎬.jpg'],
  ])('%s', (_case, base, expected) => {
    expect(imageFileOf('data:image/jpeg;base64,AAAA', base)?.fileName).toBe(expected);
  });

  it.each([
    ['data:image/png;base64,iVBO', 'png', 'iVBO'],
    ['DATA:IMAGE/JPEG;BASE64,/9j/', 'jpg', '/9j/'],
    ['data:image/webp;base64,UklG\nRkAA\r\n', 'webp', 'UklGRkAA'],
  ])('takes the extension from the type and joins a payload spread over lines: %s', (url, extension, b64) => {
    expect(imageFileOf(url, 'f')).toEqual({ fileName: `f.${extension}`, b64 });
  });

  it.each([['data:text/plain;base64,aGk='], ['data:image/png,rawtext'], ['https://example.com/a.jpg'], ['']])('refuses what is not a base64 image: %s', (url) => {
    expect(imageFileOf(url, 'f')).toBeNull();
  });
});
