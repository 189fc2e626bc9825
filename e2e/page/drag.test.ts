// Reordering cards by dragging their head, with real pointer input.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { cardByDesc, cutDescs, cutNumbers, openDemo } from './helpers';

// Groups: [1 2] 3 [4 5]
const demos = { drag: makeProject().titled('Drag').withCuts(5).grouped(1, 2).grouped(4, 5).document() };

const rig = usePageRig({ demos });

const open = () => openDemo(rig, 'drag', 'Drag', '&bench');

async function centre(page: Page, selector: string) {
  const box = (await page.locator(selector).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** Presses on a card's head and moves in small steps to a point. */
async function dragHead(page: Page, desc: string, to: { x: number; y: number }) {
  const head = (await cardByDesc(page, desc).locator('.cut-no').boundingBox())!;
  await page.mouse.move(head.x + head.width / 2, head.y + head.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 12 });
}

const dragState = (page: Page) =>
  page.evaluate(() => {
    const dragging = document.querySelector<HTMLElement>('.cut.dragging');
    return {
      dragged: dragging?.querySelector('[data-field="desc"]')?.textContent ?? null,
      transform: dragging?.style.transform ?? '',
      bodyClass: document.body.classList.contains('dragging-any'),
      targets: [...document.querySelectorAll('.cut.drop-target [data-field="desc"]')].map((el) => el.textContent),
    };
  });

describe('drag to reorder', () => {
  test('a group dragged from the top onto the last cut lands after that cut’s group, and every number flashes', async () => {
    const page = await open();
    const target = await centre(page, '[data-cut="c5"] .cut-thumb');
    await dragHead(page, 'f1 cut 1', target);
    const during = await dragState(page);
    expect(during.dragged).toBe('f1 cut 1');
    expect(during.transform).toMatch(/^translate\(-?[\d.]+px, -?[\d.]+px\) scale\(1\.03\)$/);
    expect(during.bodyClass).toBe(true);
    expect(during.targets).toEqual(['f1 cut 5']);
    await page.mouse.up();

    expect(await cutDescs(page)).toEqual(['f1 cut 3', 'f1 cut 4', 'f1 cut 5', 'f1 cut 1', 'f1 cut 2']);
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02-1', 'SHOT 02-2', 'SHOT 03-1', 'SHOT 03-2']);
    expect(await page.$$eval('.cut-no.flash', (els) => els.length)).toBe(5);
    expect(await dragState(page)).toEqual({ dragged: null, transform: '', bodyClass: false, targets: [] });
  });

  test('a group dragged upwards lands before the target’s group', async () => {
    const page = await open();
    await dragHead(page, 'f1 cut 5', await centre(page, '[data-cut="c3"] .cut-thumb'));
    await page.mouse.up();
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 4', 'f1 cut 5', 'f1 cut 3']);
  });

  test('a drop onto its own continuous shot changes nothing', async () => {
    const page = await open();
    await dragHead(page, 'f1 cut 1', await centre(page, '[data-cut="c2"] .cut-thumb'));
    expect((await dragState(page)).targets).toEqual(['f1 cut 2']);
    await page.mouse.up();
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.canUndo())).toBe(false);
    expect(await page.$$eval('.cut-no.flash', (els) => els.length)).toBe(0);
  });

  test('a drop on no card springs back with the stated easing, then clears', async () => {
    const page = await open();
    await dragHead(page, 'f1 cut 3', await centre(page, '#statusbar'));
    await page.mouse.up();
    const spring = await page.evaluate(() => {
      const card = document.querySelector<HTMLElement>('[data-cut="c3"].cut')!;
      return { transition: card.style.transition, dragging: card.classList.contains('dragging') };
    });
    expect(spring).toEqual({ transition: 'transform 0.22s cubic-bezier(0.34, 1.56, 0.64, 1)', dragging: true });
    await page.waitForFunction(() => !document.querySelector('.cut.dragging'), null, { timeout: 2000 });
    expect(await dragState(page)).toEqual({ dragged: null, transform: '', bodyClass: false, targets: [] });
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    // The drag was not also a click on the head.
    expect(await page.$$eval('.cut.sel', (els) => els.length)).toBe(0);
  });

  test('a press that moves less than 5 px stays a click', async () => {
    const page = await open();
    const head = (await cardByDesc(page, 'f1 cut 4').locator('.cut-no').boundingBox())!;
    await page.mouse.move(head.x + 5, head.y + 5);
    await page.mouse.down();
    await page.mouse.move(head.x + 7, head.y + 7, { steps: 3 });
    expect((await dragState(page)).dragged).toBeNull();
    await page.mouse.up();
    expect(await page.$$eval('.cut.sel [data-field="desc"]', (els) => els.map((e) => e.textContent))).toEqual(['f1 cut 4']);
  });

  test('a press on the Hide button inside the head does not drag', async () => {
    const page = await open();
    await cardByDesc(page, 'f1 cut 3').locator('.cut-head').hover();
    const hide = (await cardByDesc(page, 'f1 cut 3').locator('[data-hide]').boundingBox())!;
    await page.mouse.move(hide.x + 3, hide.y + 3);
    await page.mouse.down();
    await page.mouse.move(hide.x + 60, hide.y + 60, { steps: 6 });
    expect((await dragState(page)).dragged).toBeNull();
    await page.mouse.up();
  });
});
