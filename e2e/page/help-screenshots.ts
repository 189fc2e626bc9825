// Screenshots of the help overlay (both tabs, both themes), each user guide in
// full, and the update bar, in all three languages:
//   npx vite build && node bench/run.mjs e2e/page/help-screenshots.ts
// (writes e2e/out/screenshots/help-*.png)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from './browser';

const outDir = 'e2e/out/screenshots';

export async function main(): Promise<void> {
  mkdirSync(outDir, { recursive: true });
  const rig = await startRig();
  try {
    for (const lang of ['zh', 'en', 'ja']) {
      for (const theme of ['light', 'dark']) {
        const page = await rig.open(`?lang=${lang}&chap=agenda`, { storage: { nuvTheme: theme }, viewport: { width: 1440, height: 900 } });
        const name = (what: string) => join(outDir, `help-${lang}-${theme}-${what}.png`);
        await page.click('#btn-help');
        await page.waitForSelector('.help-overlay');
        await page.waitForTimeout(600);
        await page.screenshot({ path: name('guide') });
        await page.click('[data-helptab="about"]');
        await page.screenshot({ path: name('about') });
        if (theme === 'light') {
          const guide = await page.$eval('.help-guide', (frame) => (frame as HTMLIFrameElement).srcdoc);
          const full = await rig.browser.newPage({ viewport: { width: 1100, height: 900 } });
          await full.setContent(guide);
          await full.screenshot({ path: join(outDir, `help-${lang}-guide-full.png`), fullPage: true });
          await full.close();
        }
        await rig.reset();
        console.log(`${lang} ${theme}: done`);
      }
      // The update bar, with a stand-in host and a manifest answered here.
      const context = await rig.browser.newContext({ viewport: { width: 1440, height: 900 } });
      await context.addInitScript(() => {
        (window as unknown as { __NUV_HOST__: unknown }).__NUV_HOST__ = Object.freeze({ invoke: () => Promise.reject('none'), shell: () => Promise.resolve(null) });
      });
      await context.route(
        (url) => !url.href.startsWith(rig.server.url),
        (route) => route.fulfill({ json: { version: '1.9.0', notes: 'Faster PDF export', notesI18n: { zh: 'PDF 匯出更快', ja: 'PDF の書き出しが速くなりました' } }, headers: { 'access-control-allow-origin': '*' } }),
      );
      const page = await context.newPage();
      await page.goto(`${rig.server.url}/?lang=${lang}&chap=agenda`);
      await page.waitForSelector('.update-bar', { timeout: 15_000 });
      await page.screenshot({ path: join(outDir, `help-${lang}-update-bar.png`), clip: { x: 640, y: 700, width: 800, height: 200 } });
      await context.close();
    }
  } finally {
    await rig.close();
  }
}
