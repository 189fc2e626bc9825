// Pencil and ink onto canvas surfaces. The pencil lays its dabs additively on
// a board-sized mask, merges them with a blur, keeps them only where the paper
// grain lets graphite through, and colours the result; all work stays inside
// the stroke's box. The surfaces exist once per board size for the page's life.
import { fullPressureReference } from './calibration';
import { strokeSeed } from './hash';
import { inkOutline, inkSpeckles } from './ink';
import { dabAlphas, grainAlpha, grainKey, grainScale, layDabs, liveCacheLimit, paperGrain, paperTooth, pencilBrush, pencilGeometry, pencilTuning, type Dab } from './pencil';
import { prepareStroke, type Point, type PreparedStroke } from './prepare';

type Ctx = CanvasRenderingContext2D;

function surface(width: number, height: number): { canvas: HTMLCanvasElement; ctx: Ctx } {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return { canvas, ctx: canvas.getContext('2d', { willReadFrequently: false })! };
}

let dabImage: HTMLCanvasElement | null = null;

function dabTexture(): HTMLCanvasElement {
  if (dabImage) return dabImage;
  const { canvas, ctx } = surface(40, 40);
  const alphas = dabAlphas();
  const image = ctx.createImageData(40, 40);
  for (let i = 0; i < alphas.length; i++) {
    image.data.set([255, 255, 255, alphas[i]], i * 4);
  }
  ctx.putImageData(image, 0, 0);
  dabImage = canvas;
  return canvas;
}

interface Surface {
  canvas: HTMLCanvasElement;
  ctx: Ctx;
}

// The grain and the live surfaces cover the board. The mask and blur
// surfaces are as large as the stroke's box: canvas work costs in proportion
// to the surface's size, not to the area drawn, so board-sized work surfaces
// would make every dab and the blur pay for the whole board.
interface Textures {
  width: number;
  height: number;
  grain: Surface;
  grainKey: string;
  cache: Surface;
  /** The live stroke's finished look, coloured. */
  done: Surface;
  mask: Surface;
  blur: Surface;
}

let textures: Textures | null = null;

function buildGrain(target: Surface, width: number, height: number): void {
  const image = target.ctx.createImageData(width, height);
  const data = image.data;
  for (let y = 0, i = 0; y < height; y++) {
    for (let x = 0; x < width; x++, i += 4) {
      data[i] = data[i + 1] = data[i + 2] = 255;
      data[i + 3] = Math.round(grainAlpha(paperGrain(x, y, grainScale), paperTooth) * 255);
    }
  }
  target.ctx.putImageData(image, 0, 0);
}

/** Makes the pencil's surfaces for a board size; cheap when they exist. */
export function prepareBrushTextures(width: number, height: number): void {
  dabTexture();
  if (textures && textures.width === width && textures.height === height) {
    if (textures.grainKey !== grainKey()) {
      buildGrain(textures.grain, width, height);
      textures.grainKey = grainKey();
    }
    return;
  }
  const grain = surface(width, height);
  buildGrain(grain, width, height);
  textures = { width, height, grain, grainKey: grainKey(), cache: surface(width, height), done: surface(width, height), mask: surface(1, 1), blur: surface(1, 1) };
  live = null;
}

/** Sizes a work surface to a box and places the board's origin so that
 *  board coordinates draw where they belong. */
function fitToBox(target: Surface, box: Box): Ctx {
  if (target.canvas.width !== box.w || target.canvas.height !== box.h) {
    target.canvas.width = box.w;
    target.canvas.height = box.h;
  }
  const ctx = target.ctx;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  ctx.filter = 'none';
  ctx.clearRect(0, 0, box.w, box.h);
  ctx.setTransform(1, 0, 0, 1, -box.x, -box.y);
  return ctx;
}

/** Whether this surface blurs through its filter property (WebKit may not). */
let filterWorks: boolean | null = null;
function canFilter(ctx: Ctx): boolean {
  if (filterWorks === null) {
    const probe = surface(12, 12).ctx;
    if (!('filter' in probe)) filterWorks = false;
    else {
      probe.filter = 'blur(2px)';
      probe.fillStyle = '#000';
      probe.fillRect(5, 5, 2, 2);
      // A working blur spreads the square beyond its own pixels.
      filterWorks = probe.filter === 'blur(2px)' && probe.getImageData(2, 6, 1, 1).data[3] > 0;
    }
  }
  return filterWorks && !!ctx;
}

/** Forces the blur fallback (tests and engines without canvas filters). */
export function setBlurFilterSupport(works: boolean | null): void {
  filterWorks = works;
}

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

function strokeBox(points: readonly Point[], grow: number, width: number, height: number): Box {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (const p of points) {
    if (p[0] < x0) x0 = p[0];
    if (p[0] > x1) x1 = p[0];
    if (p[1] < y0) y0 = p[1];
    if (p[1] > y1) y1 = p[1];
  }
  const left = Math.max(0, Math.floor(x0 - grow));
  const top = Math.max(0, Math.floor(y0 - grow));
  const right = Math.min(width, Math.ceil(x1 + grow));
  const bottom = Math.min(height, Math.ceil(y1 + grow));
  return { x: left, y: top, w: Math.max(0, right - left), h: Math.max(0, bottom - top) };
}

function dabPainter(ctx: Ctx): (dab: Dab) => void {
  const image = dabTexture();
  return (dab) => {
    ctx.globalAlpha = dab.alpha;
    ctx.drawImage(image, dab.x - dab.radius, dab.y - dab.radius, 2 * dab.radius, 2 * dab.radius);
  };
}

/** The live pencil stroke: `upTo` is how far its finished dabs lie on the
 *  cache surface; `done` is how far the finished look (blurred, grained and
 *  coloured) is kept on the done surface. Valid for one live key and board. */
let live: { key: unknown; width: number; height: number; upTo: number; done: number } | null = null;

/** Forgets the live pencil cache; called when a stroke ends. */
export function resetLivePencil(): void {
  live = null;
}

/** Index of the first smoothed point of the segment on which distance `at`
 *  (counted like the dabs, from the parent's start) falls. */
function segmentAt(stroke: PreparedStroke, offset: number, at: number): number {
  const { xs, ys } = stroke;
  let dist = offset;
  for (let s = 0; s + 1 < xs.length; s++) {
    dist += Math.hypot(xs[s + 1] - xs[s], ys[s + 1] - ys[s]);
    if (dist >= at) return s;
  }
  return Math.max(0, xs.length - 1);
}

/** The board pixels that dabs on smoothed points first..last can reach:
 *  their box grown like the stroke's own box. */
function pointsBox(stroke: PreparedStroke, first: number, last: number, grow: number, width: number, height: number): Box {
  const pts: Point[] = [];
  for (let i = first; i <= Math.min(last, stroke.xs.length - 1); i++) pts.push([stroke.xs[i], stroke.ys[i]]);
  return strokeBox(pts, grow, width, height);
}

const growBox = (box: Box, by: number, width: number, height: number): Box => {
  const x = Math.max(0, box.x - by);
  const y = Math.max(0, box.y - by);
  return { x, y, w: Math.min(width, box.x + box.w + by) - x, h: Math.min(height, box.y + box.h + by) - y };
};

/** Dabs laid on the mask surface become the stroke's look inside `box`:
 *  merged by the blur, kept where the paper grain lets graphite through, coloured. */
function finishMask(t: Textures, box: Box, blurRadius: number, colour: string): void {
  const mask = t.mask.ctx;
  goo(t, box, blurRadius);
  mask.globalAlpha = 1;
  mask.globalCompositeOperation = 'destination-in';
  mask.drawImage(t.grain.canvas, box.x, box.y, box.w, box.h, box.x, box.y, box.w, box.h);
  mask.globalCompositeOperation = 'source-in';
  mask.fillStyle = colour;
  mask.fillRect(box.x, box.y, box.w, box.h);
}

function drawPencil(target: Ctx, points: readonly Point[], width: number, colour: string, opacity: number, t: Textures, reference: number, liveKey: unknown, seed: number | undefined, offset: number): void {
  const stroke = prepareStroke(points, width, reference);
  const geometry = pencilGeometry(width);
  const S = seed ?? strokeSeed(points[0][0], points[0][1]);
  const L = stroke.length + offset;
  const grow = 3 * width + 18 + 2;
  const box = strokeBox(points, grow, t.width, t.height);
  if (box.w === 0 || box.h === 0) return;
  const blurRadius = 2.6 * pencilTuning.goo * geometry.radius;
  const alpha = Math.min(1, pencilBrush.strokeA * pencilTuning.op * opacity);

  if (liveKey === undefined || liveKey === null) {
    const mask = fitToBox(t.mask, box);
    mask.globalCompositeOperation = 'lighter';
    layDabs(stroke, geometry, S, offset, offset, L + 1, dabPainter(mask));
    finishMask(t, box, blurRadius, colour);
    target.save();
    target.globalCompositeOperation = 'source-over';
    target.globalAlpha = alpha;
    target.drawImage(t.mask.canvas, box.x, box.y);
    target.restore();
    return;
  }

  // While the stroke is drawn, a frame costs in proportion to its tail. Dabs
  // up to B never change again and stay on the cache surface. The finished
  // look of the part they alone decide is kept on the done surface: a pixel
  // that no dab beyond `done` can reach already has its final value there. Only
  // the pixels the tail reaches are blurred, grained and coloured again.
  const B = liveCacheLimit(geometry, L);
  if (!live || live.key !== liveKey || live.width !== t.width || live.height !== t.height || live.upTo > B + 8) {
    t.cache.ctx.clearRect(0, 0, t.width, t.height);
    t.done.ctx.clearRect(0, 0, t.width, t.height);
    live = { key: liveKey, width: t.width, height: t.height, upTo: offset, done: offset };
  }
  // The blur reads this far around each pixel it writes.
  const reach = Math.ceil(3 * blurRadius) + 4;
  // How far from its smoothed point a dab can still change a pixel: the widest
  // half-width (width factor at most 1.35) scattered sideways, the along-jitter,
  // the dab's own radius and the blur.
  const { scatter, step, radius } = geometry;
  const spread = Math.ceil(1.25 * (width / 2) * 1.35 ** 0.9 + scatter + 0.8 * step + 1.25 * radius) + reach + 2;
  const cache = t.cache.ctx;
  if (B > live.upTo) {
    cache.save();
    cache.globalCompositeOperation = 'lighter';
    layDabs(stroke, geometry, S, offset, live.upTo, B, dabPainter(cache));
    cache.restore();
    live.upTo = B;
  }
  if (live.upTo > live.done) {
    // Every pixel that dabs between `done` and `upTo` reach gets its look from
    // all finished dabs; pixels also reached by later dabs are redone later.
    const region = pointsBox(stroke, segmentAt(stroke, offset, live.done), segmentAt(stroke, offset, live.upTo) + 1, spread, t.width, t.height);
    if (region.w > 0 && region.h > 0) {
      const work = growBox(region, reach, t.width, t.height);
      const mask = fitToBox(t.mask, work);
      mask.drawImage(t.cache.canvas, work.x, work.y, work.w, work.h, work.x, work.y, work.w, work.h);
      finishMask(t, work, blurRadius, colour);
      const done = t.done.ctx;
      done.clearRect(region.x, region.y, region.w, region.h);
      done.drawImage(t.mask.canvas, region.x - work.x, region.y - work.y, region.w, region.h, region.x, region.y, region.w, region.h);
    }
    live.done = live.upTo;
  }
  const tail = pointsBox(stroke, segmentAt(stroke, offset, live.done), stroke.xs.length - 1, spread, t.width, t.height);
  if (tail.w === 0 || tail.h === 0) return;
  const work = growBox(tail, reach, t.width, t.height);
  const mask = fitToBox(t.mask, work);
  mask.drawImage(t.cache.canvas, work.x, work.y, work.w, work.h, work.x, work.y, work.w, work.h);
  mask.globalCompositeOperation = 'lighter';
  layDabs(stroke, geometry, S, offset, live.upTo, L + 1, dabPainter(mask));
  finishMask(t, work, blurRadius, colour);

  target.save();
  target.globalCompositeOperation = 'source-over';
  target.globalAlpha = alpha;
  if (live.done > offset) {
    target.save();
    const outside = new Path2D();
    outside.rect(box.x, box.y, box.w, box.h);
    outside.rect(tail.x, tail.y, tail.w, tail.h);
    target.clip(outside, 'evenodd');
    target.drawImage(t.done.canvas, box.x, box.y, box.w, box.h, box.x, box.y, box.w, box.h);
    target.restore();
  }
  target.drawImage(t.mask.canvas, tail.x - work.x, tail.y - work.y, tail.w, tail.h, tail.x, tail.y, tail.w, tail.h);
  target.restore();
}

/** Merges the dabs: the blurred mask, laid 1 + round(3 × goo) times. */
function goo(t: Textures, box: Box, radius: number): void {
  const blur = fitToBox(t.blur, box);
  const mask = t.mask.ctx;
  if (canFilter(blur)) {
    blur.filter = `blur(${radius}px)`;
    blur.drawImage(t.mask.canvas, box.x, box.y);
    blur.filter = 'none';
  } else {
    blur.globalAlpha = 0.3;
    for (const [ox, oy] of [[0, 0], [radius, 0], [-radius, 0], [0, radius], [0, -radius]]) blur.drawImage(t.mask.canvas, box.x + ox, box.y + oy);
    blur.globalAlpha = 1;
  }
  mask.globalCompositeOperation = 'source-over';
  mask.globalAlpha = 1;
  mask.clearRect(box.x, box.y, box.w, box.h);
  const layers = 1 + Math.round(3 * pencilTuning.goo);
  for (let i = 0; i < layers; i++) mask.drawImage(t.blur.canvas, box.x, box.y);
}

function drawInk(target: Ctx, points: readonly Point[], width: number, colour: string, opacity: number, reference: number): void {
  const stroke = prepareStroke(points, width, reference);
  const outline = inkOutline(stroke, width);
  if (outline.length === 0) return;
  target.save();
  target.globalCompositeOperation = 'source-over';
  target.fillStyle = colour;
  target.globalAlpha = opacity;
  target.beginPath();
  target.moveTo(outline[0], outline[1]);
  for (let i = 2; i < outline.length; i += 2) target.lineTo(outline[i], outline[i + 1]);
  target.closePath();
  target.fill();
  for (const dot of inkSpeckles(stroke, width, opacity)) {
    target.globalAlpha = dot.alpha;
    target.beginPath();
    target.arc(dot.x, dot.y, dot.radius, 0, Math.PI * 2);
    target.fill();
  }
  target.restore();
}

/** Draws one pencil or ink stroke. `reference` is the stroke's recorded
 *  full-pressure reference (the current one when absent); `liveKey` is given
 *  only for the stroke still being drawn; `seed` and `offset` come from
 *  pieces the eraser left. */
export function drawBrushStroke(
  target: Ctx,
  points: readonly Point[],
  tool: 'pencil' | 'ink',
  width: number,
  colour: string,
  opacity: number,
  boardWidth: number,
  boardHeight: number,
  reference?: number,
  liveKey?: unknown,
  seed?: number,
  offset?: number,
): void {
  if (points.length < 2) return;
  prepareBrushTextures(boardWidth, boardHeight);
  const x = reference !== undefined && reference > 0.02 ? reference : fullPressureReference();
  if (tool === 'ink') drawInk(target, points, width, colour, opacity, x);
  else drawPencil(target, points, width, colour, opacity, textures!, x, liveKey, seed, offset ?? 0);
}
