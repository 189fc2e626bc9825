// The ink as pure geometry: a tapered outline with a slightly uneven width,
// then a trail of small speckles along the line.
import { hash3 } from './hash';
import type { PreparedStroke } from './prepare';

export const inkRecipe = [
  { kind: 'fill', widthFactor: 1.1, opacity: 1, taper: true, edgeGrain: 0.35, seed: 0 },
  { kind: 'stamp', widthFactor: 1, opacity: 1, seed: 8, perWidth: 1.5, speckles: 1, speckleRadius: 0.12, spread: 0.9, speckleAlpha: [0.2, 0.6] },
] as const;

/** The hash input that tells the passes apart. */
export const passSeedValue = (passSeed: number, passIndex: number) => passSeed * 1000 + passIndex * 97;

/** Distance between kept points of the fill pass for a stroke width. */
export const inkSpacing = (width: number) => Math.max(2, 0.35 * Math.max(0.3, 1.1 * width));

interface Resampled {
  x: number;
  y: number;
  dist: number;
  f: number;
}

/** Points of the line at least the fill spacing apart. The last point always
 *  ends the list: it takes the place of a kept point closer than the spacing,
 *  so a stroke shorter than that has one point and draws nothing. */
function resample(stroke: PreparedStroke, spacing: number): Resampled[] {
  const out: Resampled[] = [];
  const n = stroke.xs.length;
  let dist = 0;
  for (let k = 0; k < n; k++) {
    if (k > 0) dist += Math.hypot(stroke.xs[k] - stroke.xs[k - 1], stroke.ys[k] - stroke.ys[k - 1]);
    const p = { x: stroke.xs[k], y: stroke.ys[k], dist, f: stroke.f[k] };
    const last = out[out.length - 1];
    const far = !last || Math.hypot(p.x - last.x, p.y - last.y) >= spacing;
    if (k === n - 1 && !far) out[out.length - 1] = p;
    else if (far) out.push(p);
  }
  return out;
}

/** Closed outline of the fill pass as x, y pairs; empty when nothing draws. */
export function inkOutline(stroke: PreparedStroke, width: number): number[] {
  const pass = inkRecipe[0];
  const c = Math.max(0.3, pass.widthFactor * width);
  const pts = resample(stroke, inkSpacing(width));
  if (pts.length < 2) return [];
  const s = stroke.length;
  const tl = Math.min(4 * width, 0.45 * s);
  const seedValue = passSeedValue(pass.seed, 0);
  const left: number[] = [];
  const right: number[] = [];
  const normals: [number, number][] = [];
  const halves: number[] = [];
  for (let i = 0; i < pts.length; i++) {
    const p = pts[i];
    const a = pts[Math.max(0, i - 1)];
    const b = pts[Math.min(pts.length - 1, i + 1)];
    const len = Math.hypot(b.x - a.x, b.y - a.y) || 1;
    const nx = -(b.y - a.y) / len;
    const ny = (b.x - a.x) / len;
    const taper = tl > 0 ? Math.min(1, Math.min(p.dist, s - p.dist) / tl) : 1;
    const factor = p.f * (0.15 + 0.85 * taper) * (1 - pass.edgeGrain / 2 + pass.edgeGrain * hash3(7, i, seedValue));
    const hw = Math.max(0.15, (c * factor) / 2);
    normals.push([nx, ny]);
    halves.push(hw);
    left.push(p.x + nx * hw, p.y + ny * hw);
    right.push(p.x - nx * hw, p.y - ny * hw);
  }
  const out = left.slice();
  // Each cap turns from the edge just drawn to the other one, around the
  // outside of its end: from the left side at the end, from the right at the start.
  const cap = (i: number, steps: number) => {
    const [nx, ny] = normals[i];
    const base = Math.atan2(ny, nx) + (i === 0 ? Math.PI : 0);
    const p = pts[i];
    for (let k = 1; k <= steps; k++) {
      const angle = base - (k * Math.PI) / 8;
      out.push(p.x + Math.cos(angle) * halves[i], p.y + Math.sin(angle) * halves[i]);
    }
  };
  cap(pts.length - 1, 8);
  for (let i = pts.length - 1; i >= 0; i--) out.push(right[2 * i], right[2 * i + 1]);
  cap(0, 7);
  return out;
}

export interface Speckle {
  x: number;
  y: number;
  radius: number;
  alpha: number;
}

/** The stamp pass: one speckle every width ÷ 1.5 along the line. */
export function inkSpeckles(stroke: PreparedStroke, width: number, opacity: number): Speckle[] {
  const pass = inkRecipe[1];
  const c = Math.max(0.3, pass.widthFactor * width);
  const every = c / pass.perWidth;
  const m = Math.max(1, c);
  const seedValue = passSeedValue(pass.seed, 1);
  const out: Speckle[] = [];
  const { xs, ys, f } = stroke;
  let start = 0;
  let j = 0;
  for (let s = 0; s + 1 < xs.length; s++) {
    const len = Math.hypot(xs[s + 1] - xs[s], ys[s + 1] - ys[s]);
    const end = start + len;
    const last = s + 2 === xs.length;
    while (len > 0 && (j * every < end || (last && j * every <= end))) {
      const t = (j * every - start) / len;
      const fk = f[s] + (f[s + 1] - f[s]) * t;
      const r = (n: number) => hash3(n, 31 * j, seedValue);
      const spread = (r(1) + r(6) - 1) * pass.spread * m * fk;
      const angle = 6.2832 * r(10);
      out.push({
        x: xs[s] + (xs[s + 1] - xs[s]) * t + Math.cos(angle) * spread,
        y: ys[s] + (ys[s + 1] - ys[s]) * t + Math.sin(angle) * spread,
        radius: Math.max(0.25, pass.speckleRadius * m * (0.6 + 0.8 * r(6)) * fk),
        alpha: opacity * (pass.speckleAlpha[0] + (pass.speckleAlpha[1] - pass.speckleAlpha[0]) * r(4)) * Math.min(1, fk + 0.25),
      });
      j++;
    }
    start = end;
  }
  return out;
}
