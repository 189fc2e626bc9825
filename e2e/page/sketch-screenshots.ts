// Screenshots of a frame drawn with all four brushes, in the editor and on the
// board, for looking at the brushes as a user sees them:
//   npx vite build && node bench/run.mjs e2e/page/sketch-screenshots.ts
// (writes e2e/out/screenshots/sketch-*.png)
import { mkdirSync } from 'node:fs';
import { makeProject } from '../../ui/core/test-fixtures';
import { startRig } from './browser';
import { drawStroke, type BoardPoint } from './sketch-input';

const outDir = 'e2e/out/screenshots';

/** A hand-like curve: a wave with pressure rising and falling along it. */
function curve(x0: number, y0: number, length: number, amp: number, count = 70): BoardPoint[] {
  return Array.from({ length: count }, (_, i) => {
    const t = i / (count - 1);
    return [x0 + t * length, y0 + amp * Math.sin(t * Math.PI * 2), 0.12 + 0.5 * Math.sin(Math.PI * t)];
  });
}

export async function main(): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const rig = await startRig({ demos: { sketch: makeProject().titled('Sketch').withCuts(3).document() } });
  try {
    const page = await rig.open('?demo=sketch&lang=en&chap=storyboard&bench', { viewport: { width: 1440, height: 900 } });
    await page.hover('[data-thumb="c1"]');
    await page.click('[data-sketch="c1"]');
    await page.waitForSelector('.sk-canvas');
    const brushes = ['pen', 'marker', 'pencil', 'ink'] as const;
    for (const [i, brush] of brushes.entries()) {
      await page.click('[data-sk="brush"]');
      await page.click(`[data-brush="${brush}"]`);
      await drawStroke(page, curve(120, 110 + i * 150, 1000, 40), 'pen');
      await drawStroke(page, curve(160, 150 + i * 150, 600, -20, 40), 'mouse');
    }
    await page.click('[data-sk="brush"]');
    await page.waitForTimeout(200);
    await page.screenshot({ path: `${outDir}/sketch-editor.png` });
    await page.click('[data-sk="brush"]');
    await page.click('[data-sk="done"]');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });
    await page.waitForTimeout(500);
    await page.screenshot({ path: `${outDir}/sketch-board.png` });
    const frame = await page.evaluate(() => globalThis.__nuvDebug!.store.project.cuts[0].imageRef);
    if (frame) {
      const detail = await rig.browser.newPage({ viewport: { width: 1280, height: 720 } });
      await detail.setContent(`<img src="${frame}" style="display:block">`);
      await detail.screenshot({ path: `${outDir}/sketch-frame.png` });
      await detail.close();
    }
  } finally {
    await rig.close();
  }
}
