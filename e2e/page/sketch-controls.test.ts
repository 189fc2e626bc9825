// The sketch editor's controls in Chromium with real pointer and key input:
// the colour popover and "我的顏色", the size slider, renaming and reordering
// layers, the Escape order, finger taps, and drawing on a zoomed tablet page.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { makeProject } from '../../ui/core/test-fixtures';
import { usePageRig, type OpenOptions } from './browser';
import { documentOf, openDemo } from './helpers';
import { drawStroke, line } from './sketch-input';

const rig = usePageRig({ demos: { blank: makeProject().titled('Blank').withCuts(2).document() } });

async function openEditor(options: OpenOptions = {}): Promise<Page> {
  const page = await openDemo(rig, 'blank', 'Blank', '&bench&chap=storyboard', options);
  page.on('dialog', (dialog) => void dialog.accept());
  await page.evaluate(() => globalThis.__nuvDebug!.store.select('c1'));
  await page.click('[data-tb="sketch"]');
  await page.waitForSelector('.sk-canvas');
  return page;
}

const sketchOf = async (page: Page) => (await documentOf(page)).cuts.find((c: { id: string }) => c.id === 'c1').sketch;
const finish = async (page: Page) => {
  await page.click('[data-sk="done"]');
  await page.waitForSelector('.sk-overlay', { state: 'detached' });
};
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
/** Pixels of the selection's blue on the shown surface, after a frame. */
const selectionInk = (page: Page) =>
  page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const canvas = document.querySelector<HTMLCanvasElement>('.sk-canvas')!;
    const data = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (Math.abs(data[i] - 0x18) < 12 && Math.abs(data[i + 1] - 0x5f) < 12 && Math.abs(data[i + 2] - 0xa5) < 12) count++;
    return count;
  });
const savedShown = (page: Page) => page.$$eval('[data-saved]', (els) => els.map((el) => (el as HTMLElement).dataset.saved));

/** The classic HSL to RGB conversion, written independently of the editor's. */
function hslHex(h: number, s: number, l: number): string {
  s /= 100;
  l /= 100;
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const p = 2 * l - q;
  const channel = (t: number) => {
    t = (t + 1) % 1;
    const v = t < 1 / 6 ? p + (q - p) * 6 * t : t < 1 / 2 ? q : t < 2 / 3 ? p + (q - p) * (2 / 3 - t) * 6 : p;
    return Math.round(v * 255).toString(16).padStart(2, '0');
  };
  const hue = h / 360;
  return `#${channel(hue + 1 / 3)}${channel(hue)}${channel(hue - 1 / 3)}`;
}

/** Presses the mouse on an element's centre, holds it, and lets go. */
async function press(page: Page, selector: string, holdMs: number): Promise<void> {
  const box = (await page.locator(selector).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(holdMs);
  await page.mouse.up();
}

describe('custom colours', () => {
  test('sliders and swatches set the colour; "使用這個顏色" saves it unless it is always at hand; the custom button switches back', async () => {
    const page = await openEditor();
    await page.click('[data-sk="custom"]');
    expect(await page.locator('[data-pick]').count()).toBe(16);
    expect(await page.textContent('.sk-savedtitle')).toBe('我的顏色');

    // A swatch is always at hand: it becomes current but is not saved.
    await page.click('[data-pick="#46a758"]');
    await page.click('[data-sk="usecolor"]');
    expect(await page.isHidden('.sk-pop')).toBe(true);
    expect(await stored(page, 'nuvSkColorSaved')).toBe('[]');
    expect(await stored(page, 'nuvSkColorCustom')).toBe('#46a758');

    // Slider positions clicked with the mouse; the colour follows the HSL formulas.
    await page.click('[data-sk="custom"]');
    for (const [channel, at] of [['h', 0.6], ['s', 0.8], ['l', 0.3]] as const) {
      const box = (await page.locator(`[data-hsl="${channel}"]`).boundingBox())!;
      await page.mouse.click(box.x + box.width * at, box.y + box.height / 2);
    }
    const hsl = await page.$$eval('[data-hsl]', (els) => els.map((el) => Number((el as HTMLInputElement).value)));
    expect(hsl[0]).toBeGreaterThan(150);
    expect(hsl[2]).toBeLessThan(50);
    const colour = hslHex(hsl[0], hsl[1], hsl[2]);
    expect(await page.textContent('.sk-preview code')).toBe(colour);
    await page.click('[data-sk="usecolor"]');
    // Written at once when the popover closes, not after the quiet period.
    expect(JSON.parse((await stored(page, 'nuvSkColorSaved'))!)).toEqual([colour]);
    expect(await stored(page, 'nuvSkColor')).toBe(colour);

    await drawStroke(page, line([100, 100], [400, 120], 12));
    // A preset, then the custom button: back to the custom colour without the popover.
    await page.click('[data-color="#b3341c"]');
    await drawStroke(page, line([100, 200], [400, 220], 12));
    await page.click('[data-sk="custom"]');
    expect(await page.isHidden('.sk-pop')).toBe(true);
    await drawStroke(page, line([100, 300], [400, 320], 12));
    // With the custom colour current, the button opens the popover, which lists the saved colour.
    await page.click('[data-sk="custom"]');
    expect(await savedShown(page)).toEqual([colour]);
    await page.keyboard.press('Escape');
    await finish(page);
    expect((await sketchOf(page)).scene.map((s: { color?: string }) => s.color)).toEqual([colour, '#b3341c', colour]);
    await page.close();
  });

  test('a long press marks a saved colour and the next click on it deletes it; any other click clears the mark', async () => {
    const page = await openEditor({ storage: { nuvSkColorSaved: '["#123456","#654321","#abcdef"]', nuvSkColorCustom: '#123456', nuvSkColor: '#123456' } });
    await page.click('[data-sk="custom"]');
    expect(await savedShown(page)).toEqual(['#123456', '#654321', '#abcdef']);

    // A short press is a click: it takes the colour and marks nothing.
    await press(page, '[data-saved="#654321"]', 100);
    expect(await page.locator('.sk-swatch.marked').count()).toBe(0);
    expect(await page.textContent('.sk-preview code')).toBe('#654321');

    // Held, then another click elsewhere in the popover: the mark goes, the colour stays.
    await press(page, '[data-saved="#654321"]', 600);
    expect(await page.locator('[data-saved="#654321"].marked').count()).toBe(1);
    await page.click('[data-pick="#e5484d"]');
    expect(await page.locator('.sk-swatch.marked').count()).toBe(0);
    expect(await savedShown(page)).toEqual(['#123456', '#654321', '#abcdef']);

    // Held, then clicked once more: deleted, and the list is stored.
    await press(page, '[data-saved="#abcdef"]', 600);
    await page.click('[data-saved="#abcdef"]');
    expect(await savedShown(page)).toEqual(['#123456', '#654321']);
    await page.keyboard.press('Escape');
    expect(JSON.parse((await stored(page, 'nuvSkColorSaved'))!)).toEqual(['#123456', '#654321']);
    await page.close();
  });
});

describe('size slider', () => {
  test('the knob follows the pointer, snaps to exactly 1 near the middle, and the size is stored on release', async () => {
    const page = await openEditor();
    const slider = (await page.locator('[data-sk="size"]').boundingBox())!;
    /** Drags the knob to the position of multiplier `size` (+ `nudge` px) and answers what was stored. */
    const dragTo = async (size: number, nudge = 0) => {
      const knob = (await page.locator('.sk-knob').boundingBox())!;
      await page.mouse.move(knob.x + knob.width / 2, slider.y + slider.height / 2);
      await page.mouse.down();
      await page.mouse.move(slider.x + 10 + ((size - 0.5) / 1.7) * 92 + nudge, slider.y + slider.height / 2, { steps: 4 });
      await page.mouse.up();
      return Number(await stored(page, 'nuvSkSizePen'));
    };
    const cases: [number, number, (v: number) => void][] = [
      [2.2, 30, (v) => expect(v).toBe(2.2)],
      [1.05, 0, (v) => expect(v).toBe(1)],
      [0.95, 0, (v) => expect(v).toBe(1)],
      [1.12, 0, (v) => expect(v).toBeCloseTo(1.12, 1)],
      [0.5, -30, (v) => expect(v).toBe(0.5)],
      [1.5, 0, (v) => expect(v).toBeCloseTo(1.5, 1)],
    ];
    for (const [size, nudge, check] of cases) {
      const value = await dragTo(size, nudge);
      check(value);
      const left = await page.$eval('.sk-knob', (el) => parseFloat((el as HTMLElement).style.left));
      expect(left).toBeCloseTo(10 + ((value - 0.5) / 1.7) * 92, 0);
    }
    const state = JSON.parse((await stored(page, 'nuvSkState:' + (await documentOf(page)).films[0].id))!);
    expect(state.sizes.pen).toBeCloseTo(1.5, 1);
    // The marker keeps its own size.
    expect(state.sizes.marker).toBe(1);
    await drawStroke(page, line([100, 100], [400, 120], 12));
    await dragTo(1, 2);
    await drawStroke(page, line([100, 200], [400, 220], 12));
    await finish(page);
    const [wide, plain] = (await sketchOf(page)).scene;
    expect(wide.size).toBeCloseTo(1.5, 1);
    expect('size' in plain).toBe(false);
    await page.close();
  });
});

describe('layers', () => {
  const extraNames = async (page: Page) => ((await sketchOf(page)).extra ?? []).map((l: { name: string }) => l.name);
  const currentLayer = (page: Page) => page.textContent('[data-sk="layers"]');
  const showLayers = async (page: Page) => {
    if (!(await page.isVisible('.sk-layers'))) await page.click('[data-sk="layers"]');
  };

  test('clicking the current extra layer\'s name renames it; an unchanged name or Escape changes nothing', async () => {
    const page = await openEditor();
    await page.click('[data-sk="layers"]');
    await page.click('[data-sk="addlayer"]');
    await page.click('[data-sk="addlayer"]');
    await page.keyboard.press('Escape');
    // A stroke, so that finishing keeps the sketch.
    await drawStroke(page, line([100, 100], [400, 120], 12));
    await showLayers(page);
    // Not current: the click only makes it current.
    await page.click('[data-rename="0"]');
    expect(await page.locator('.nd-input').count()).toBe(0);
    expect(await currentLayer(page)).toBe('圖層：圖層 1');

    await page.click('[data-rename="0"]');
    expect(await page.textContent('.nd-title')).toBe('圖層名稱');
    expect(await page.inputValue('.nd-input')).toBe('圖層 1');
    await page.fill('.nd-input', '  背景 A/B ');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.nd-input', { state: 'detached' });
    expect(await currentLayer(page)).toBe('圖層：背景 A-B');

    // Escape while the prompt is open closes the prompt only.
    await showLayers(page);
    await page.click('[data-rename="0"]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.nd-input', { state: 'detached' });
    expect(await page.locator('.sk-overlay').count()).toBe(1);
    // The same name again adds no undo step: one undo takes back the rename.
    await showLayers(page);
    await page.click('[data-rename="0"]');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.nd-input', { state: 'detached' });
    await page.keyboard.press('Control+z');
    expect(await currentLayer(page)).toBe('圖層：圖層 1');
    await page.keyboard.press('Control+Shift+z');
    await finish(page);
    expect(await extraNames(page)).toEqual(['背景 A-B', '圖層 2']);
    await page.close();
  });

  test('dragging a grip moves the layer by whole rows; the current layer follows; a small drag does nothing', async () => {
    const page = await openEditor();
    await page.click('[data-sk="layers"]');
    for (let i = 0; i < 3; i++) await page.click('[data-sk="addlayer"]');
    const rowNames = () => page.$$eval('.sk-layers .sk-layer .sk-lname', (els) => els.map((el) => el.textContent));
    expect(await rowNames()).toEqual(['圖層 3', '圖層 2', '圖層 1', '人物', '場景']);
    const drag = async (index: number, rows: number) => {
      const grip = (await page.locator(`[data-grip="${index}"]`).boundingBox())!;
      const row = (await page.locator(`[data-layer="${index}"]`).boundingBox())!;
      await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
      await page.mouse.down();
      await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2 + rows * row.height, { steps: 6 });
      await page.mouse.up();
    };
    // Three pixels: nothing moves.
    const grip = (await page.locator('[data-grip="2"]').boundingBox())!;
    await page.mouse.move(grip.x + 3, grip.y + 3);
    await page.mouse.down();
    await page.mouse.move(grip.x + 3, grip.y + 6);
    await page.mouse.up();
    expect(await rowNames()).toEqual(['圖層 3', '圖層 2', '圖層 1', '人物', '場景']);

    // The current top layer two rows down: it is now the lowest extra layer, still current.
    await drag(2, 2);
    expect(await rowNames()).toEqual(['圖層 2', '圖層 1', '圖層 3', '人物', '場景']);
    expect(await currentLayer(page)).toBe('圖層：圖層 3');
    // Another layer dragged past the current one: the current index moves with it.
    await drag(2, 2);
    expect(await rowNames()).toEqual(['圖層 1', '圖層 3', '圖層 2', '人物', '場景']);
    expect(await currentLayer(page)).toBe('圖層：圖層 3');
    // Past the end of the list: clamped to the bottom extra row.
    await drag(2, 5);
    expect(await rowNames()).toEqual(['圖層 3', '圖層 2', '圖層 1', '人物', '場景']);
    expect(await currentLayer(page)).toBe('圖層：圖層 3');
    await page.keyboard.press('Escape');
    // A stroke lands on the current layer wherever it moved.
    await drawStroke(page, line([100, 100], [400, 120], 12));
    await finish(page);
    const extra = (await sketchOf(page)).extra;
    expect(extra.map((l: { name: string; strokes: unknown[] }) => [l.name, l.strokes.length])).toEqual([['圖層 1', 0], ['圖層 2', 0], ['圖層 3', 1]]);
    await page.close();
  });
});

describe('keys and taps', () => {
  test('Escape closes a popover, then clears the selection, then closes the editor without saving', async () => {
    const page = await openEditor();
    await drawStroke(page, line([200, 200], [400, 200], 21));
    await page.click('[data-sk="select"]');
    await drawStroke(page, [[150, 150], [450, 150], [450, 260], [150, 260], [150, 150]]);
    await page.click('[data-sk="help"]');
    expect(await page.isVisible('.sk-help')).toBe(true);
    expect(await selectionInk(page)).toBeGreaterThan(100);
    await page.keyboard.press('Escape');
    expect(await page.isHidden('.sk-pop')).toBe(true);
    expect(await selectionInk(page)).toBeGreaterThan(100);
    await page.keyboard.press('Escape');
    expect(await page.locator('.sk-overlay').count()).toBe(1);
    expect(await selectionInk(page)).toBe(0);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });
    expect((await sketchOf(page)) ?? null).toBeNull();
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.canUndo())).toBe(false);
    await page.close();
  });

  test('two fingers undo and three redo; a tap that moves or lingers does nothing', async () => {
    const page = await openEditor();
    for (const y of [100, 200, 300]) await drawStroke(page, line([100, y], [300, y], 10), 'pen');
    const session = await page.context().newCDPSession(page);
    const box = (await page.locator('.sk-canvas').boundingBox())!;
    const at = (i: number, dx = 0) => ({ x: box.x + 300 + i * 40 + dx, y: box.y + 200, id: i + 1 });
    const tap = async (fingers: number, { moveBy = 0, holdMs = 0 } = {}) => {
      const points = Array.from({ length: fingers }, (_, i) => at(i));
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      if (moveBy) await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points.map((p, i) => at(i, moveBy)) });
      if (holdMs) await page.waitForTimeout(holdMs);
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(30);
    };
    const strokeYs = async () => {
      await finish(page);
      const sketch = await sketchOf(page);
      // Reopened with strokes on the scene, the editor draws on the figure layer.
      const ys = [...(sketch?.scene ?? []), ...(sketch?.figure ?? [])].map((s: { pts: number[][] }) => Math.round(s.pts[0][1]));
      await page.click('[data-thumb="c1"]');
      await page.waitForSelector('.sk-canvas');
      return ys;
    };
    await tap(2);
    await tap(2);
    await tap(3);
    expect(await page.isDisabled('[data-sk="redo"]')).toBe(false);
    // Reopening starts a new history, so read the strokes only at the end of each case.
    await tap(2, { moveBy: 40 });
    await tap(2, { holdMs: 450 });
    await tap(3, { holdMs: 450 });
    expect(await strokeYs()).toEqual([100, 200]);
    // A single finger does nothing; four fingers count as a redo.
    await drawStroke(page, line([100, 400], [300, 400], 10), 'pen');
    await tap(2);
    await tap(1);
    expect(await page.isDisabled('[data-sk="redo"]')).toBe(false);
    await tap(4);
    expect(await page.isDisabled('[data-sk="redo"]')).toBe(true);
    expect(await strokeYs()).toEqual([100, 200, 400]);
    await page.close();
  });
});

describe('tablet zoom', () => {
  test('on a zoomed page a pen stroke lands under the tip', async () => {
    // 1000 px wide: the tablet page zooms to 1000 ÷ 1240.
    const page = await openEditor({ viewport: { width: 1000, height: 800 }, tablet: true, hasTouch: true });
    expect(Number(await page.evaluate(() => getComputedStyle(document.documentElement).zoom))).toBeCloseTo(1000 / 1240, 3);
    // Where the surface is on screen, from the browser's own hit geometry.
    const box = (await page.locator('.sk-canvas').boundingBox())!;
    const session = await page.context().newCDPSession(page);
    const fractions = Array.from({ length: 30 }, (_, i) => [0.2 + (0.6 * i) / 29, 0.25 + (0.5 * i) / 29]);
    const send = (type: string, [fx, fy]: number[], buttons: number) =>
      session.send('Input.dispatchMouseEvent', {
        type, x: box.x + fx * box.width, y: box.y + fy * box.height, button: 'left', buttons, clickCount: type === 'mouseMoved' ? 0 : 1, pointerType: 'pen', force: 0.5,
      } as never);
    await send('mousePressed', fractions[0], 1);
    for (const f of fractions.slice(1)) await send('mouseMoved', f, 1);
    await send('mouseReleased', fractions[fractions.length - 1], 0);
    await finish(page);
    const pts: number[][] = (await sketchOf(page)).scene[0].pts;
    expect(pts).toHaveLength(30);
    pts.forEach(([x, y], i) => {
      expect(Math.abs(x - fractions[i][0] * 1280)).toBeLessThan(2);
      expect(Math.abs(y - fractions[i][1] * 720)).toBeLessThan(2);
    });
    await page.close();
  });
});
