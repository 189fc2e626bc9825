// Pen and marker strokes are smooth filled outlines computed by perfect-freehand.
// Only the options below are chosen here; everything else stays at the
// library's defaults, so a stroke looks the same as long as the library does.
import { getStroke } from 'perfect-freehand';
import type { Point } from './prepare';

export interface OutlineOptions {
  size: number;
  thinning: number;
  smoothing: number;
  streamline: number;
  simulatePressure: boolean;
}

export const penBase = { pen: 7, marker: 24, pencil: 11, ink: 9 } as const;

/** The outline options of a pen or marker stroke. A mouse records the same
 *  pressure for every point, so the drawing speed stands in for it; the brush
 *  menu's preview always shows its recorded pressures. */
export function outlineOptions(tool: 'pen' | 'marker', size: number, points: readonly Point[], preview = false): OutlineOptions {
  const first = points[0]?.[2];
  const constant = points.every((p) => p[2] === first);
  return { size, thinning: tool === 'pen' ? 0.55 : 0, smoothing: 0.5, streamline: 0.3, simulatePressure: preview ? false : constant };
}

/** Closed outline polygon of a stroke as [x, y] pairs. */
export function strokeOutline(points: readonly Point[], options: OutlineOptions): [number, number][] {
  if (points.length === 0) return [];
  return getStroke(points as number[][], options) as [number, number][];
}
