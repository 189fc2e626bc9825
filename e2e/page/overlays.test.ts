// Overlays on top of overlays, and the backdrop that cancels: Escape closes
// only the topmost one, and a drag that ends over the backdrop is not a click
// on it.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { documentOf, openDemo } from './helpers';
import { solidPng } from './image-files';

const demos = { frames: makeProject().titled('Frames').withCuts(2).document() };

const rig = usePageRig({ demos });

const count = (page: Page, selector: string) => page.$$eval(selector, (els) => els.length);

/** The page as the desktop window shows it, with a host that answers no
 *  command: enough for the hub, which lists recent projects from the page. */
async function openWithHost(): Promise<Page> {
  const context = await rig.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(() => {
    const refuse = () => Promise.reject('unavailable');
    (window as unknown as { __NUV_HOST__: unknown }).__NUV_HOST__ = Object.freeze({ invoke: refuse, shell: refuse });
  });
  const page = await context.newPage();
  page.setDefaultTimeout(15_000);
  page.on('close', () => void context.close().catch(() => undefined));
  page.on('dialog', (dialog) => void dialog.dismiss());
  await page.goto(rig.server.url + '/?lang=en');
  await page.waitForSelector('#app .topbar');
  return page;
}

describe('stacked overlays', () => {
  test('the aspect chooser opened from the hub: Escape closes the chooser, then the hub', async () => {
    const page = await openWithHost();
    try {
      await page.click('#btn-hub');
      await page.waitForSelector('.hub-overlay');
      await page.click('[data-hubnew="ppm"]');
      await page.waitForSelector('.nd-overlay .nd-aspect');

      await page.keyboard.press('Escape');
      expect(await count(page, '.nd-overlay')).toBe(0);
      expect(await count(page, '.hub-overlay')).toBe(1);

      await page.keyboard.press('Escape');
      expect(await count(page, '.hub-overlay')).toBe(0);
      expect(await page.evaluate(() => document.body.classList.contains('overlay-open'))).toBe(false);
    } finally {
      await page.close();
    }
  });

  test('a backdrop click on the chooser closes only the chooser', async () => {
    const page = await openWithHost();
    try {
      await page.click('#btn-hub');
      await page.click('[data-hubnew="ppm"]');
      await page.waitForSelector('.nd-overlay .nd-aspect');
      await page.mouse.click(5, 5);
      expect(await count(page, '.nd-overlay')).toBe(0);
      expect(await count(page, '.hub-overlay')).toBe(1);
    } finally {
      await page.close();
    }
  });
});

describe('the backdrop', () => {
  test('moving the picture in the crop dialog and letting go over the backdrop keeps the dialog and the crop', async () => {
    const page = await openDemo(rig, 'frames', 'Frames', '&bench');
    await page.click('.chap[data-chapter="storyboard"]');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('[data-thumb="c1"]')]);
    await chooser.setFiles([{ name: 'square.png', mimeType: 'image/png', buffer: solidPng(300, 300, [200, 40, 40, 255]) }]);
    await page.waitForSelector('.crop-stage');
    const stage = (await page.locator('.crop-stage').boundingBox())!;
    const imageTop = () => page.$eval('.crop-img', (img) => Math.round(img.getBoundingClientRect().top));
    const before = await imageTop();

    // Drag the picture down and let go far outside the panel, in the dark.
    await page.mouse.move(stage.x + 300, stage.y + 150);
    await page.mouse.down();
    await page.mouse.move(stage.x + 300, stage.y + 300, { steps: 4 });
    await page.mouse.move(10, 890, { steps: 4 });
    await page.mouse.up();
    // WebKit aims the click that ends this drag at the backdrop; Chromium aims
    // it at the captured stage, so the test delivers it the way WebKit does.
    await page.$eval('.crop-overlay', (el) => el.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, clientX: 10, clientY: 890 })));
    expect(await count(page, '.crop-overlay')).toBe(1);
    expect(await imageTop()).toBeGreaterThan(before);

    await page.click('.crop-apply');
    expect(await count(page, '.crop-overlay')).toBe(0);
    expect((await documentOf(page)).cuts[0].imageRef).toMatch(/^data:image\/jpeg/);

    // A press and release on the backdrop itself still cancels.
    await page.click('[data-thumb="c1"]');
    await page.waitForSelector('.crop-stage');
    await page.mouse.click(10, 890);
    expect(await count(page, '.crop-overlay')).toBe(0);
  });
});
