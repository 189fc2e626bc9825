// Frames of a long board: only those on or near the screen hold a picture,
// so memory follows what is on screen rather than the length of the board;
// a frame scrolled back to is drawn again.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';

const rig = usePageRig();

/** The frames in view, each as painted or not. */
const onScreen = (page: Page) =>
  page.$$eval('#nuv-area .cut-thumb img', (imgs) =>
    imgs
      .filter((img) => {
        const box = img.getBoundingClientRect();
        return box.bottom > 0 && box.top < innerHeight && box.height > 0;
      })
      .map((img) => {
        const image = img as HTMLImageElement;
        return (image.getAttribute('src') ?? '').startsWith('blob:') && image.complete && image.naturalWidth > 0;
      }),
  );

const holdingPictures = (page: Page) => page.$$eval('#nuv-area .cut-thumb img[src^="blob:"]', (imgs) => imgs.length);

async function allPainted(page: Page): Promise<void> {
  await expect.poll(async () => (await onScreen(page)).every(Boolean) && (await onScreen(page)).length > 0, { timeout: 15_000 }).toBe(true);
}

describe('a long board', () => {
  test('holds pictures for the frames near the screen only, and draws a frame again when scrolled back to', async () => {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1280, height: 860 } });
    await page.waitForFunction(() => !!globalThis.__nuvDebug);
    // 200 cuts with 1280 px frames, as a project of photographed frames.
    await page.evaluate(() => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: 1, warmup: 0, mode: 'unchanged' }));
    expect(await page.$$eval('#nuv-area .cut-thumb img', (imgs) => imgs.length)).toBeGreaterThan(150);
    await allPainted(page);

    // Down the whole board a screen at a time, letting each screen fill in.
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    let most = 0;
    for (let y = 0; y < height; y += 700) {
      await page.evaluate((top) => window.scrollTo(0, top), y);
      await allPainted(page);
      most = Math.max(most, await holdingPictures(page));
    }
    // Within a screen above and below: a few rows of four, never the board.
    expect(most).toBeLessThan(60);
    expect(await holdingPictures(page)).toBeLessThan(60);

    await page.evaluate(() => window.scrollTo(0, 0));
    await allPainted(page);
  }, 120_000);

  test('draws the frames of a screen left before they were drawn, once it is back', async () => {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1280, height: 860 } });
    await page.waitForFunction(() => !!globalThis.__nuvDebug);
    await page.evaluate(() => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: 1, warmup: 0, mode: 'unchanged' }));
    await allPainted(page);
    // Passing through the middle of the board asks for its frames; leaving
    // again at once, before most are drawn, must not strand them undrawn.
    const middle = await page.evaluate(() => document.documentElement.scrollHeight / 2);
    for (let pass = 0; pass < 3; pass++) {
      await page.evaluate((top) => {
        window.scrollTo(0, top);
        return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      }, middle);
      await page.evaluate(() => window.scrollTo(0, 0));
      await allPainted(page);
    }
    await page.evaluate((top) => window.scrollTo(0, top), middle);
    await allPainted(page);
  }, 120_000);
});
