// Live drawing cost of the sketch editor at 1280 × 720, in Chromium: the work
// of each animation frame while a pencil or ink stroke is drawn (the editor's
// frame callback plus a one-pixel read of the drawing surface, which makes the
// canvas finish its queued drawing inside the measured time). Strokes of
// 200 px and 2000 px are compared: the live pencil cache should keep a frame's
// cost tied to the stroke's tail, not its length. A pen stroke, drawn as a
// plain outline each frame, is measured alongside as the cheap peer.
//   npx vite build && node bench/run.mjs bench/sketch.ts [--runs 3]
import { mkdirSync, writeFileSync } from 'node:fs';
import { makeProject } from '../ui/core/test-fixtures';
import { startRig } from '../e2e/page/browser';
import { drawStroke, type BoardPoint } from '../e2e/page/sketch-input';

function option(args: string[], name: string, fallback: number): number {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
}

/** A zig-zag of the given length across the board, one point every 4 px, pressure varying like a hand. */
function path(length: number): BoardPoint[] {
  const pts: BoardPoint[] = [];
  const step = 4;
  for (let d = 0; d <= length; d += step) {
    const lap = Math.floor(d / 1000);
    const along = d % 1000;
    const x = 140 + (lap % 2 === 0 ? along : 1000 - along);
    const y = 120 + lap * 120 + 40 * Math.sin(d / 70);
    pts.push([x, y, 0.3 + 0.25 * Math.sin(d / 90) ** 2]);
  }
  return pts;
}

/** 300 strokes, the four brushes in turn, half on the scene and half on the figure layer. */
function busySketch() {
  const tools = ['pen', 'marker', 'pencil', 'ink'];
  const strokes = Array.from({ length: 300 }, (_, i) => {
    const x0 = 80 + ((i * 97) % 1000);
    const y0 = 60 + ((i * 53) % 560);
    const pts = Array.from({ length: 30 }, (_, k) => [x0 + k * 5, y0 + 20 * Math.sin((k + i) / 5), 0.3 + 0.3 * Math.sin(k / 6) ** 2]);
    const tool = tools[i % 4];
    return tool === 'pencil' || tool === 'ink' ? { tool, pts, v: 1, cal: 0.3 } : { tool, pts };
  });
  return { scene: strokes.slice(0, 150), figure: strokes.slice(150) };
}

const pct = (sorted: number[], p: number) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

export async function main(args: string[]): Promise<void> {
  const runs = option(args, 'runs', 3);
  const rig = await startRig({ demos: { bench: makeProject().titled('Bench').withCuts(2).cutWith(2, { sketch: busySketch() }).document() } });
  const results: Record<string, unknown>[] = [];
  try {
    const context = await rig.browser.newContext({ viewport: { width: 1440, height: 900 } });
    await context.addInitScript(() => {
      const original = window.requestAnimationFrame.bind(window);
      const costs: number[] = [];
      (window as unknown as { __frameCosts: number[] }).__frameCosts = costs;
      window.requestAnimationFrame = (callback) =>
        original((time) => {
          const start = performance.now();
          callback(time);
          const surface = document.querySelector<HTMLCanvasElement>('.sk-canvas');
          surface?.getContext('2d')?.getImageData(0, 0, 1, 1);
          costs.push(performance.now() - start);
        });
    });
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    await page.goto(rig.server.url + '/?demo=bench&lang=en&chap=storyboard');
    await page.waitForSelector('#app .topbar');
    await page.hover('[data-thumb="c1"]');
    await page.click('[data-sketch="c1"]');
    await page.waitForSelector('.sk-canvas');
    await page.waitForTimeout(800); // textures prepared 300 ms after opening
    for (const brush of ['pencil', 'ink', 'pen'] as const) {
      await page.click('[data-sk="brush"]');
      await page.click(`[data-brush="${brush}"]`);
      for (const length of [200, 2000]) {
        const samples: number[] = [];
        const tail: number[] = [];
        for (let run = 0; run < runs; run++) {
          await page.evaluate(() => ((window as unknown as { __frameCosts: number[] }).__frameCosts.length = 0));
          await drawStroke(page, path(length), 'pen');
          const costs = await page.evaluate(() => (window as unknown as { __frameCosts: number[] }).__frameCosts.slice());
          // The last two frames draw the finished stroke, not the live one.
          const live = costs.slice(0, -2);
          samples.push(...live);
          tail.push(...live.slice(Math.floor(live.length * 0.8)));
          await page.click('[data-sk="undo"]');
        }
        const sorted = samples.slice().sort((a, b) => a - b);
        const tailSorted = tail.slice().sort((a, b) => a - b);
        const summary = {
          brush,
          lengthPx: length,
          frames: samples.length,
          p50Ms: Number(pct(sorted, 0.5).toFixed(2)),
          p95Ms: Number(pct(sorted, 0.95).toFixed(2)),
          lastFifthP50Ms: Number(pct(tailSorted, 0.5).toFixed(2)),
        };
        results.push(summary);
        console.log(`${brush} ${length} px: p50 ${summary.p50Ms} ms, p95 ${summary.p95Ms} ms, last fifth of the stroke p50 ${summary.lastFifthP50Ms} ms (${summary.frames} frames)`);
      }
    }
    for (const brush of ['pencil', 'ink', 'pen']) {
      const [short, long] = results.filter((r) => r.brush === brush) as { p50Ms: number; p95Ms: number }[];
      console.log(`${brush}: 2000 px ÷ 200 px = ${(long.p50Ms / short.p50Ms).toFixed(2)} at p50, ${(long.p95Ms / short.p95Ms).toFixed(2)} at p95`);
    }
    await page.click('[data-sk="cancel"]');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });
    // Opening on a cut with 300 strokes: the synchronous part (overlay, toolbar,
    // the current layer drawn at once) and the whole, until the sliced rebuild
    // of the other layers has put its last frame on screen.
    const opening: { syncMs: number; totalMs: number }[] = [];
    for (let run = 0; run < runs; run++) {
      await page.hover('[data-thumb="c2"]');
      const syncMs = await page.evaluate(() => {
        (window as unknown as { __frameCosts: number[] }).__frameCosts.length = 0;
        (window as unknown as { __openedAt: number }).__openedAt = performance.now();
        document.querySelector<HTMLElement>('[data-sketch="c2"]')!.click();
        return performance.now() - (window as unknown as { __openedAt: number }).__openedAt;
      });
      const totalMs = await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            let last = performance.now();
            let seen = 0;
            const costs = (window as unknown as { __frameCosts: number[] }).__frameCosts;
            const tick = () => {
              if (costs.length !== seen) {
                seen = costs.length;
                last = performance.now();
              }
              if (performance.now() - last > 400) resolve(last - (window as unknown as { __openedAt: number }).__openedAt);
              else setTimeout(tick, 5);
            };
            tick();
          }),
      );
      opening.push({ syncMs: Number(syncMs.toFixed(1)), totalMs: Number(totalMs.toFixed(1)) });
      await page.click('[data-sk="cancel"]');
      await page.waitForSelector('.sk-overlay', { state: 'detached' });
    }
    console.log(`opening on 300 strokes: ${opening.map((o) => `${o.syncMs} ms at once, ${o.totalMs} ms until complete`).join('; ')}`);
    results.push({ opening });
    mkdirSync('bench/out', { recursive: true });
    writeFileSync('bench/out/sketch.json', JSON.stringify(results, null, 2));
  } finally {
    await rig.close();
  }
}
