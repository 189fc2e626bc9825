// Tablet behaviour with touch input: long-press selection, touch-select mode,
// the zoom rule and the touch-only undo buttons.
import type { CDPSession, Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig, type OpenOptions } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { cardByDesc, cutDescs, openDemo, statusText, toolbarText } from './helpers';

const demos = {
  touch: makeProject().titled('Touch').withCuts(5).document(),
  'touch-scout': makeProject().titled('Touch scout').withCuts(2).withScout(1).document(),
};
const tablet: OpenOptions = { hasTouch: true, tablet: true };

const rig = usePageRig({ demos });

async function centreOf(page: Page, selector: string) {
  const box = (await page.locator(selector).first().boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

function fingers(cdp: CDPSession) {
  return {
    down: (p: { x: number; y: number }) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] }),
    move: (p: { x: number; y: number }) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: p.x, y: p.y }] }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

async function longPress(page: Page, selector: string, holdMs = 650) {
  const cdp = await page.context().newCDPSession(page);
  const touch = fingers(cdp);
  await touch.down(await centreOf(page, selector));
  await page.waitForTimeout(holdMs);
  await touch.up();
  await cdp.detach();
}

const tap = async (page: Page, selector: string) => {
  const p = await centreOf(page, selector);
  await page.touchscreen.tap(p.x, p.y);
};
const selected = (page: Page) => page.$$eval('#nuv-area .cut.sel [data-field="desc"]', (els) => els.map((el) => el.textContent));
const frame = (n: number) => `[data-cut="c${n}"] .cut-thumb`;

describe('long press and touch selection', () => {
  test('a long press starts touch selection; taps then toggle cards in place; tapping the only one left ends it', async () => {
    const page = await openDemo(rig, 'touch', 'Touch', '', tablet);
    await longPress(page, frame(2));
    expect(await selected(page)).toEqual(['f1 cut 2']);
    expect(await toolbarText(page)).toBe('1 selected ⇒ Assign to block Delete selected Done Tap cards to select/deselect · press “Done” to finish');
    expect(await page.evaluate(() => document.body.classList.contains('sel-mode'))).toBe(true);

    // Taps repaint only the card, not the board.
    await page.evaluate(() => ((document.querySelector('#nuv-area .page') as HTMLElement & { mark?: number }).mark = 1));
    await tap(page, frame(4));
    expect(await selected(page)).toEqual(['f1 cut 2', 'f1 cut 4']);
    expect(await toolbarText(page)).toMatch(/^2 selected Link as one group ⇒ Assign to block Delete selected Done/);
    // Texts do not take taps in this mode: a tap on a description picks the card.
    await tap(page, '[data-cut="c5"] [data-field="desc"]');
    expect(await selected(page)).toEqual(['f1 cut 2', 'f1 cut 4', 'f1 cut 5']);
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-field') ?? null)).toBeNull();
    await tap(page, frame(5));
    await tap(page, frame(2));
    expect(await selected(page)).toEqual(['f1 cut 4']);
    expect(await page.evaluate(() => (document.querySelector('#nuv-area .page') as HTMLElement & { mark?: number }).mark)).toBe(1);

    await tap(page, frame(4));
    expect(await selected(page)).toEqual([]);
    expect(await page.evaluate(() => document.body.classList.contains('sel-mode'))).toBe(false);
    // Back to normal taps: a tap selects one card.
    await tap(page, frame(3));
    expect(await selected(page)).toEqual(['f1 cut 3']);
    expect(await toolbarText(page)).toMatch(/^SHOT 03 Add shot \(after\)/);
  });

  test('"Done" ends touch selection and clears it', async () => {
    const page = await openDemo(rig, 'touch', 'Touch', '', tablet);
    await longPress(page, frame(1));
    await tap(page, frame(3));
    await tap(page, '[data-tb="done"]');
    expect(await selected(page)).toEqual([]);
    expect(await page.evaluate(() => document.body.classList.contains('sel-mode'))).toBe(false);
  });

  test('a long press on a card already in a selection makes it the only one', async () => {
    const page = await openDemo(rig, 'touch', 'Touch', '&bench', tablet);
    await page.evaluate(() => {
      const store = globalThis.__nuvDebug!.store;
      store.select('c1');
      store.toggleSelect('c3');
    });
    expect(await selected(page)).toEqual(['f1 cut 1', 'f1 cut 3']);
    await longPress(page, frame(3));
    expect(await selected(page)).toEqual(['f1 cut 3']);
    expect(await toolbarText(page)).toMatch(/^1 selected .* Done/);
  });

  test.each([
    ['a finger that moves more than 8 px', 'move'],
    ['a press on the card head (the drag handle)', 'head'],
    ['a press on editable text', 'text'],
    ['a press shorter than 450 ms', 'short'],
  ])('%s does not start touch selection', async (_, kind) => {
    const page = await openDemo(rig, 'touch', 'Touch', '', tablet);
    const cdp = await page.context().newCDPSession(page);
    const touch = fingers(cdp);
    const where = kind === 'head' ? '[data-cut="c2"] .cut-no' : kind === 'text' ? '[data-cut="c2"] [data-field="desc"]' : frame(2);
    const p = await centreOf(page, where);
    await touch.down(p);
    if (kind === 'move') await touch.move({ x: p.x + 6, y: p.y + 5 });
    await page.waitForTimeout(kind === 'short' ? 200 : 650);
    await touch.up();
    await page.waitForTimeout(100);
    expect(await page.evaluate(() => document.body.classList.contains('sel-mode'))).toBe(false);
    expect(await toolbarText(page)).not.toMatch(/selected/);
  });

  test('a touch press on the Scout switch reveals its ✕ for a while instead of switching', async () => {
    const page = await openDemo(rig, 'touch-scout', 'Touch scout', '', tablet);
    const clear = page.locator('[data-clearallscout]');
    expect(await clear.evaluate((el) => getComputedStyle(el).visibility)).toBe('hidden');
    await longPress(page, '[data-scoutmode="1"]');
    expect(await clear.evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    expect(await page.getAttribute('[data-scoutmode="1"]', 'class')).not.toContain('on');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-clearallscout]')!).visibility === 'hidden', null, { timeout: 6000 });
  });
});

describe('tablet window', () => {
  test('zoom follows the window width on tablets and is left alone elsewhere', async () => {
    const page = await rig.open('?lang=en', { ...tablet, viewport: { width: 930, height: 800 } });
    const zoom = () => page.evaluate(() => document.documentElement.style.zoom);
    expect(await zoom()).toBe('0.75');
    await page.setViewportSize({ width: 1500, height: 800 });
    await page.waitForFunction(() => document.documentElement.style.zoom === '1');
    await page.setViewportSize({ width: 620, height: 800 });
    await page.waitForFunction(() => document.documentElement.style.zoom === '0.5');

    const desktop = await rig.open('?lang=en', { viewport: { width: 930, height: 800 } });
    expect(await desktop.evaluate(() => document.documentElement.style.zoom)).toBe('');
  });

  test('touch devices get the undo buttons with a toast, and touch wording in the status line', async () => {
    const page = await openDemo(rig, 'touch', 'Touch', '', tablet);
    expect(await statusText(page)).toMatch(/Drag ⠿ to reorder · tap text to edit · long-press for multi-select · Undo lives top right$/);
    expect(await page.isVisible('#btn-undo')).toBe(true);
    expect(await page.isDisabled('#btn-undo')).toBe(true);
    await tap(page, frame(2));
    await tap(page, '[data-tb="delete"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    await tap(page, '#btn-undo');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    expect(await page.textContent('.nuv-toast')).toBe('↩︎ Undo');
    await page.waitForSelector('.nuv-toast', { state: 'detached', timeout: 2000 });
    await tap(page, '#btn-redo');
    expect(await page.textContent('.nuv-toast')).toBe('↪︎ Redo');
    expect(await cutDescs(page)).toHaveLength(4);
    // No hover on a tablet: the hover-only card buttons are not there at all.
    expect(await page.$$eval('#nuv-area [data-hide]', (els) => els.length)).toBe(0);
  });
});
