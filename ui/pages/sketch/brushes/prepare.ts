// Shared first stage of the pencil and the ink: thinned and smoothed points,
// with a width factor and a normalised pressure per point. Without a stylus
// the drawing speed stands in for pressure: fast strokes come out lighter.
import { runningMedian } from './calibration';

export type Point = readonly number[];

export interface PreparedStroke {
  /** Smoothed positions, x and y interleaved. */
  xs: number[];
  ys: number[];
  /** Width factor per point. */
  f: number[];
  /** Normalised pressure per point, 0..1. */
  u: number[];
  /** Length of the smoothed polyline. */
  length: number;
}

const clamp = (v: number, lo: number, hi: number) => (v < lo ? lo : v > hi ? hi : v);

/** Drops points closer than 0.35 px to the last kept one; the last stays. */
export function thinPoints(points: readonly Point[]): Point[] {
  const out: Point[] = [];
  for (let i = 0; i < points.length; i++) {
    const p = points[i];
    const last = out[out.length - 1];
    if (!last || i === points.length - 1 || Math.hypot(p[0] - last[0], p[1] - last[1]) >= 0.35) out.push(p);
  }
  return out;
}

/** Speed value per point, 0.45 (fast) to 1.15 (slow). */
export function speedPressure(xs: readonly number[], ys: readonly number[], width: number): number[] {
  const n = xs.length;
  if (n < 3) return new Array<number>(n).fill(1);
  const raw = [0.35];
  let value = 0.35;
  for (let k = 1; k < n; k++) {
    const s = Math.hypot(xs[k] - xs[k - 1], ys[k] - ys[k - 1]);
    const i = Math.min(1, s / (1.6 * width));
    value = Math.min(1, value + (Math.min(1, 1 - i) - value) * 0.275 * i);
    raw.push(value);
  }
  for (let k = n - 2; k >= 0; k--) raw[k] = raw[k + 1] * 0.3 + raw[k] * 0.7;
  return raw.map((v) => 0.45 + 0.7 * clamp(v, 0, 1));
}

/** `reference` is the full-pressure reference to normalise real pressure by. */
export function prepareStroke(points: readonly Point[], width: number, reference: number): PreparedStroke {
  const thinned = thinPoints(points);
  const n = thinned.length;
  const xs = thinned.map((p) => p[0]);
  const ys = thinned.map((p) => p[1]);
  if (n >= 3) {
    for (let k = 1; k < n - 1; k++) {
      xs[k] = xs[k - 1] + (xs[k] - xs[k - 1]) * 0.55;
      ys[k] = ys[k - 1] + (ys[k] - ys[k - 1]) * 0.55;
    }
  }
  const speed = speedPressure(xs, ys, width);
  const pressures = thinned.map((p) => p[2] ?? 0.5);
  const real = pressures.some((p) => p !== pressures[0]);
  const filtered = real ? runningMedian(pressures) : pressures;
  const f: number[] = [];
  const u: number[] = [];
  for (let k = 0; k < n; k++) {
    const sp = clamp((speed[k] - 0.45) / 0.7, 0, 1);
    if (real) {
      const p = filtered[n > 1 ? Math.round((k / (n - 1)) * (n - 1)) : 0];
      const uk = clamp((p - 0.01) / Math.max(0.05, reference - 0.01), 0.06, 1);
      u.push(uk);
      f.push((0.2 + 1.15 * uk) * (0.75 + 0.25 * sp));
    } else {
      u.push(clamp(0.62 + (sp - 0.62) * 0.8, 0, 1));
      f.push(1 + (speed[k] - 1) * 0.8);
    }
  }
  let length = 0;
  for (let k = 1; k < n; k++) length += Math.hypot(xs[k] - xs[k - 1], ys[k] - ys[k - 1]);
  return { xs, ys, f, u, length };
}
