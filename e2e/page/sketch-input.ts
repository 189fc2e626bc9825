// Real pointer input for the sketch editor tests: pen with pressure, mouse,
// and finger touches, sent through the browser's input pipeline (CDP), in
// board pixels of the editor's drawing surface.
import type { CDPSession, Page } from 'playwright-core';

export type BoardPoint = [number, number, number?];

const sessions = new WeakMap<Page, CDPSession>();
async function cdp(page: Page): Promise<CDPSession> {
  let session = sessions.get(page);
  if (!session) {
    session = await page.context().newCDPSession(page);
    sessions.set(page, session);
  }
  return session;
}

/** Maps board pixels to page pixels through the surface's shown box. */
export async function toClient(page: Page, points: BoardPoint[]): Promise<[number, number, number][]> {
  const box = await page.$eval('.sk-canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, bw: (c as HTMLCanvasElement).width, bh: (c as HTMLCanvasElement).height };
  });
  return points.map(([x, y, p]) => [box.x + (x * box.w) / box.bw, box.y + (y * box.h) / box.bh, p ?? 0.5]);
}

/** One stroke from pointer down to up; `pen` sends the pen pointer type with pressure. */
export async function drawStroke(page: Page, points: BoardPoint[], pointerType: 'pen' | 'mouse' = 'mouse'): Promise<void> {
  const session = await cdp(page);
  const client = await toClient(page, points);
  const send = (type: string, [x, y, p]: [number, number, number], buttons: number) =>
    session.send('Input.dispatchMouseEvent', {
      type, x, y, button: 'left', buttons, clickCount: type === 'mouseMoved' ? 0 : 1, pointerType,
      ...(pointerType === 'pen' ? { force: p } : {}),
    } as never);
  await send('mouseMoved', client[0], 0);
  await send('mousePressed', client[0], 1);
  for (const point of client.slice(1)) await send('mouseMoved', point, 1);
  await send('mouseReleased', client[client.length - 1], 0);
  // Let the animation frame that draws the stroke run.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

/** A straight line of `count` points between two board positions. */
export function line(from: [number, number], to: [number, number], count: number, pressure?: (t: number) => number): BoardPoint[] {
  return Array.from({ length: count }, (_, i) => {
    const t = i / (count - 1);
    return [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, pressure ? pressure(t) : 0.5];
  });
}

/** Fingers touching down together and lifting at once (a tap). */
export async function fingerTap(page: Page, fingers: number, at: [number, number]): Promise<void> {
  const session = await cdp(page);
  const [[x, y]] = await toClient(page, [at]);
  const points = Array.from({ length: fingers }, (_, i) => ({ x: x + i * 40, y, id: i + 1 }));
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/** Starts a pen stroke and leaves it in progress; `finish` lifts it. */
export async function penDown(page: Page, points: BoardPoint[]): Promise<() => Promise<void>> {
  const session = await cdp(page);
  const client = await toClient(page, points);
  const send = (type: string, [x, y, p]: [number, number, number], buttons: number) =>
    session.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons, clickCount: type === 'mouseMoved' ? 0 : 1, pointerType: 'pen', force: p } as never);
  await send('mousePressed', client[0], 1);
  for (const point of client.slice(1)) await send('mouseMoved', point, 1);
  return async () => {
    await send('mouseReleased', client[client.length - 1], 0);
  };
}
