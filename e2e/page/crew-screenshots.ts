// Screenshots of the staff chapter and the call sheet of the callsheet sample,
// in all three languages and both themes:
//   npx vite build && node bench/run.mjs e2e/page/crew-screenshots.ts
// (writes e2e/out/screenshots/{lang}-{theme}-staff.png and -callsheet.png)
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from './browser';
import { demoDir } from './server';

const outDir = 'e2e/out/screenshots';

function sampleFor(lang: string): string {
  for (const name of [`callsheet.${lang}`, 'callsheet']) if (existsSync(join(demoDir, `${name}.json`))) return name;
  return 'callsheet';
}

export async function main(): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const rig = await startRig();
  try {
    for (const lang of ['zh', 'en', 'ja']) {
      for (const theme of ['light', 'dark']) {
        const name = (what: string) => join(outDir, `${lang}-${theme}-${what}.png`);
        const page = await rig.open(`?lang=${lang}&demo=${sampleFor(lang)}&chap=staff`, { storage: { nuvTheme: theme }, viewport: { width: 1440, height: 1000 } });
        await page.waitForSelector('.staffpage');
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: name('staff'), fullPage: true });
        await page.click('.chap[data-chapter="schedule"]');
        await page.waitForSelector('.callsheet');
        await page.locator('.callsheet').screenshot({ path: name('callsheet') });
        // The copy the PDF export captures: the page inside a print container.
        await page.evaluate(() => {
          const holder = document.createElement('div');
          holder.className = 'print-page pdf-capture-look';
          holder.style.cssText = 'width:1560px;padding:20px;background:var(--bg)';
          holder.append(document.querySelector('#callsheet-area .page')!.cloneNode(true));
          document.body.replaceChildren(holder);
        });
        await page.locator('.print-page').screenshot({ path: name('callsheet-print') });
        await rig.reset();
        console.log(`${lang} ${theme}: done`);
      }
    }
  } finally {
    await rig.close();
  }
}
