import { describe, expect, it } from 'vitest';
import { clampView, coverView, cropOutputSize, cropStageSize, dragView, grayscalePixels, viewScale, visibleSource, zoomView, type CropView } from './crop-geometry';

/** The picture covers the whole stage: no empty strip on any side. */
function covers(view: CropView): boolean {
  const m = viewScale(view);
  const eps = 1e-9;
  return view.x <= eps && view.y <= eps && view.x + view.width * m >= view.stageWidth - eps && view.y + view.height * m >= view.stageHeight - eps;
}

describe('crop sizes per ratio', () => {
  it.each([
    ['16:9', 16 / 9, [640, 360], [1600, 900]],
    ['4:3', 4 / 3, [640, 480], [1600, 1200]],
    ['3:2', 3 / 2, [640, 427], [1600, 1067]],
    ['21:9', 21 / 9, [640, 274], [1600, 686]],
    ['9:16', 9 / 16, [293, 521], [900, 1600]],
  ])('%s: stage and output', (_name, ratio, stage, output) => {
    expect(cropStageSize(ratio)).toEqual({ width: stage[0], height: stage[1] });
    expect(cropOutputSize(ratio)).toEqual({ width: output[0], height: output[1] });
  });
});

describe('placing the picture', () => {
  const stage = cropStageSize(16 / 9);

  it('starts centred at the cover scale, cropping the long side only', () => {
    const view = coverView(stage, 1000, 1000);
    expect(view.cover).toBeCloseTo(0.64);
    expect(view.x).toBe(0);
    expect(view.y).toBeCloseTo((360 - 640) / 2);
    expect(covers(view)).toBe(true);
  });

  it('stays inside the clamp range after zooming to 400 % and back, from any drag', () => {
    for (const [w, h] of [
      [4000, 6000],
      [1920, 960],
      [300, 20],
    ]) {
      let view = coverView(stage, w, h);
      for (const percent of [150, 250, 400]) {
        view = zoomView(view, percent);
        expect(covers(view)).toBe(true);
      }
      // Pull the picture as far into a corner as it goes while zoomed in…
      view = dragView(view, 1e6, 1e6);
      expect([view.x, view.y]).toEqual([0, 0]);
      view = dragView(view, -1e6, -1e6);
      // …and zooming back out must not expose the stage behind it.
      for (const percent of [300, 200, 100]) {
        view = zoomView(view, percent);
        expect(covers(view)).toBe(true);
      }
      expect(view.zoom).toBe(1);
      expect(clampView(view)).toEqual(view);
    }
  });

  it('keeps the point under the stage centre fixed while zooming', () => {
    const start = dragView(zoomView(coverView(stage, 3000, 2000), 200), -50, 30);
    const centreBefore = { x: (stage.width / 2 - start.x) / viewScale(start), y: (stage.height / 2 - start.y) / viewScale(start) };
    const zoomed = zoomView(start, 300);
    expect((stage.width / 2 - zoomed.x) / viewScale(zoomed)).toBeCloseTo(centreBefore.x);
    expect((stage.height / 2 - zoomed.y) / viewScale(zoomed)).toBeCloseTo(centreBefore.y);
  });

  it('maps the visible stage back to the picture’s own pixels', () => {
    const view = dragView(zoomView(coverView(stage, 1920, 1080), 200), -1e6, -1e6);
    // Zoomed twice into a picture of exactly the stage's ratio and pushed to
    // the bottom right: the lower right quarter of the picture.
    const source = visibleSource(view);
    expect(source.sx).toBeCloseTo(960);
    expect(source.sy).toBeCloseTo(540);
    expect(source.sw).toBeCloseTo(960);
    expect(source.sh).toBeCloseTo(540);
  });
});

describe('grayscale', () => {
  it('truncates the weighted sum and leaves alpha alone', () => {
    const pixels = new Uint8ClampedArray([10, 200, 30, 77, 255, 0, 0, 255]);
    grayscalePixels(pixels);
    // 0.299·10 + 0.587·200 + 0.114·30 = 123.81; rounding would give 124.
    expect(Array.from(pixels)).toEqual([123, 123, 123, 77, 76, 76, 76, 255]);
  });
});
