// Live drawing cost of the sketch editor at 1280 × 720 in the real host's web
// view (WebKitGTK) and in Chromium, measured the same way in both.
//
// How it is measured: under Xvfb the host's web view rarely runs animation
// frames, so the page drives the editor itself. It sends the stroke's pointer
// events to the drawing surface one point at a time (synthetic pen events with
// pressure), and after each event runs the frame callback the editor asked
// for, timing it together with a one-pixel read of the drawing surface so that
// the canvas finishes its queued drawing inside the measured time. That is the
// work of one animation frame while a stroke is drawn. Each stroke is drawn
// `runs` times; besides plain percentiles it reports the percentiles of the
// per-point minimum over the runs, which leaves out time lost to other
// processes on a busy machine (the same point always costs the same work).
//   npx vite build && cmake --build build --target nuv
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/sketch-host.ts [--runs 5]
import { startRig } from '../e2e/page/browser';
import { launchNuv } from '../e2e/host/webdriver';
import { openSketchOnEmptyCut } from '../e2e/host/sketch-page';

interface Figures {
  brush: string;
  lengthPx: number;
  frames: number;
  p50: number;
  p95: number;
  minP50: number;
  minP95: number;
}

/** Runs in the page (as the body of an async function; `args[0]` holds the options). */
const harness = String.raw`
const { runs, lengths, brushes } = args[0];
${openSketchOnEmptyCut}
// Frames run when the harness says, not when the engine would.
let pending = null;
window.requestAnimationFrame = (callback) => { pending = callback; return 1; };
window.cancelAnimationFrame = () => { pending = null; };
canvas.setPointerCapture = () => {};
const probe = canvas.getContext('2d');
const frame = () => {
  if (!pending) return null;
  const callback = pending;
  pending = null;
  const start = performance.now();
  callback(start);
  probe.getImageData(0, 0, 1, 1);
  return performance.now() - start;
};
for (let i = 0; i < 20 && pending; i++) frame();
await sleep(800); // pencil textures are prepared 300 ms after opening
const path = (length) => {
  const pts = [];
  for (let d = 0; d <= length; d += 4) {
    const lap = Math.floor(d / 1000);
    const along = d % 1000;
    pts.push([140 + (lap % 2 === 0 ? along : 1000 - along), 120 + lap * 120 + 40 * Math.sin(d / 70), 0.3 + 0.25 * Math.sin(d / 90) ** 2]);
  }
  return pts;
};
const send = (type, [x, y, p]) => {
  const r = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new PointerEvent(type, {
    bubbles: true, cancelable: true, pointerId: 7, pointerType: 'pen', isPrimary: true, button: type === 'pointermove' ? -1 : 0,
    buttons: type === 'pointerup' ? 0 : 1, pressure: type === 'pointerup' ? 0 : p, clientX: r.left + (x * r.width) / 1280, clientY: r.top + (y * r.height) / 720,
  }));
};
const out = [];
for (const brush of brushes) {
  document.querySelector('[data-sk="brush"]').click();
  document.querySelector('[data-brush="' + brush + '"]').click();
  for (const length of lengths) {
    const pts = path(length);
    const perRun = [];
    for (let run = 0; run < runs; run++) {
      const costs = [];
      send('pointerdown', pts[0]);
      frame();
      for (const p of pts.slice(1)) {
        send('pointermove', p);
        const cost = frame();
        if (cost !== null) costs.push(cost);
      }
      send('pointerup', pts[pts.length - 1]);
      frame();
      document.querySelector('[data-sk="undo"]').click();
      frame();
      perRun.push(costs);
      await sleep(50);
    }
    out.push({ brush, length, perRun });
  }
}
document.querySelector('[data-sk="cancel"]').click();
return out;
`;

const pct = (values: number[], p: number) => {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};

function summarise(raw: { brush: string; length: number; perRun: number[][] }[]): Figures[] {
  return raw.map(({ brush, length, perRun }) => {
    const all = perRun.flat();
    const count = Math.min(...perRun.map((r) => r.length));
    const minima = Array.from({ length: count }, (_, i) => Math.min(...perRun.map((r) => r[i])));
    const round = (v: number) => Number(v.toFixed(2));
    return { brush, lengthPx: length, frames: all.length, p50: round(pct(all, 0.5)), p95: round(pct(all, 0.95)), minP50: round(pct(minima, 0.5)), minP95: round(pct(minima, 0.95)) };
  });
}

function report(engine: string, figures: Figures[]): void {
  console.log(`${engine}:`);
  for (const f of figures) {
    console.log(`  ${f.brush} ${f.lengthPx} px: p50 ${f.p50} ms, p95 ${f.p95} ms; per-point minimum over runs p50 ${f.minP50} ms, p95 ${f.minP95} ms (${f.frames} frames)`);
  }
  for (const brush of new Set(figures.map((f) => f.brush))) {
    const [short, long] = figures.filter((f) => f.brush === brush);
    console.log(`  ${brush} 2000 px ÷ 200 px: p50 ${(long.p50 / short.p50).toFixed(2)}, p95 ${(long.p95 / short.p95).toFixed(2)}; per-point minimum p50 ${(long.minP50 / short.minP50).toFixed(2)}, p95 ${(long.minP95 / short.minP95).toFixed(2)}`);
  }
}

function option(args: string[], name: string, fallback: number): number {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
}

export async function main(args: string[]): Promise<void> {
  const options = { runs: option(args, 'runs', 5), lengths: [200, 2000], brushes: ['pencil', 'ink', 'pen'] };
  console.log('Per-frame work of live drawing, frame callback run by the page after each synthetic pen event (see the file head).');

  const rig = await startRig();
  let chromium: Figures[];
  try {
    const page = await rig.open('?lang=en&bench&chap=storyboard', { viewport: { width: 1440, height: 900 } });
    page.setDefaultTimeout(600_000);
    chromium = summarise(await page.evaluate(new Function('args', `return (async () => {${harness}})()`) as never, [options]));
  } finally {
    await rig.close();
  }
  report('chromium', chromium);

  const nuv = await launchNuv();
  let host: Figures[];
  try {
    await nuv.setScriptTimeout(600_000);
    await nuv.setWindowRect({ width: 1440, height: 900 });
    await nuv.run(`location.href = '/index.html?lang=en&bench&chap=storyboard'; return true;`);
    await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 30_000);
    host = summarise(await nuv.run(harness, options));
  } finally {
    await nuv.end();
  }
  report('nuv host (WebKitGTK)', host);
  for (const h of host) {
    const c = chromium.find((f) => f.brush === h.brush && f.lengthPx === h.lengthPx)!;
    console.log(`  host ÷ chromium, ${h.brush} ${h.lengthPx} px: per-point minimum p50 ${(h.minP50 / c.minP50).toFixed(2)}, p95 ${(h.minP95 / c.minP95).toFixed(2)}`);
  }
}
