// Styluses differ in how hard "full" pressure is; the calibration follows the
// user's own hand so a normal stroke reaches full darkness. Each pencil or ink
// stroke records the reference it was drawn with, so later changes never alter
// finished strokes.

export const calibrationKey = 'nuvPenCal';

/** Median over a window of 5 samples (2 each side, fewer at the ends). */
export function runningMedian(values: readonly number[]): number[] {
  const out: number[] = [];
  for (let i = 0; i < values.length; i++) {
    const window = values.slice(Math.max(0, i - 2), Math.min(values.length, i + 3)).sort((a, b) => a - b);
    out.push(window[window.length >> 1]);
  }
  return out;
}

const allEqual = (values: readonly number[]) => values.every((v) => v === values[0]);

/** The calibration after a finished stroke with these pressures; the old value
 *  when the stroke says nothing about the hand (too short, no real pressure,
 *  or too light to measure). */
export function nextCalibration(old: number, pressures: readonly number[]): number {
  if (pressures.length < 8 || allEqual(pressures)) return old;
  const sorted = runningMedian(pressures).sort((a, b) => a - b);
  const p90 = sorted[Math.floor(sorted.length * 0.9)];
  if (!(p90 > 0.02)) return old;
  return old > 0 ? old * 0.75 + p90 * 0.25 : p90;
}

/** Whether a new calibration is worth storing. */
export function calibrationChanged(old: number, next: number): boolean {
  return Math.abs(next - old) >= 0.002;
}

/** The pressure that counts as full for a given calibration. */
export function referenceFor(calibration: number): number {
  const base = calibration > 0.02 ? calibration : 0.12;
  return Math.min(0.9, Math.max(0.08, base * 1.5));
}

/** The stored calibration; 0 when absent or unreadable. */
export function penCalibration(): number {
  let raw: string | null = null;
  try {
    raw = globalThis.localStorage?.getItem(calibrationKey) ?? null;
  } catch {
    return 0;
  }
  const value = raw === null ? NaN : Number(raw);
  return Number.isFinite(value) && value > 0 ? value : 0;
}

/** The full-pressure reference for strokes begun now. */
export function fullPressureReference(): number {
  return referenceFor(penCalibration());
}

/** Learns from a finished stroke's points ([x, y, pressure]). */
export function updateCalibration(points: readonly (readonly number[])[]): void {
  const old = penCalibration();
  const next = nextCalibration(old, points.map((p) => p[2]));
  if (!calibrationChanged(old, next)) return;
  try {
    globalThis.localStorage?.setItem(calibrationKey, String(next));
  } catch {
    // Storage full or refused: the stroke is drawn all the same.
  }
}
