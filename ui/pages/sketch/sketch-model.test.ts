import { describe, expect, test } from 'vitest';
import { strokeSeed } from './brushes';
import { addExtraLayer, eraseAt, finishedSketch, lassoSelect, makeStroke, minScale, moveExtraLayer, removeExtraLayer, selectionBox, transformStrokes, type Sketch, type Stroke } from './sketch-model';

const row = (n: number, y = 100, step = 10): number[][] => Array.from({ length: n }, (_, i) => [100 + i * step, y, 0.5]);

describe('new strokes', () => {
  test.each([
    ['pen', 1, '#141311', ['pts', 'tool']],
    ['marker', 1.4, '#b3341c', ['color', 'pts', 'size', 'tool']],
    ['pencil', 1, '#141311', ['cal', 'pts', 'tool', 'v']],
    ['ink', 0.5, '#185fa5', ['cal', 'color', 'pts', 'size', 'tool', 'v']],
  ] as const)('%s at size %s in %s keeps only the keys that differ from defaults', (tool, size, color, keys) => {
    expect(Object.keys(makeStroke(tool, row(3), size, color, 0.123456)).sort()).toEqual(keys);
  });
  test('the reference is stored to four decimals', () => {
    expect(makeStroke('pencil', row(3), 1, '#141311', 0.123456).cal).toBe(0.1235);
  });
});

describe('eraser', () => {
  test('splits a pencil stroke into pieces that carry its seed and their offsets; short runs vanish', () => {
    const stroke = makeStroke('pencil', row(21), 1, '#141311', 0.18);
    const out = eraseAt([stroke], 200, 100)!; // removes x = 190, 200, 210
    expect(out.map((s) => s.pts.length)).toEqual([9, 9]);
    const seed = strokeSeed(100, 100);
    expect(out.map((s) => [s.seed, s.off])).toEqual([[seed, 0], [seed, 120]]);
    expect(out[0]).toMatchObject({ tool: 'pencil', v: 1, cal: 0.18 });
    // A piece of a piece adds its own distance to the inherited offset.
    const again = eraseAt([out[1]], 260, 100)!; // removes 250, 260, 270 from 220…300
    expect(again.map((s) => [s.pts[0][0], s.pts.length, s.off])).toEqual([[220, 3, 120], [280, 3, 180]]);
    expect(again.map((s) => s.seed)).toEqual([seed, seed]);
    // Two points left at an end are too short to keep.
    expect(eraseAt([out[0]], 130, 100)!.map((s) => s.pts.length)).toEqual([4]);
  });

  test('pen pieces get no seed or offset; untouched strokes stay the same records; a miss returns null', () => {
    const pen = makeStroke('pen', row(21), 1, '#141311', 0.18);
    const far = makeStroke('pen', row(5, 400), 1, '#141311', 0.18);
    const out = eraseAt([pen, far], 200, 100)!;
    expect(out[0]).not.toHaveProperty('seed');
    expect(out[0]).not.toHaveProperty('off');
    expect(out[out.length - 1]).toBe(far);
    expect(eraseAt([far], 200, 100)).toBeNull();
    // 18 px is outside the rubbed disc.
    expect(eraseAt([far], 100, 418)).toBeNull();
  });
});

describe('selection', () => {
  const strokes: Stroke[] = [makeStroke('pen', row(10, 100), 1, '#141311', 0.18), makeStroke('pen', row(10, 300), 1, '#141311', 0.18)];
  test('the lasso takes strokes with more than half of their points inside', () => {
    expect(lassoSelect(strokes, [[50, 50], [400, 50], [400, 150], [50, 150]])).toEqual([0]);
    expect(lassoSelect(strokes, [[50, 50], [140, 50], [140, 350], [50, 350]])).toEqual([]);
    expect(lassoSelect(strokes, [[50, 50], [400, 50]])).toEqual([]);
  });
  test('moving and scaling builds new records; scaling down stops at 12 px on the larger side', () => {
    const moved = transformStrokes(strokes, [0], 100, 100, 0.5, 10, 5);
    expect(moved[0].pts[2]).toEqual([100 + 10 + 10, 105, 0.5]);
    expect(moved[1]).toBe(strokes[1]);
    expect(strokes[0].pts[2]).toEqual([120, 100, 0.5]);
    const box = selectionBox(strokes, [0])!;
    expect(minScale(box)).toBeCloseTo(12 / 90, 12);
  });
});

describe('layers', () => {
  test('adding stops at four, removing the last drops the key, and finishing drops an empty list', () => {
    let s: Sketch = { scene: [], figure: [] };
    for (let i = 0; i < 6; i++) s = addExtraLayer(s);
    expect(s.extra!.map((l) => l.name)).toEqual(['圖層 1', '圖層 2', '圖層 3', '圖層 4']);
    expect(moveExtraLayer(s, 0, 3).extra!.map((l) => l.name)).toEqual(['圖層 2', '圖層 3', '圖層 4', '圖層 1']);
    let t = s;
    for (let i = 0; i < 4; i++) t = removeExtraLayer(t, 0);
    expect(t).not.toHaveProperty('extra');
    expect(finishedSketch({ scene: [], figure: [], extra: [] })).toEqual({ scene: [], figure: [] });
  });
});
