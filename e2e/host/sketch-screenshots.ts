// Screenshots of a frame drawn with all four brushes in the real window's web
// view, in the editor and on the board:
//   npx vite build && cmake --build build --target nuv
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs e2e/host/sketch-screenshots.ts
// (writes e2e/out/screenshots/host-sketch-*.png). The strokes are sent as pen
// pointer events from the page; animation frames run on a timer because the
// web view under Xvfb seldom runs them itself.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchNuv, ROOT } from './webdriver';
import { openSketchOnEmptyCut } from './sketch-page';

const outDir = resolve(ROOT, 'e2e/out/screenshots');

export async function main(): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const nuv = await launchNuv();
  try {
    await nuv.setWindowRect({ width: 1440, height: 900 });
    await nuv.run(`location.href = '/index.html?lang=en&bench&chap=storyboard'; return true;`);
    await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 30_000);
    await nuv.setScriptTimeout(120_000);
    await nuv.run(`
      window.requestAnimationFrame = (callback) => setTimeout(() => callback(performance.now()), 16);
      window.cancelAnimationFrame = (id) => clearTimeout(id);
      return true;`);
    await nuv.run(`
      ${openSketchOnEmptyCut}
      await sleep(800);
      canvas.setPointerCapture = () => {};
      const curve = (x0, y0, length, amp, count) => Array.from({ length: count }, (_, i) => {
        const t = i / (count - 1);
        return [x0 + t * length, y0 + amp * Math.sin(t * Math.PI * 2), 0.12 + 0.5 * Math.sin(Math.PI * t)];
      });
      const send = (type, [x, y, p], pointerType) => {
        const r = canvas.getBoundingClientRect();
        canvas.dispatchEvent(new PointerEvent(type, {
          bubbles: true, cancelable: true, pointerId: 9, pointerType, isPrimary: true, button: type === 'pointermove' ? -1 : 0,
          buttons: type === 'pointerup' ? 0 : 1, pressure: type === 'pointerup' ? 0 : pointerType === 'mouse' ? 0.5 : p,
          clientX: r.left + (x * r.width) / 1280, clientY: r.top + (y * r.height) / 720,
        }));
      };
      const stroke = async (pts, pointerType) => {
        send('pointerdown', pts[0], pointerType);
        for (const p of pts.slice(1)) { send('pointermove', p, pointerType); await sleep(4); }
        send('pointerup', pts[pts.length - 1], pointerType);
        await sleep(60);
      };
      const brushes = ['pen', 'marker', 'pencil', 'ink'];
      for (const [i, brush] of brushes.entries()) {
        document.querySelector('[data-sk="brush"]').click();
        document.querySelector('[data-brush="' + brush + '"]').click();
        await stroke(curve(120, 110 + i * 150, 1000, 40, 70), 'pen');
        await stroke(curve(160, 150 + i * 150, 600, -20, 40), 'mouse');
      }
      document.querySelector('[data-sk="brush"]').click();
      await sleep(300);
      return true;`);
    writeFileSync(join(outDir, 'host-sketch-editor.png'), await nuv.screenshot());
    await nuv.run(`
      document.querySelector('[data-sk="brush"]').click();
      document.querySelector('[data-sk="done"]').click();
      await new Promise((r) => setTimeout(r, 800));
      return true;`);
    writeFileSync(join(outDir, 'host-sketch-board.png'), await nuv.screenshot());
  } finally {
    await nuv.end();
  }
}
