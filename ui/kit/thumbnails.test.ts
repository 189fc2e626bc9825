import { describe, expect, it } from 'vitest';
import { thumbnailPlan } from './thumbnails';

describe('thumbnail plans', () => {
  it.each([
    // A 16:9 frame in a 16:9 box: the whole picture, scaled.
    [{ width: 1600, height: 900 }, { width: 320, height: 180 }, 'cover', { width: 320, height: 180, crop: { x: 0, y: 0, width: 1600, height: 900 } }],
    // A 4:3 picture in a 16:9 box: cut top and bottom, as object-fit: cover shows it.
    [{ width: 1200, height: 900 }, { width: 320, height: 180 }, 'cover', { width: 320, height: 180, crop: { x: 0, y: 112.5, width: 1200, height: 675 } }],
    // A portrait picture in a landscape box: cut from the middle.
    [{ width: 900, height: 1600 }, { width: 400, height: 300 }, 'cover', { width: 400, height: 300, crop: { x: 0, y: 462.5, width: 900, height: 675 } }],
    // Contain keeps the whole picture inside the box.
    [{ width: 1200, height: 900 }, { width: 320, height: 180 }, 'contain', { width: 240, height: 180, crop: { x: 0, y: 0, width: 1200, height: 900 } }],
  ] as const)('%o in %o (%s)', (natural, box, fit, plan) => {
    expect(thumbnailPlan(natural, box, fit)).toEqual(plan);
  });

  it.each([
    [{ width: 200, height: 100 }, { width: 320, height: 180 }, 'cover'],
    [{ width: 640, height: 360 }, { width: 640, height: 360 }, 'cover'],
    [{ width: 300, height: 100 }, { width: 320, height: 180 }, 'contain'],
  ] as const)('a picture no larger than its box (%o in %o, %s) is shown as it is', (natural, box, fit) => {
    expect(thumbnailPlan(natural, box, fit)).toBeNull();
  });

  it('a drawn thumbnail always has the exact size of the box it fills', () => {
    for (const [w, h] of [[275, 155], [551, 309], [1, 1]]) {
      const plan = thumbnailPlan({ width: 1920, height: 1080 }, { width: w, height: h }, 'cover')!;
      expect([plan.width, plan.height]).toEqual([w, h]);
      // The crop has the box's shape, so nothing is stretched.
      expect(plan.crop.width / plan.crop.height).toBeCloseTo(w / h, 9);
    }
  });
});
