// The sketch record and every edit of it, as pure functions. A stored sketch
// is shared by reference with undo snapshots and duplicated cuts, so nothing
// here changes a list or stroke in place: every edit builds new ones.
import { strokeSeed } from './brushes';

export type Tool = 'pen' | 'marker' | 'pencil' | 'ink';
export const tools: readonly Tool[] = ['pen', 'marker', 'pencil', 'ink'];
export const defaultColor = '#141311';

export interface Stroke {
  readonly tool: Tool;
  readonly pts: readonly (readonly number[])[];
  readonly size?: number;
  readonly color?: string;
  readonly v?: 1;
  readonly cal?: number;
  readonly seed?: number;
  readonly off?: number;
}

export interface ExtraLayer {
  readonly name: string;
  readonly strokes: readonly Stroke[];
  readonly hidden?: true;
}

export interface Sketch {
  readonly scene: readonly Stroke[];
  readonly figure: readonly Stroke[];
  readonly extra?: readonly ExtraLayer[];
  readonly underlay?: string;
  readonly [key: string]: unknown;
}

/** "scene", "figure" or an index into `extra`. */
export type LayerId = 'scene' | 'figure' | number;

export const maxExtraLayers = 4;

export const isValidColor = (value: unknown): value is string => typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value);
export const isTextured = (tool: Tool) => tool === 'pencil' || tool === 'ink';

/** A stored sketch as the editor reads it; anything unreadable is left out. */
export function readSketch(value: unknown): Sketch {
  const record = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  const list = (v: unknown) => (Array.isArray(v) ? (v as Stroke[]) : []);
  const out: Record<string, unknown> = { ...record, scene: list(record.scene), figure: list(record.figure) };
  if (!Array.isArray(record.extra) || record.extra.length === 0) delete out.extra;
  return out as Sketch;
}

export function emptySketch(): Sketch {
  return { scene: [], figure: [] };
}

/** The new stroke record: optional keys only when they differ from their defaults. */
export function makeStroke(tool: Tool, pts: readonly (readonly number[])[], size: number, color: string, reference: number): Stroke {
  const stroke: { -readonly [K in keyof Stroke]: Stroke[K] } = { tool, pts };
  if (size !== 1) stroke.size = size;
  if (color.toLowerCase() !== defaultColor) stroke.color = color;
  if (isTextured(tool)) {
    stroke.v = 1;
    stroke.cal = Math.round(reference * 10000) / 10000;
  }
  return stroke;
}

export function layerStrokes(sketch: Sketch, layer: LayerId): readonly Stroke[] {
  if (layer === 'scene') return sketch.scene;
  if (layer === 'figure') return sketch.figure;
  return sketch.extra?.[layer]?.strokes ?? [];
}

export function layerExists(sketch: Sketch, layer: LayerId): boolean {
  return typeof layer !== 'number' || !!sketch.extra?.[layer];
}

export function layerHidden(sketch: Sketch, layer: LayerId): boolean {
  return typeof layer === 'number' && !!sketch.extra?.[layer]?.hidden;
}

export function withLayerStrokes(sketch: Sketch, layer: LayerId, strokes: readonly Stroke[]): Sketch {
  if (layer === 'scene' || layer === 'figure') return { ...sketch, [layer]: strokes };
  const extra = (sketch.extra ?? []).map((entry, i) => (i === layer ? { ...entry, strokes } : entry));
  return { ...sketch, extra };
}

/** Every layer bottom to top with its id. */
export function allLayers(sketch: Sketch): LayerId[] {
  return ['scene', 'figure', ...(sketch.extra ?? []).map((_, i) => i)];
}

export function hasAnyStroke(sketch: Sketch): boolean {
  return allLayers(sketch).some((layer) => layerStrokes(sketch, layer).length > 0);
}

/** The sketch as it is stored: an empty `extra` list is dropped. */
export function finishedSketch(sketch: Sketch): Sketch {
  if (sketch.extra && sketch.extra.length === 0) {
    const { extra: _dropped, ...rest } = sketch;
    return rest as Sketch;
  }
  return sketch;
}

const eraseRadiusSquared = 324;

/** Rubs out around (x, y) in a list of strokes. Strokes the eraser touches are
 *  split into the runs of points left over; runs of fewer than 3 points
 *  vanish. Pencil and ink pieces carry the parent's seed and their distance
 *  along it, so their grain continues. Returns null when nothing was touched. */
export function eraseAt(strokes: readonly Stroke[], x: number, y: number): Stroke[] | null {
  let changed = false;
  const out: Stroke[] = [];
  for (const stroke of strokes) {
    const pts = stroke.pts;
    const hit = pts.map((p) => (p[0] - x) ** 2 + (p[1] - y) ** 2 < eraseRadiusSquared);
    if (!hit.some(Boolean)) {
      out.push(stroke);
      continue;
    }
    changed = true;
    const textured = isTextured(stroke.tool);
    const seed = stroke.seed ?? (pts.length ? strokeSeed(pts[0][0], pts[0][1]) : 0);
    let along = 0;
    let runStart = -1;
    let runOffset = 0;
    const flush = (end: number) => {
      if (runStart >= 0 && end - runStart >= 3) {
        const piece: Record<string, unknown> = { ...stroke, pts: pts.slice(runStart, end) };
        if (textured) {
          piece.seed = seed;
          piece.off = Math.round(((stroke.off ?? 0) + runOffset) * 10) / 10;
        }
        out.push(piece as unknown as Stroke);
      }
      runStart = -1;
    };
    for (let i = 0; i < pts.length; i++) {
      if (i > 0) along += Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
      if (hit[i]) flush(i);
      else if (runStart < 0) {
        runStart = i;
        runOffset = along;
      }
    }
    flush(pts.length);
  }
  return changed ? out : null;
}

/** Even-odd point in polygon. */
export function insidePolygon(x: number, y: number, polygon: readonly (readonly number[])[]): boolean {
  let inside = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const [xi, yi] = polygon[i];
    const [xj, yj] = polygon[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

/** Indices of the strokes with more than half their points inside the lasso. */
export function lassoSelect(strokes: readonly Stroke[], lasso: readonly (readonly number[])[]): number[] {
  if (lasso.length < 3) return [];
  const out: number[] = [];
  strokes.forEach((stroke, i) => {
    const inside = stroke.pts.filter((p) => insidePolygon(p[0], p[1], lasso)).length;
    if (inside * 2 > stroke.pts.length) out.push(i);
  });
  return out;
}

export interface Box {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export function selectionBox(strokes: readonly Stroke[], indices: readonly number[]): Box | null {
  let box: Box | null = null;
  for (const i of indices) {
    for (const p of strokes[i]?.pts ?? []) {
      if (!box) box = { x0: p[0], y0: p[1], x1: p[0], y1: p[1] };
      else box = { x0: Math.min(box.x0, p[0]), y0: Math.min(box.y0, p[1]), x1: Math.max(box.x1, p[0]), y1: Math.max(box.y1, p[1]) };
    }
  }
  return box;
}

/** The smallest factor a selection may be scaled by: its larger side stays at least 12 px. */
export function minScale(box: Box): number {
  const side = Math.max(box.x1 - box.x0, box.y1 - box.y0);
  return side > 0 ? Math.min(1, 12 / side) : 1;
}

/** New strokes with the selected points moved and scaled about an anchor. */
export function transformStrokes(strokes: readonly Stroke[], indices: readonly number[], ax: number, ay: number, k: number, dx: number, dy: number): Stroke[] {
  const chosen = new Set(indices);
  return strokes.map((stroke, i) =>
    chosen.has(i) ? { ...stroke, pts: stroke.pts.map((p) => [ax + (p[0] - ax) * k + dx, ay + (p[1] - ay) * k + dy, p[2]]) } : stroke,
  );
}

export function addExtraLayer(sketch: Sketch): Sketch {
  const extra = sketch.extra ?? [];
  if (extra.length >= maxExtraLayers) return sketch;
  return { ...sketch, extra: [...extra, { name: `圖層 ${extra.length + 1}`, strokes: [] }] };
}

export function removeExtraLayer(sketch: Sketch, index: number): Sketch {
  const extra = (sketch.extra ?? []).filter((_, i) => i !== index);
  if (extra.length === 0) {
    const { extra: _gone, ...rest } = sketch;
    return rest as Sketch;
  }
  return { ...sketch, extra };
}

export function toggleHidden(sketch: Sketch, index: number): Sketch {
  return {
    ...sketch,
    extra: (sketch.extra ?? []).map((layer, i) => {
      if (i !== index) return layer;
      if (layer.hidden) {
        const { hidden: _shown, ...rest } = layer;
        return rest;
      }
      return { ...layer, hidden: true as const };
    }),
  };
}

export function renameLayer(sketch: Sketch, index: number, name: string): Sketch {
  return { ...sketch, extra: (sketch.extra ?? []).map((layer, i) => (i === index ? { ...layer, name } : layer)) };
}

/** Moves extra layer `from` by `rows` (positive: up, towards the top). */
export function moveExtraLayer(sketch: Sketch, from: number, to: number): Sketch {
  const extra = (sketch.extra ?? []).slice();
  const [moved] = extra.splice(from, 1);
  extra.splice(to, 0, moved);
  return { ...sketch, extra };
}
