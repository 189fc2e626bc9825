// A stroke record onto a surface. Pen and marker outlines are computed once
// per stroke record; pencil and ink strokes are rendered once into a cropped
// raster of their own, since their texture is expensive. Records are never
// changed in place, so the record itself is the cache key.
import { drawBrushStroke, outlineOptions, penBase, strokeOutline } from './brushes';
import { ByteCappedCache } from './raster-cache';
import { defaultColor, isTextured, type Stroke } from './sketch-model';

export const markerOpacity = 0.32;
export const strokeWidth = (stroke: Stroke) => penBase[stroke.tool] * (stroke.size ?? 1);
export const strokeColor = (stroke: Stroke) => stroke.color ?? defaultColor;

const outlines = new WeakMap<Stroke, Path2D>();

export function outlinePath(tool: 'pen' | 'marker', pts: Stroke['pts'], width: number, preview = false): Path2D {
  const polygon = strokeOutline(pts, outlineOptions(tool, width, pts, preview));
  const path = new Path2D();
  polygon.forEach(([x, y], i) => (i === 0 ? path.moveTo(x, y) : path.lineTo(x, y)));
  path.closePath();
  return path;
}

interface Raster {
  canvas: HTMLCanvasElement;
  x: number;
  y: number;
  board: string;
}

export const rasterCacheLimit = 96_000_000;
const rasters = new ByteCappedCache<Stroke, Raster>(rasterCacheLimit);

/** Bytes the raster cache holds now (for tests and the bench). */
export const rasterCacheBytes = () => rasters.bytes;

function rasterOf(stroke: Stroke, boardWidth: number, boardHeight: number): Raster | null {
  const board = `${boardWidth}x${boardHeight}`;
  const cached = rasters.get(stroke);
  if (cached && cached.board === board) return cached;
  const w = strokeWidth(stroke);
  const grow = 2 * w + 24;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const p of stroke.pts) {
    x0 = Math.min(x0, p[0]);
    y0 = Math.min(y0, p[1]);
    x1 = Math.max(x1, p[0]);
    y1 = Math.max(y1, p[1]);
  }
  const x = Math.max(0, Math.floor(x0 - grow));
  const y = Math.max(0, Math.floor(y0 - grow));
  const width = Math.min(boardWidth, Math.ceil(x1 + grow)) - x;
  const height = Math.min(boardHeight, Math.ceil(y1 + grow)) - y;
  if (width <= 0 || height <= 0) return null;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d')!;
  ctx.translate(-x, -y);
  renderTextured(ctx, stroke, 1, boardWidth, boardHeight);
  const raster = { canvas, x, y, board };
  rasters.set(stroke, raster, width * height * 4);
  return raster;
}

function renderTextured(ctx: CanvasRenderingContext2D, stroke: Stroke, opacity: number, boardWidth: number, boardHeight: number): void {
  drawBrushStroke(ctx, stroke.pts, stroke.tool as 'pencil' | 'ink', strokeWidth(stroke), strokeColor(stroke), opacity, boardWidth, boardHeight, stroke.cal, undefined, stroke.seed, stroke.off);
}

export interface DrawOptions {
  /** Multiplies the stroke's own opacity (layers other than the current one show at 0.4). */
  alpha?: number;
  /** Draw pencil and ink directly rather than through the raster cache (while transforming, and in the finished frame). */
  direct?: boolean;
}

export function drawStroke(ctx: CanvasRenderingContext2D, stroke: Stroke, boardWidth: number, boardHeight: number, options: DrawOptions = {}): void {
  if (!Array.isArray(stroke.pts) || stroke.pts.length < 2) return;
  const alpha = options.alpha ?? 1;
  if (isTextured(stroke.tool)) {
    if (options.direct) {
      renderTextured(ctx, stroke, alpha, boardWidth, boardHeight);
      return;
    }
    const raster = rasterOf(stroke, boardWidth, boardHeight);
    if (!raster) return;
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.drawImage(raster.canvas, raster.x, raster.y);
    ctx.restore();
    return;
  }
  const tool = stroke.tool === 'marker' ? 'marker' : 'pen';
  let path = outlines.get(stroke);
  if (!path) {
    path = outlinePath(tool, stroke.pts, strokeWidth(stroke));
    outlines.set(stroke, path);
  }
  ctx.save();
  ctx.globalAlpha = alpha * (tool === 'marker' ? markerOpacity : 1);
  ctx.fillStyle = strokeColor(stroke);
  ctx.fill(path);
  ctx.restore();
}
