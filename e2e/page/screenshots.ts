// Screenshots of the cover, the agenda and a storyboard, in both themes and
// all three languages, for looking at the page as a user sees it:
//   npm run screenshots        (writes e2e/out/screenshots/*.png)
//   make screenshot            (only the small board picture of the README, docs/board.jpg)
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from './browser';
import { demoDir } from './server';

const outDir = 'e2e/out/screenshots';

/** The magicstone sample in the language when there is one, else the built-in sample. */
function sampleFor(lang: string): string {
  for (const name of [`magicstone.${lang}`, 'magicstone']) if (existsSync(join(demoDir, `${name}.json`))) return `&demo=${name}`;
  return '';
}

/** The README's picture: the English storyboard, light theme, small enough to keep in the repository. */
async function readmeBoard(): Promise<void> {
  mkdirSync('docs', { recursive: true });
  const rig = await startRig();
  try {
    const page = await rig.open(`?lang=en${sampleFor('en')}&chap=storyboard`, { storage: { nuvTheme: 'light' }, viewport: { width: 1280, height: 760 } });
    await page.waitForLoadState('networkidle');
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(1200); // let the number flash and image decoding settle
    await page.screenshot({ path: 'docs/board.jpg', type: 'jpeg', quality: 72 });
  } finally {
    await rig.close();
  }
}

export async function main(args: string[] = []): Promise<void> {
  if (args[0] === 'readme') return readmeBoard();
  mkdirSync(outDir, { recursive: true });
  const rig = await startRig();
  try {
    for (const lang of ['zh', 'en', 'ja']) {
      for (const theme of ['light', 'dark']) {
        const page = await rig.open(`?lang=${lang}${sampleFor(lang)}&chap=agenda`, { storage: { nuvTheme: theme }, viewport: { width: 1440, height: 900 } });
        await page.waitForLoadState('networkidle');
        await page.evaluate(() => document.fonts.ready);
        const name = (what: string) => join(outDir, `${lang}-${theme}-${what}.png`);
        await page.screenshot({ path: name('window-agenda') });
        await page.locator('.cover-page').screenshot({ path: name('cover') });
        await page.locator('.agenda-page').screenshot({ path: name('agenda') });
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.click('.chap[data-chapter="storyboard"]');
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        await page.waitForTimeout(1200); // let the number flash and image decoding settle
        await page.screenshot({ path: name('storyboard') });
        // Further down: a page that came into view while scrolling.
        await page.evaluate(() => window.scrollBy(0, 1400));
        await page.waitForTimeout(400);
        await page.screenshot({ path: name('storyboard-scrolled') });
        await rig.reset();
        console.log(`${lang} ${theme}: done`);
      }
    }
  } finally {
    await rig.close();
  }
}
