// Screenshots of the schedule chapter of the call-sheet sample (chart, day
// tabs, rundown), its block picker and its print pages, in all three
// languages and both themes:
//   npx vite build && node bench/run.mjs e2e/page/schedule-screenshots.ts [zh|en|ja …]
// (writes e2e/out/screenshots/schedule-*.png)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from './browser';

const outDir = 'e2e/out/screenshots';

export async function main(args: string[] = []): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const langs = args.length > 0 ? args : ['zh', 'en', 'ja'];
  const rig = await startRig();
  try {
    for (const lang of langs) {
      for (const theme of ['light', 'dark']) {
        const page = await rig.open(`?lang=${lang}&demo=callsheet.${lang}&chap=schedule&bench`, { storage: { nuvTheme: theme }, viewport: { width: 1440, height: 900 } });
        await page.waitForSelector('#gantt-area .gt-row');
        await page.evaluate(() => document.fonts.ready);
        await page.waitForTimeout(800); // thumbnails decode
        const name = (what: string) => join(outDir, `schedule-${lang}-${theme}-${what}.png`);
        await page.screenshot({ path: name('window') });
        await page.screenshot({ path: name('full'), fullPage: true });
        await page.click('#gantt-area .gt-row:nth-child(2) .gt-swatch');
        await page.locator('#gantt-area .page').screenshot({ path: name('palette') });
        // The print pages as the page builders get them, laid out on their own.
        await page.evaluate(() => {
          const sheet = globalThis.__nuvDebug!.printSchedule();
          sheet.id = 'print-sheet';
          sheet.style.cssText = 'position:absolute;left:0;top:0;width:1240px;padding:20px;background:var(--bg);z-index:500';
          document.body.append(sheet);
        });
        await page.waitForTimeout(300);
        await page.locator('#print-sheet').screenshot({ path: name('print') });
        await page.evaluate(() => document.getElementById('print-sheet')!.remove());
        await page.evaluate(() => globalThis.__nuvDebug!.store.setChapter('storyboard'));
        await page.click('#nuv-area .cut .cut-no');
        await page.click('#inspector [data-tb="assign"]');
        await page.waitForSelector('.bp-panel');
        await page.screenshot({ path: name('block-picker') });
        await rig.reset();
        console.log(`${lang} ${theme}: done`);
      }
    }
  } finally {
    await rig.close();
  }
}
