// The part of a live stroke that a new frame may change. Everything before it
// looks as it did in the last frame, so a frame paints only this box again.

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** The stroke's last stretch, long enough for every brush's end taper, the
 *  pencil's unfinished dabs and the speed smoothing, grown by the farthest a
 *  mark reaches from its point; null while there is nothing to draw. */
export function liveTailBox(pts: readonly (readonly number[])[], width: number, boardWidth: number, boardHeight: number): Box | null {
  if (pts.length < 2) return null;
  const reach = 6 * width + 100;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  const take = ([x, y]: readonly number[]) => {
    x0 = Math.min(x0, x);
    y0 = Math.min(y0, y);
    x1 = Math.max(x1, x);
    y1 = Math.max(y1, y);
  };
  // A changed width at a point changes the whole of the segments beside it,
  // so the stretch ends with a whole segment; and the speed smoothing
  // reaches a dozen points back however far apart they are.
  let along = 0;
  for (let i = pts.length - 1, count = 1; i >= 0; i--, count++) {
    take(pts[i]);
    if (i === 0) break;
    along += Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
    if (along > reach && count >= 12) {
      take(pts[i - 1]);
      break;
    }
  }
  const grow = 2 * width + 30;
  const x = Math.max(0, Math.floor(x0 - grow));
  const y = Math.max(0, Math.floor(y0 - grow));
  const w = Math.min(boardWidth, Math.ceil(x1 + grow)) - x;
  const h = Math.min(boardHeight, Math.ceil(y1 + grow)) - y;
  return w > 0 && h > 0 ? { x, y, w, h } : null;
}

export function unionBox(a: Box | null, b: Box | null): Box | null {
  if (!a || !b) return a ?? b;
  const x = Math.min(a.x, b.x);
  const y = Math.min(a.y, b.y);
  return { x, y, w: Math.max(a.x + a.w, b.x + b.w) - x, h: Math.max(a.y + a.h, b.y + b.h) - y };
}
