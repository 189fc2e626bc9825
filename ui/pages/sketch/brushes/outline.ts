// Pen and marker strokes are smooth filled outlines. This module is the one
// place that turns points into such an outline, with the option names of the
// perfect-freehand library (size, thinning, smoothing, streamline,
// simulatePressure), so the library can take its place behind `strokeOutline`
// without touching callers.
import type { Point } from './prepare';

export interface OutlineOptions {
  size: number;
  thinning: number;
  smoothing: number;
  streamline: number;
  simulatePressure: boolean;
}

export const penBase = { pen: 7, marker: 24, pencil: 11, ink: 9 } as const;

/** The outline options of a pen or marker stroke. */
export function outlineOptions(tool: 'pen' | 'marker', size: number, points: readonly Point[], preview = false): OutlineOptions {
  const first = points[0]?.[2];
  const constant = points.every((p) => p[2] === first);
  return { size, thinning: tool === 'pen' ? 0.55 : 0, smoothing: 0.5, streamline: 0.3, simulatePressure: preview ? false : constant };
}

const RATE = 0.275;

/** Closed outline polygon of a stroke as [x, y] pairs. */
export function strokeOutline(points: readonly Point[], options: OutlineOptions): [number, number][] {
  if (points.length === 0) return [];
  const { size, thinning, smoothing, streamline, simulatePressure } = options;
  // Streamline: each point moves only part of the way towards the pointer,
  // which calms the jitter of a hand-held stylus.
  const t = 0.15 + (1 - streamline) * 0.85;
  const xs = [points[0][0]];
  const ys = [points[0][1]];
  for (let i = 1; i < points.length; i++) {
    const px = xs[xs.length - 1];
    const py = ys[ys.length - 1];
    const last = i === points.length - 1;
    const x = last ? points[i][0] : px + (points[i][0] - px) * t;
    const y = last ? points[i][1] : py + (points[i][1] - py) * t;
    if (Math.hypot(x - px, y - py) < 0.01 && !last) continue;
    xs.push(x);
    ys.push(y);
  }
  const n = xs.length;
  const pressures: number[] = [];
  let prev = 0.25;
  for (let i = 0; i < n; i++) {
    let p: number;
    if (simulatePressure) {
      const dist = i === 0 ? 0 : Math.hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
      const sp = Math.min(1, dist / size);
      const rp = Math.min(1, 1 - sp);
      p = i === 0 ? 0.5 : Math.min(1, prev + (rp - prev) * (sp * RATE));
    } else {
      const src = points[Math.min(points.length - 1, Math.round((i / Math.max(1, n - 1)) * (points.length - 1)))];
      p = src[2] ?? 0.5;
    }
    prev = p;
    pressures.push(p);
  }
  const radii = pressures.map((p) => Math.max(0.5, size * (0.5 - thinning * (0.5 - p))));
  // Smoothing spreads each radius and direction over its neighbours.
  const keep = 1 - smoothing * 0.5;
  for (let i = 1; i < n; i++) radii[i] = radii[i - 1] + (radii[i] - radii[i - 1]) * keep;
  if (n === 1) {
    const out: [number, number][] = [];
    for (let k = 0; k < 16; k++) out.push([xs[0] + Math.cos((k * Math.PI) / 8) * radii[0], ys[0] + Math.sin((k * Math.PI) / 8) * radii[0]]);
    return out;
  }
  const left: [number, number][] = [];
  const right: [number, number][] = [];
  const normals: [number, number][] = [];
  let nx0 = 0;
  let ny0 = 0;
  for (let i = 0; i < n; i++) {
    const a = Math.max(0, i - 1);
    const b = Math.min(n - 1, i + 1);
    let dx = xs[b] - xs[a];
    let dy = ys[b] - ys[a];
    const len = Math.hypot(dx, dy) || 1;
    dx /= len;
    dy /= len;
    let nx = -dy;
    let ny = dx;
    if (i > 0) {
      nx = nx0 + (nx - nx0) * keep;
      ny = ny0 + (ny - ny0) * keep;
      const nl = Math.hypot(nx, ny) || 1;
      nx /= nl;
      ny /= nl;
    }
    nx0 = nx;
    ny0 = ny;
    normals.push([nx, ny]);
    left.push([xs[i] + nx * radii[i], ys[i] + ny * radii[i]]);
    right.push([xs[i] - nx * radii[i], ys[i] - ny * radii[i]]);
  }
  const out = left.slice();
  // Each cap turns from the edge just drawn to the other one, around the
  // outside of its end: from the left side at the end, from the right at the start.
  const cap = (i: number) => {
    const base = Math.atan2(normals[i][1], normals[i][0]) + (i === 0 ? Math.PI : 0);
    for (let k = 1; k < 12; k++) {
      const angle = base - (k * Math.PI) / 12;
      out.push([xs[i] + Math.cos(angle) * radii[i], ys[i] + Math.sin(angle) * radii[i]]);
    }
  };
  cap(n - 1);
  for (let i = n - 1; i >= 0; i--) out.push(right[i]);
  cap(0);
  return out;
}
