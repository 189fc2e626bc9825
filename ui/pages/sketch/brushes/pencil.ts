// The pencil as pure geometry: which soft dabs land where, and how strongly.
// Drawing them onto surfaces is pencil-render.ts. Dab placement is keyed by
// the step number along the stroke (counted from the parent's start when the
// stroke is a piece left by the eraser) and the stroke seed, so pieces keep
// the grain of the stroke they came from.
import { hash2, valueNoise } from './hash';
import type { PreparedStroke } from './prepare';
import { toneCurve } from './tone';

export const pencilBrush = { dot: 0.085, fuzz: 0.3, dens: 0.45, grain: 0.92, dabA: 0.8, strokeA: 0.96, tooth: 0.85, tip: 1.6 } as const;

export const pencilTuning = {
  tooth: 0.8, gscale: 0.35, ts: 8 / 7, goo: 0.92, scExp: 0.55, scatter: 1, grain: 1, op: 1.2, hard: 1, gain: 1.5, tip: 1,
  w: 10, opa: 1, spread: 1, dens: 1, dotL: 1, glin: 1, tipL: 1, scExpL: 1,
} as const;

/** Paper tooth strength. */
export const paperTooth = pencilBrush.tooth * pencilTuning.tooth;
/** Paper grain scale. */
export const grainScale = Math.max(0.6, pencilTuning.ts * 7 * pencilTuning.gscale);

export interface PencilGeometry {
  width: number;
  /** Sideways scatter. */
  scatter: number;
  /** Dab radius. */
  radius: number;
  /** Distance between steps. */
  step: number;
  /** Dabs per step. */
  perStep: number;
  /** Size compensation of the dab opacity. */
  compensation: number;
  /** Taper length before clamping to the stroke's length. */
  taperUnclamped: number;
}

export function pencilGeometry(width: number): PencilGeometry {
  const c = pencilTuning.w;
  const w = Math.max(1, width);
  const radius = Math.max(0.32, pencilBrush.dot * c * (w / c) ** 0.35);
  return {
    width,
    scatter: pencilBrush.fuzz * c * (w / c) ** pencilTuning.scExp,
    radius,
    step: Math.max(0.42, 0.9 * radius),
    perStep: Math.min(46, Math.max(1, Math.round((pencilBrush.dens * width) / radius))),
    compensation: (c / w) ** 0.22,
    taperUnclamped: pencilBrush.tip * c * (w / c) ** 0.5,
  };
}

/** End taper length of a stroke of total length `length` (including its offset). */
export function taperLength(geometry: PencilGeometry, length: number): number {
  return Math.max(1.5, Math.min(0.35 * length, geometry.taperUnclamped));
}

/** Distance up to which a live stroke's dabs are final and may be cached. */
export function liveCacheLimit(geometry: PencilGeometry, length: number): number {
  if (0.35 * length < geometry.taperUnclamped) return 0;
  return Math.max(0, length - taperLength(geometry, length) - 40);
}

/** Paper grain at a board position, about 0..1. */
export function paperGrain(x: number, y: number, scale = grainScale): number {
  const s7 = 7 * scale;
  const wx = valueNoise(x / s7 + 3.1, y / s7 + 8.7) - 0.5;
  const wy = valueNoise(x / s7 + 19.3, y / s7 + 5.2) - 0.5;
  const X = x + 2.6 * scale * wx;
  const Y = y + 2.6 * scale * wy;
  const rotated = (sc: number, angle: number, ox: number, oy: number) => {
    const c = Math.cos(angle);
    const s = Math.sin(angle);
    return valueNoise((X * c - Y * s) / sc + ox, (X * s + Y * c) / sc + oy);
  };
  return 0.5 * rotated(scale, 0.37, 4.3, 9.1) + 0.32 * rotated(0.44 * scale, 1.71, 31.7, 11.3) + 0.18 * rotated(0.19 * scale, 2.62, 57.2, 23.9);
}

/** Alpha of the grain mask for a grain value and paper tooth. */
export function grainAlpha(grain: number, tooth = paperTooth): number {
  if (grain < 0.3 * tooth) return 0;
  return Math.min(1, Math.max(0, 1 - tooth + tooth * Math.min(1, 0.28 + 1.3 * grain)));
}

/** Key of the grain mask: rebuilt only when tooth or scale change. */
export function grainKey(tooth = paperTooth, scale = grainScale): string {
  return `${tooth.toFixed(2)}|${scale.toFixed(2)}`;
}

/** The 40 × 40 dab image as alpha values (its colour is white). */
export function dabAlphas(): Uint8ClampedArray {
  const size = 40;
  const out = new Uint8ClampedArray(size * size);
  const edge = Math.exp(-2.6);
  for (let r = 0; r < size; r++) {
    for (let c = 0; c < size; c++) {
      const dx = (c - 20 + 0.5) / 20;
      const dy = (r - 20 + 0.5) / 20;
      const d = Math.sqrt(dx * dx + dy * dy);
      let a = d >= 1 ? 0 : Math.exp(-2.6 * d * d) - edge;
      a *= 0.55 + 0.6 * (0.62 * valueNoise(c / 3.4, r / 3.4) + 0.38 * valueNoise((2.3 * c) / 3.4 + 5.1, (2.3 * r) / 3.4 + 9.7));
      out[r * size + c] = Math.round(Math.min(1, Math.max(0, a)) * 255);
    }
  }
  return out;
}

/** Per-dab random number for step j, dab k and channel ch. */
export function dabRandom(seed: number, j: number, k: number, ch: number): number {
  return hash2(1543 * j + 97 * k + 7919 * ch, (seed + 131 * ch) | 0);
}

export interface Dab {
  x: number;
  y: number;
  /** Radius: the dab image is drawn as a square of twice this side. */
  radius: number;
  alpha: number;
  /** Step number, for tests and for continuing pieces. */
  step: number;
}

const smoothstep = (x: number) => x * x * (3 - 2 * x);

/** Lays the dabs whose distance along the stroke (counted from the parent's
 *  start) lies in [from, to). `offset` is where this stroke starts on its
 *  parent; `length` is the whole length including that offset. */
export function layDabs(
  stroke: PreparedStroke,
  geometry: PencilGeometry,
  seed: number,
  offset: number,
  from: number,
  to: number,
  emit: (dab: Dab) => void,
): void {
  const { xs, ys, f, u } = stroke;
  const L = stroke.length + offset;
  const T = taperLength(geometry, L);
  const { step: g, perStep: m, scatter: d, radius: h, compensation: q, width: w } = geometry;
  let start = offset;
  for (let s = 0; s + 1 < xs.length; s++) {
    const sx = xs[s + 1] - xs[s];
    const sy = ys[s + 1] - ys[s];
    const len = Math.hypot(sx, sy);
    const end = start + len;
    if (len > 0 && end > from && start < to) {
      const dx = sx / len;
      const dy = sy / len;
      const last = s + 2 === xs.length;
      let j = Math.ceil(Math.max(start, from) / g);
      for (; ; j++) {
        const dist = j * g;
        if (dist >= to || dist > end || (dist === end && !last)) break;
        const t = (dist - start) / len;
        const fk = f[s] + (f[s + 1] - f[s]) * t;
        const uk = u[s] + (u[s + 1] - u[s]) * t;
        const px = xs[s] + sx * t;
        const py = ys[s] + sy * t;
        const ramp = Math.min(Math.min(1, dist / (0.55 * T)), Math.min(1, (L - dist) / T));
        const e = smoothstep(Math.max(0, ramp));
        const hw = (w / 2) * fk ** 0.9 * (0.16 + 0.84 * e);
        const tone = toneCurve(uk);
        for (let k = 0; k < m; k++) {
          const r0 = dabRandom(seed, j, k, 0);
          if (r0 >= 0.92 * Math.max(0.4, fk)) continue;
          const r1 = dabRandom(seed, j, k, 1);
          const r2 = dabRandom(seed, j, k, 2);
          const r3 = dabRandom(seed, j, k, 3);
          const r4 = dabRandom(seed, j, k, 4);
          const r5 = dabRandom(seed, j, k, 5);
          const o = hw * Math.min(1.25, Math.max(-1.25, (r1 + r4 - 1) * 1.5)) + d * (r2 + r3 - 1);
          const a = (r5 - 0.5) * g * 1.6;
          const z = Math.max(0, 1 - (Math.abs(o) / (hw + d + 0.001)) ** 3);
          if (z === 0) continue;
          const alpha = Math.min(1, pencilBrush.dabA * q * z * tone * (0.18 + 0.82 * e) * (0.7 + 0.5 * r0));
          emit({ x: px - o * dy + a * dx, y: py + o * dx + a * dy, radius: h * (0.75 + 0.5 * r1), alpha, step: j });
        }
      }
    }
    start = end;
  }
}
