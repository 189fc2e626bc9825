// Screenshots of the magicstone storyboard, for comparing how the board looks
// before and after a change to how its frames are shown:
//   npx vite build && node bench/run.mjs bench/board-shots.ts OUT_DIR [PAGE_DIR]
// (PAGE_DIR: another build of the page to shoot instead of build/ui.)
// Then compare two directories (and write one frame of each side by side with
// their difference into OUT): node bench/run.mjs bench/board-shots.ts --compare A B [OUT]
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from '../e2e/page/browser';

async function shoot(outDir: string, pageDir?: string): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const rig = await startRig(pageDir ? { pageDir } : {});
  try {
    for (const scale of [1, 2]) {
      const page = await rig.open(`?lang=en&demo=magicstone&chap=storyboard`, {
        viewport: { width: 1440, height: 900 },
        deviceScaleFactor: scale,
      });
      await page.waitForLoadState('networkidle');
      await page.evaluate(() => document.fonts.ready);
      await page.waitForTimeout(2500); // the number flash and the frames settle
      await page.screenshot({ path: join(outDir, `board-x${scale}.png`) });
      await page.evaluate(() => window.scrollBy(0, 1400));
      await page.waitForTimeout(1500);
      await page.screenshot({ path: join(outDir, `board-x${scale}-scrolled.png`) });
      await rig.reset();
    }
  } finally {
    await rig.close();
  }
}

/** Per-pixel difference of two screenshots, through the browser's own PNG decoder. */
async function compare(a: string, b: string, out?: string): Promise<void> {
  const rig = await startRig();
  try {
    const page = await rig.open('?lang=en');
    for (const name of readdirSync(a).filter((n) => n.endsWith('.png'))) {
      const urls = [a, b].map((dir) => 'data:image/png;base64,' + readFileSync(join(dir, name)).toString('base64'));
      const result = await page.evaluate(async ([ua, ub]) => {
        const load = async (u: string) => {
          const img = new Image();
          img.src = u;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.naturalWidth;
          c.height = img.naturalHeight;
          const g = c.getContext('2d')!;
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, c.width, c.height);
        };
        const [da, db] = [await load(ua), await load(ub)];
        if (da.width !== db.width || da.height !== db.height) return { sameSize: false, changed: 0, maxDiff: 0, meanDiff: 0 };
        let changed = 0;
        let maxDiff = 0;
        let sum = 0;
        for (let i = 0; i < da.data.length; i += 4) {
          const d = Math.max(Math.abs(da.data[i] - db.data[i]), Math.abs(da.data[i + 1] - db.data[i + 1]), Math.abs(da.data[i + 2] - db.data[i + 2]));
          if (d > 0) changed += 1;
          if (d > maxDiff) maxDiff = d;
          sum += d;
        }
        const pixels = da.data.length / 4;
        return { sameSize: true, changed: changed / pixels, maxDiff, meanDiff: sum / pixels };
      }, urls);
      if (out) {
        // One frame of each, side by side, and their difference × 8 below.
        const scale = name.includes('x2') ? 2 : 1;
        const crop = await page.evaluate(
          async ([ua, ub, s]) => {
            const load = async (u: string) => {
              const img = new Image();
              img.src = u;
              await img.decode();
              return img;
            };
            const [ia, ib] = [await load(ua), await load(ub)];
            const [x, y, w, h] = [238 * s, 276 * s, 290 * s, 160 * s];
            const c = document.createElement('canvas');
            c.width = w * 2;
            c.height = h * 2;
            const g = c.getContext('2d')!;
            g.drawImage(ia, x, y, w, h, 0, 0, w, h);
            g.drawImage(ib, x, y, w, h, w, 0, w, h);
            const da = g.getImageData(0, 0, w, h);
            const db = g.getImageData(w, 0, w, h);
            const diff = g.createImageData(w, h);
            for (let i = 0; i < da.data.length; i += 4) {
              for (let k = 0; k < 3; k++) diff.data[i + k] = Math.min(255, Math.abs(da.data[i + k] - db.data[i + k]) * 8);
              diff.data[i + 3] = 255;
            }
            g.putImageData(diff, 0, h);
            return c.toDataURL('image/png');
          },
          [...urls, scale] as [string, string, number],
        );
        mkdirSync(out, { recursive: true });
        writeFileSync(join(out, name.replace('.png', '-frame.png')), Buffer.from(crop.split(',')[1], 'base64'));
      }
      console.log(`${name}: ${result.sameSize ? `${(result.changed * 100).toFixed(2)}% of pixels differ, largest channel difference ${result.maxDiff}, mean ${result.meanDiff.toFixed(3)}` : 'different sizes'}`);
    }
  } finally {
    await rig.close();
  }
}

export async function main(args: string[]): Promise<void> {
  if (args[0] === '--compare') await compare(args[1], args[2], args[3]);
  else await shoot(args[0] ?? 'bench/out/board-shots', args[1]);
}
