import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  calibrationKey, fullPressureReference, hash2, hash3, inkOutline, inkSpacing, inkSpeckles, layDabs, liveCacheLimit, nextCalibration,
  pencilGeometry, prepareStroke, referenceFor, runningMedian, speedPressure, strokeSeed, taperLength, toneCurve, updateCalibration, valueNoise,
  type Dab, type Point,
} from './index';

// Reference forms of the hashes on arbitrary-precision integers, written from
// the definitions and independent of Math.imul.
const M32 = (1n << 32n) - 1n;
const u32 = (v: bigint) => ((v % (1n << 32n)) + (1n << 32n)) & M32;
function refHash2(a: number, b: number): number {
  let t = u32(BigInt(a) * 668265261n) ^ u32(BigInt(b) * 374761393n);
  t ^= t >> 15n;
  t = u32(t * 2246822507n);
  t ^= t >> 13n;
  t = u32(t * 3266489909n);
  t ^= t >> 16n;
  return Number(t) / 4294967296;
}
function refHash3(a: number, b: number, c: number): number {
  let n = u32(BigInt(a) * 374761393n + BigInt(b) * 668265263n + BigInt(c) * 2246822519n);
  n = u32((n ^ (n >> 13n)) * 1274126177n);
  n ^= n >> 16n;
  return Number(n) / 4294967296;
}

const ints = [0, 1, -1, 7, 31, 97, 1543, 8097, 65535, 2147483647, -2147483648, 123456789, -987654321, 2654435769 | 0];

describe('hashes', () => {
  test('hash2 and hash3 match the 32-bit definitions bit for bit', () => {
    for (const a of ints) {
      for (const b of ints) {
        expect(hash2(a, b)).toBe(refHash2(a, b));
        for (const c of [0, 8097, -5, 2147483647]) expect(hash3(a, b, c)).toBe(refHash3(a, b, c));
      }
    }
  });

  test('the seed of a first point wraps on 32 bits and is reproducible', () => {
    const expected = Number((u32(BigInt(Math.round(10 * 123.45)) * 2654435761n) ^ u32(BigInt(Math.round(10 * 67.8)) * 1299721n) ^ 2654435769n));
    expect(strokeSeed(123.45, 67.8)).toBe(expected);
    expect(strokeSeed(123.45, 67.8)).not.toBe(strokeSeed(123.45, 67.9));
  });
});

describe('value noise', () => {
  test('takes the hash at lattice corners and blends smoothly between them', () => {
    expect(valueNoise(3, 5)).toBe(hash2(3, 5));
    expect(valueNoise(-2, 7)).toBe(hash2(-2, 7));
    // Half way along an edge the smoothed fraction is one half.
    expect(valueNoise(3.5, 5)).toBeCloseTo((hash2(3, 5) + hash2(4, 5)) / 2, 12);
    // Continuous across a cell boundary.
    expect(Math.abs(valueNoise(3.999999, 5.3) - valueNoise(4, 5.3))).toBeLessThan(1e-5);
    for (let i = 0; i < 200; i++) {
      const v = valueNoise(i * 0.731 - 40, i * 1.37 + 3);
      expect(v).toBeGreaterThanOrEqual(0);
      expect(v).toBeLessThan(1);
    }
  });
});

describe('tone curve', () => {
  test.each([
    [0, 0],
    [-1, 0],
    [0.1, 0.3599],
    [0.5, 0.7254],
    [0.02, 0.1205 * 0.6],
    [1, 0.9346 + 0.0654 * ((0.8 + 0.2 * Math.tanh(3.5)) * 20 - 19)],
    [5, 0.9346 + 0.0654 * ((0.8 + 0.2 * Math.tanh(3.5)) * 20 - 19)],
  ])('tone(%s) = %s', (u, expected) => {
    expect(toneCurve(u)).toBeCloseTo(expected, 10);
  });
  test('softens above 0.8 so it rises without a kink', () => {
    const knee = 0.8 / 1.5;
    expect(Math.abs(toneCurve(knee + 1e-7) - toneCurve(knee - 1e-7))).toBeLessThan(1e-5);
    expect(toneCurve(0.54)).toBeLessThan(toneCurve(0.6));
    expect(toneCurve(0.6)).toBeLessThan(toneCurve(0.9));
  });
});

describe('pencil geometry', () => {
  test('a 10 px stroke of width 11 tapers over 3.5 px at its end and 1.925 px at its start', () => {
    const g = pencilGeometry(11);
    const T = taperLength(g, 10);
    expect(T).toBeCloseTo(3.5, 12);
    expect(0.55 * T).toBeCloseTo(1.925, 12);
    expect(taperLength(g, 1000)).toBeCloseTo(16 * Math.sqrt(1.1), 12);
    expect(taperLength(pencilGeometry(0.2), 2)).toBe(1.5);
  });

  test('the live cache holds back the taper plus 40 px, and nothing while the stroke is short', () => {
    const g = pencilGeometry(11);
    expect(liveCacheLimit(g, 40)).toBe(0);
    expect(liveCacheLimit(g, 400)).toBeCloseTo(400 - 16 * Math.sqrt(1.1) - 40, 10);
  });

  const line = (n: number, step = 3, p = 0.5): Point[] => Array.from({ length: n }, (_, i) => [100 + i * step, 200 + Math.sin(i / 5) * 10, p]);

  test('the same stroke lays the same dabs; another seed lays others', () => {
    const pts = line(60);
    const stroke = prepareStroke(pts, 11, 0.18);
    const g = pencilGeometry(11);
    const run = (seed: number) => {
      const out: Dab[] = [];
      layDabs(stroke, g, seed, 0, 0, stroke.length + 1, (d) => out.push(d));
      return out;
    };
    const seed = strokeSeed(pts[0][0], pts[0][1]);
    expect(run(seed)).toEqual(run(seed));
    expect(run(seed).length).toBeGreaterThan(100);
    expect(run(seed + 1)).not.toEqual(run(seed));
  });

  test('a piece with an offset continues the step numbers of its parent and gets no start taper', () => {
    const g = pencilGeometry(11);
    const piece = prepareStroke(line(30), 11, 0.18);
    const steps = (offset: number) => {
      const out: Dab[] = [];
      layDabs(piece, g, 42, offset, offset, piece.length + offset + 1, (d) => out.push(d));
      return out;
    };
    const offset = 120.3;
    const dabs = steps(offset);
    expect(dabs[0].step).toBe(Math.ceil(offset / g.step));
    // Without the start ramp the first steps are as strong as the middle ones.
    const strongest = (list: Dab[], step: number) => Math.max(0, ...list.filter((d) => d.step === step).map((d) => d.alpha));
    const first = dabs[0].step;
    expect(strongest(dabs, first)).toBeGreaterThan(0.5 * strongest(dabs, first + 40));
    const fresh = steps(0);
    expect(strongest(fresh, 0)).toBeLessThan(0.3 * strongest(fresh, 40));
  });
});

describe('speed pressure', () => {
  test('slow strokes weigh more than fast ones, within 0.45..1.15', () => {
    const slow = speedPressure([0, 1, 2, 3, 4, 5, 6, 7], [0, 0, 0, 0, 0, 0, 0, 0], 11);
    const fast = speedPressure([0, 30, 60, 90, 120, 150, 180, 210], [0, 0, 0, 0, 0, 0, 0, 0], 11);
    expect(slow[4]).toBeGreaterThan(fast[4]);
    for (const v of [...slow, ...fast]) {
      expect(v).toBeGreaterThanOrEqual(0.45);
      expect(v).toBeLessThanOrEqual(1.15);
    }
    expect(speedPressure([0, 5], [0, 0], 11)).toEqual([1, 1]);
  });
});

describe('ink', () => {
  test('a stroke shorter than the resampling distance draws nothing; a longer one is a closed outline', () => {
    const w = 9;
    const spacing = inkSpacing(w);
    const short = prepareStroke([[10, 10, 0.5], [10 + spacing * 0.8, 10, 0.5]], w, 0.18);
    expect(inkOutline(short, w)).toEqual([]);
    const long = prepareStroke(Array.from({ length: 20 }, (_, i): Point => [10 + i * 4, 10, 0.5]), w, 0.18);
    const outline = inkOutline(long, w);
    expect(outline.length).toBeGreaterThan(20);
    for (const v of outline) expect(Number.isFinite(v)).toBe(true);
  });

  test('speckles every width ÷ 1.5 with opacity between 0.2 and 0.6 of the drawing opacity', () => {
    const long = prepareStroke(Array.from({ length: 31 }, (_, i): Point => [10 + i * 3, 10, 0.5]), 9, 0.18);
    const dots = inkSpeckles(long, 9, 1);
    expect(dots.length).toBe(Math.floor(long.length / 6) + 1);
    for (const d of dots) {
      expect(d.alpha).toBeGreaterThanOrEqual(0.2 * 0.9999);
      expect(d.alpha).toBeLessThanOrEqual(0.6);
    }
    expect(inkSpeckles(long, 9, 1)).toEqual(dots);
  });
});

describe('stylus calibration', () => {
  const ramp = (n: number, top: number) => Array.from({ length: n }, (_, i) => (top * (i + 1)) / n);
  test.each([
    ['fewer than 8 points', 0.3, ramp(7, 0.8), 0.3],
    ['constant pressure (a mouse)', 0.3, new Array(20).fill(0.5), 0.3],
    ['too light to measure', 0.3, ramp(20, 0.02), 0.3],
    ['a first stroke takes its p90', 0, [0.1, 0.2, 0.3, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4], 0.4],
    ['later strokes blend 3:1', 0.2, [0.1, 0.2, 0.3, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4], 0.2 * 0.75 + 0.4 * 0.25],
  ])('%s', (_name, old, pressures, expected) => {
    expect(nextCalibration(old, pressures)).toBeCloseTo(expected, 12);
  });

  test('the running median ignores a single spike', () => {
    expect(runningMedian([0.3, 0.3, 0.9, 0.3, 0.3])).toEqual([0.3, 0.3, 0.3, 0.3, 0.3]);
  });

  test.each([
    [0, 0.18],
    [0.4, 0.6],
    [0.03, 0.08],
    [0.8, 0.9],
  ])('calibration %s gives the full-pressure reference %s', (cal, ref) => {
    expect(referenceFor(cal)).toBeCloseTo(ref, 12);
  });

  describe('stored', () => {
    const store = new Map<string, string>();
    afterEach(() => {
      store.clear();
      vi.unstubAllGlobals();
    });
    const stub = () =>
      vi.stubGlobal('localStorage', { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) });

    test('is written only when it moves by 0.002 or more, and unreadable values count as none', () => {
      stub();
      store.set(calibrationKey, 'garbage');
      expect(fullPressureReference()).toBeCloseTo(0.18, 12);
      const stroke = (p: number): Point[] => Array.from({ length: 10 }, (_, i) => [i, 0, i === 0 ? p / 2 : p]);
      updateCalibration(stroke(0.4));
      expect(Number(store.get(calibrationKey))).toBeCloseTo(0.4, 12);
      expect(fullPressureReference()).toBeCloseTo(0.6, 12);
      updateCalibration(stroke(0.404)); // moves it by 0.001
      expect(Number(store.get(calibrationKey))).toBeCloseTo(0.4, 12);
      updateCalibration(stroke(0.44)); // moves it by 0.01
      expect(Number(store.get(calibrationKey))).toBeCloseTo(0.41, 12);
    });
  });
});

describe('pen and marker outlines', () => {
  const line = (pressure: (i: number) => number): Point[] => Array.from({ length: 20 }, (_, i) => [100 + i * 5, 50 + 8 * Math.sin(i / 3), pressure(i)]);
  const mouse = line(() => 0.5);
  const stylus = line((i) => 0.2 + 0.03 * i);

  test.each([
    ['pen, mouse', 'pen', mouse, false, 0.55, true],
    ['pen, stylus', 'pen', stylus, false, 0.55, false],
    ['marker, mouse', 'marker', mouse, false, 0, true],
    ['marker, stylus', 'marker', stylus, false, 0, false],
    ['pen preview', 'pen', mouse, true, 0.55, false],
    ['marker preview', 'marker', stylus, true, 0, false],
  ] as const)('%s: the library outline with exactly the chosen options', async (_, tool, pts, preview, thinning, simulatePressure) => {
    const { getStroke } = await import('perfect-freehand');
    const { strokeOutline, outlineOptions } = await import('./index');
    const options = outlineOptions(tool, 14, pts, preview);
    expect(options).toEqual({ size: 14, thinning, smoothing: 0.5, streamline: 0.3, simulatePressure });
    // Nothing else is passed: the result is the library's with these options and its defaults.
    expect(strokeOutline(pts, options)).toEqual(getStroke(pts as number[][], { size: 14, thinning, smoothing: 0.5, streamline: 0.3, simulatePressure }));
    expect(strokeOutline(pts, options)).toEqual(strokeOutline(pts.map((p) => [...p]), outlineOptions(tool, 14, pts, preview)));
  });

  test('stylus pressure shapes the pen but not the marker, whose width is fixed', async () => {
    const { strokeOutline, outlineOptions } = await import('./index');
    const outline = (tool: 'pen' | 'marker', pts: Point[]) => strokeOutline(pts, outlineOptions(tool, 14, pts));
    expect(outline('pen', stylus)).not.toEqual(outline('pen', line((i) => 0.8 - 0.03 * i)));
    expect(outline('marker', stylus)).toEqual(outline('marker', line((i) => 0.8 - 0.03 * i)));
    expect(outline('marker', stylus)).toEqual(outline('marker', mouse));
  });

  test('a single point still gives a closed dot', async () => {
    const { strokeOutline, outlineOptions } = await import('./index');
    const dot = strokeOutline([[40, 40, 0.5]], outlineOptions('pen', 10, [[40, 40, 0.5]]));
    expect(dot.length).toBeGreaterThan(8);
    for (const [x, y] of dot) expect(Math.hypot(x - 40, y - 40)).toBeLessThan(10);
    expect(strokeOutline([], outlineOptions('pen', 10, []))).toEqual([]);
  });
});

describe('round caps', () => {
  test('pen and ink outlines reach past both ends of a straight stroke', async () => {
    const { strokeOutline, outlineOptions } = await import('./index');
    const pts: Point[] = Array.from({ length: 20 }, (_, i) => [100 + i * 5, 50, 0.5]);
    const pen = strokeOutline(pts, outlineOptions('pen', 10, pts));
    const penXs = pen.map(([x]) => x);
    expect(Math.min(...penXs)).toBeLessThan(100 - 1);
    expect(Math.max(...penXs)).toBeGreaterThan(195 + 1);
    const ink = inkOutline(prepareStroke(pts, 20, 0.18), 20);
    const inkXs = ink.filter((_, i) => i % 2 === 0);
    expect(Math.min(...inkXs)).toBeLessThan(100);
    expect(Math.max(...inkXs)).toBeGreaterThan(195);
  });
});
