import { describe, expect, it } from 'vitest';
import { fitPicture } from './pictures';

describe('fitPicture', () => {
  const wide = { width: 400, height: 200 };
  const box = { width: 100, height: 100 };
  it.each([
    // A 2:1 picture in a square: cover keeps the middle half of its width.
    ['cover', '50% 50%', { sx: 100, sy: 0, sw: 200, sh: 200, dx: 0, dy: 0, dw: 100, dh: 100 }],
    ['cover', '0% 0%', { sx: 0, sy: 0, sw: 200, sh: 200, dx: 0, dy: 0, dw: 100, dh: 100 }],
    ['cover', '100% 50%', { sx: 200, sy: 0, sw: 200, sh: 200, dx: 0, dy: 0, dw: 100, dh: 100 }],
    // Contain: the whole picture, centred with bands above and below.
    ['contain', '50% 50%', { sx: 0, sy: 0, sw: 400, sh: 200, dx: 0, dy: 25, dw: 100, dh: 50 }],
    ['contain', '0px 0px', { sx: 0, sy: 0, sw: 400, sh: 200, dx: 0, dy: 0, dw: 100, dh: 50 }],
    ['fill', '50% 50%', { sx: 0, sy: 0, sw: 400, sh: 200, dx: 0, dy: 0, dw: 100, dh: 100 }],
    // None: natural size, centred, cut to the box.
    ['none', '50% 50%', { sx: 150, sy: 50, sw: 100, sh: 100, dx: 0, dy: 0, dw: 100, dh: 100 }],
    ['scale-down', '50% 50%', { sx: 0, sy: 0, sw: 400, sh: 200, dx: 0, dy: 25, dw: 100, dh: 50 }],
  ])('object-fit %s at %s', (fit, position, expected) => {
    const at = fitPicture(wide, box, fit, position);
    for (const [key, value] of Object.entries(expected)) expect(at[key as keyof typeof at], key).toBeCloseTo(value, 6);
  });

  it('a small picture under scale-down keeps its own size', () => {
    expect(fitPicture({ width: 40, height: 20 }, box, 'scale-down', '50% 50%')).toMatchObject({ sw: 40, sh: 20, dx: 30, dy: 40, dw: 40, dh: 20 });
  });
});
