// The sketch editor in Chromium with real pointer input: drawing with pen and
// mouse, the eraser, undo, layers, finishing into the cut, and determinism of
// the textured brushes.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { makeProject, tinyPng } from '../../ui/core/test-fixtures';
import { usePageRig } from './browser';
import { documentOf, openDemo } from './helpers';
import { drawStroke, fingerTap, line, penDown, type BoardPoint } from './sketch-input';

const wave = (count: number, y0: number): BoardPoint[] =>
  Array.from({ length: count }, (_, i) => [100 + i * 12, y0 + 30 * Math.sin(i / 6), 0.3 + 0.3 * Math.sin(i / 9) ** 2]);

const storedSketch = {
  scene: [{ tool: 'pencil', pts: wave(40, 300), v: 1, cal: 0.3 }],
  figure: [{ tool: 'pen', pts: line([900, 600], [1100, 620], 12) }],
};
const plainPencil = {
  scene: [{ tool: 'pencil', pts: wave(40, 300) }],
  figure: [{ tool: 'pen', pts: line([900, 600], [1100, 620], 12) }],
};

const demos = {
  sketchy: makeProject().titled('Sketchy').withCuts(3).cutWith(2, { imageRef: tinyPng }).cutWith(3, { sketch: storedSketch, imageRef: tinyPng }).document(),
  plain: makeProject().titled('Plain').withCuts(1, 'f1', { sketch: plainPencil, imageRef: tinyPng }).document(),
};

const rig = usePageRig({ demos });

async function open(name = 'sketchy', title = 'Sketchy', storage?: Record<string, string>): Promise<Page> {
  const page = await openDemo(rig, name, title, '&bench&chap=storyboard', storage ? { storage } : undefined);
  page.on('dialog', (dialog) => void dialog.accept());
  return page;
}

async function openFromPencilButton(page: Page, cutId: string): Promise<void> {
  await page.hover(`[data-thumb="${cutId}"]`);
  await page.click(`[data-sketch="${cutId}"]`);
  await page.waitForSelector('.sk-canvas');
}

const cutOf = async (page: Page, id: string) => (await documentOf(page)).cuts.find((c: { id: string }) => c.id === id);
const finish = async (page: Page) => {
  await page.click('[data-sk="done"]');
  await page.waitForSelector('.sk-overlay', { state: 'detached' });
};

/** Size and a few pixels of a PNG data URL, decoded in the page. */
function pngFacts(page: Page, url: string) {
  return page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const g = canvas.getContext('2d')!;
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, canvas.width, canvas.height).data;
    let inked = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 200) inked++;
    return { width: image.naturalWidth, height: image.naturalHeight, corner: [...data.slice(0, 4)], inked, png: src.startsWith('data:image/png;base64,') };
  }, url);
}

/** Pixels that differ between two PNG data URLs, within an optional column range. */
function pixelDiff(page: Page, a: string, b: string, x0 = 0, x1 = 1e9) {
  return page.evaluate(
    async ([a, b, x0, x1]) => {
      const read = async (src: string) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const g = canvas.getContext('2d')!;
        g.drawImage(image, 0, 0);
        return g.getImageData(0, 0, canvas.width, canvas.height);
      };
      const [ia, ib] = await Promise.all([read(a as string), read(b as string)]);
      let differ = 0;
      let clearly = 0;
      let inked = 0;
      for (let y = 0; y < ia.height; y++) {
        for (let x = Math.max(0, x0 as number); x < Math.min(ia.width, x1 as number); x++) {
          const i = (y * ia.width + x) * 4;
          if (ia.data[i] < 250 || ib.data[i] < 250) inked++;
          if (Math.abs(ia.data[i] - ib.data[i]) > 2) differ++;
          if (Math.abs(ia.data[i] - ib.data[i]) > 48) clearly++;
        }
      }
      return { differ, inked, clearly };
    },
    [a, b, x0, x1] as const,
  );
}

async function chooseBrush(page: Page, brush: 'pen' | 'marker' | 'pencil' | 'ink'): Promise<void> {
  await page.click('[data-sk="brush"]');
  await page.click(`[data-brush="${brush}"]`);
}

describe('opening', () => {
  test('from the pencil button, the toolbar, a pen tap on a frame, and a frame that has a sketch', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await page.click('[data-sk="cancel"]');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });

    await page.click('[data-thumb="c1"]', { position: { x: 5, y: 5 } }).catch(() => undefined);
    await page.keyboard.press('Escape');
    await page.evaluate(() => globalThis.__nuvDebug!.store.select('c1'));
    await page.click('[data-tb="sketch"]');
    await page.waitForSelector('.sk-canvas');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });

    // A pen tap on an empty frame opens the editor rather than the picker.
    const box = (await page.locator('[data-thumb="c1"]').boundingBox())!;
    const session = await page.context().newCDPSession(page);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await session.send('Input.dispatchMouseEvent', { type, x: box.x + box.width / 2, y: box.y + box.height / 2, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1, pointerType: 'pen', force: 0.5 } as never);
    }
    await page.waitForSelector('.sk-canvas');
    await page.click('[data-sk="cancel"]');
    await page.waitForSelector('.sk-overlay', { state: 'detached' });

    // A mouse click on a frame with a sketch opens it, with its strokes.
    await page.click('[data-thumb="c3"]');
    await page.waitForSelector('.sk-canvas');
    expect(await page.textContent('[data-sk="layers"]')).toBe('圖層：人物');
    await page.close();
  });

  test('a cut with a photo asks first; finishing without strokes gives the photo back and no sketch', async () => {
    const page = await open();
    const questions: string[] = [];
    page.on('dialog', (dialog) => void questions.push(dialog.message()));
    await openFromPencilButton(page, 'c2');
    expect(questions[0]).toContain('這格已有照片');
    expect(await page.textContent('[data-sk="underlay"]')).toBe('✕ 墊底');
    await finish(page);
    const cut = await cutOf(page, 'c2');
    expect(cut.imageRef).toBe(tinyPng);
    expect(cut.sketch ?? null).toBeNull();
    await page.close();
  });
});

describe('drawing and finishing', () => {
  test('default-colour strokes store only their keys; the frame is a white PNG of the board size', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await chooseBrush(page, 'pen');
    await drawStroke(page, line([100, 100], [400, 140], 15), 'mouse');
    await chooseBrush(page, 'pencil');
    await drawStroke(page, wave(30, 400), 'pen');
    await chooseBrush(page, 'ink');
    await drawStroke(page, line([700, 500], [1000, 450], 20, (t) => 0.2 + 0.5 * t), 'pen');
    await finish(page);
    const cut = await cutOf(page, 'c1');
    const strokes = cut.sketch.scene;
    expect(strokes.map((s: object) => Object.keys(s).sort())).toEqual([['pts', 'tool'], ['cal', 'pts', 'tool', 'v'], ['cal', 'pts', 'tool', 'v']]);
    expect(strokes.map((s: { tool: string }) => s.tool)).toEqual(['pen', 'pencil', 'ink']);
    expect(strokes[1].cal).toBeCloseTo(0.18, 4);
    expect(strokes[1].pts.every((p: number[]) => p.length === 3 && p[2] > 0 && p[2] <= 1)).toBe(true);
    const facts = await pngFacts(page, cut.imageRef);
    expect(facts).toMatchObject({ width: 1280, height: 720, corner: [255, 255, 255, 255], png: true });
    expect(facts.inked).toBeGreaterThan(1000);
    await page.close();
  });

  test('saving an untouched sketch changes nothing', async () => {
    const page = await open();
    const before = await documentOf(page);
    await page.click('[data-thumb="c3"]');
    await page.waitForSelector('.sk-canvas');
    await finish(page);
    expect(await documentOf(page)).toEqual(before);
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.canUndo())).toBe(false);
    await page.close();
  });

  test('the same pencil stroke renders identical pixels twice', async () => {
    const page = await open();
    const frames: string[] = [];
    for (const cut of ['c1', 'c2']) {
      await openFromPencilButton(page, cut);
      await chooseBrush(page, 'pencil');
      await drawStroke(page, wave(50, 350), 'mouse');
      await page.click('[data-sk="underlay"]'); // drop the photo on c2 so both frames hold only the stroke
      await finish(page);
      frames.push((await cutOf(page, cut)).imageRef);
    }
    const diff = await pixelDiff(page, frames[0], frames[1]);
    expect(diff.inked).toBeGreaterThan(2000);
    expect(diff.differ).toBe(0);
    await page.close();
  });

  // While a stroke is drawn only its tail is painted again each frame, and the
  // pencil keeps its finished part: what shows must match the result. Filled
  // outlines rasterise their older edges a little differently once the path
  // has grown, so for them only edge-softness differences are allowed.
  test.each(['pencil', 'ink', 'pen', 'marker'] as const)('a long %s stroke looks the same while it is drawn as when it is finished', async (brush) => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await chooseBrush(page, brush);
    // Long enough that most of it is kept finished while the tail is redone.
    const path: BoardPoint[] = Array.from({ length: 220 }, (_, i) => [120 + (i % 110) * 9, 200 + 260 * Math.floor(i / 110) + 40 * Math.sin(i / 8), 0.25 + 0.3 * Math.sin(i / 13) ** 2]);
    const shown = () =>
      page.evaluate(async () => {
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const canvas = document.querySelector<HTMLCanvasElement>('.sk-canvas')!;
        return canvas.toDataURL('image/png');
      });
    const release = await penDown(page, path);
    const whileDrawn = await shown();
    await release();
    const finished = await shown();
    const diff = await pixelDiff(page, whileDrawn, finished);
    expect(diff.inked).toBeGreaterThan(5000);
    if (brush === 'pencil') expect(diff.differ).toBeLessThan(diff.inked * 0.01);
    else {
      expect(diff.differ).toBeLessThan(diff.inked * 0.1);
      expect(diff.clearly).toBeLessThan(diff.inked * 0.001);
    }
    await page.close();
  });

  test('a stroke recorded with cal 0.3 looks the same whatever the stored calibration; one without cal does not', async () => {
    const frameUnder = async (name: string, title: string, cal: string) => {
      const page = await open(name, title, { nuvPenCal: cal });
      await page.click('[data-thumb="c' + (name === 'plain' ? 1 : 3) + '"]');
      await page.waitForSelector('.sk-canvas');
      // Rub out the pen stroke on the figure layer so the frame is rendered again.
      await page.click('[data-sk="eraser"]');
      await drawStroke(page, line([880, 600], [1120, 620], 40));
      await finish(page);
      const url = (await cutOf(page, name === 'plain' ? 'c1' : 'c3')).imageRef;
      return { page, url };
    };
    const a = await frameUnder('sketchy', 'Sketchy', '0.05');
    const b = await frameUnder('sketchy', 'Sketchy', '0.55');
    const same = await pixelDiff(a.page, a.url, b.url);
    expect(same.inked).toBeGreaterThan(2000);
    expect(same.differ).toBe(0);
    const c = await frameUnder('plain', 'Plain', '0.05');
    const d = await frameUnder('plain', 'Plain', '0.55');
    expect((await pixelDiff(c.page, c.url, d.url)).differ).toBeGreaterThan(100);
    for (const x of [a, b, c, d]) await x.page.close();
  });
});

describe('eraser', () => {
  test('erasing through a pencil stroke leaves two pieces with its seed and offsets; their grain continues it', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await chooseBrush(page, 'pencil');
    const path = line([100, 360], [1100, 360], 60);
    await drawStroke(page, path, 'mouse');
    await finish(page);
    const parent = await cutOf(page, 'c1');

    await page.click('[data-thumb="c1"]');
    await page.waitForSelector('.sk-canvas');
    // Reopened, the figure layer is current; the stroke is on the scene.
    await page.click('[data-sk="layers"]');
    await page.click('[data-layer="scene"]');
    await page.click('[data-sk="eraser"]');
    await drawStroke(page, line([600, 330], [600, 390], 7), 'mouse');
    await finish(page);
    const pieces = (await cutOf(page, 'c1')).sketch.scene;
    expect(pieces).toHaveLength(2);
    const seed = pieces[0].seed;
    expect(typeof seed).toBe('number');
    expect(pieces[1].seed).toBe(seed);
    expect(pieces[0].off).toBe(0);
    expect(pieces[1].off).toBeGreaterThan(500);
    expect(pieces[1].off).toBeLessThan(530);
    expect(pieces.map((p: { tool: string; v: number; cal: number }) => [p.tool, p.v, p.cal])).toEqual([['pencil', 1, 0.18], ['pencil', 1, 0.18]]);
    // The first piece matches the stroke it came from, away from its new end taper.
    const left = await pixelDiff(page, parent.imageRef, (await cutOf(page, 'c1')).imageRef, 0, 540);
    expect(left.inked).toBeGreaterThan(2000);
    expect(left.differ / left.inked).toBeLessThan(0.02);
    // The second piece keeps the parent's dabs once its speed has settled.
    const right = await pixelDiff(page, parent.imageRef, (await cutOf(page, 'c1')).imageRef, 850, 1280);
    expect(right.differ / right.inked).toBeLessThan(0.2);
    await page.close();
  }, 120_000);
});

describe('history and gestures', () => {
  test('undo after 51 strokes goes back 50', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    for (let i = 0; i < 51; i++) await drawStroke(page, [[100 + i * 20, 100], [110 + i * 20, 200], [100 + i * 20, 300]]);
    for (let i = 0; i < 55; i++) await page.keyboard.press('Control+z');
    await finish(page);
    expect((await cutOf(page, 'c1')).sketch.scene).toHaveLength(1);
    await page.close();
  });

  test('a two-finger tap undoes, but not while the pen draws', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await drawStroke(page, line([100, 100], [300, 100], 10), 'pen');
    await drawStroke(page, line([100, 200], [300, 200], 10), 'pen');
    const lift = await penDown(page, line([100, 300], [300, 300], 10));
    await fingerTap(page, 2, [800, 500]);
    await lift();
    await page.waitForTimeout(50);
    await fingerTap(page, 2, [800, 500]);
    await page.waitForTimeout(50);
    await finish(page);
    // Three strokes drawn, one taken back by the tap after the pen lifted.
    const ys = (await cutOf(page, 'c1')).sketch.scene.map((s: { pts: number[][] }) => Math.round(s.pts[0][1]));
    expect(ys).toEqual([100, 200]);
    await page.close();
  });
});

describe('layers', () => {
  test('four extra layers at most; deleting the current one makes the figure current; hidden layers stay out of the frame', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await drawStroke(page, line([100, 100], [300, 100], 10));
    await page.click('[data-sk="layers"]');
    for (let i = 0; i < 4; i++) await page.click('[data-sk="addlayer"]');
    expect(await page.textContent('[data-sk="addlayer"]')).toBe('＋ 新增圖層（已達上限）');
    expect(await page.isDisabled('[data-sk="addlayer"]')).toBe(true);
    expect(await page.textContent('[data-sk="layers"]')).toBe('圖層：圖層 4');
    await page.keyboard.press('Escape');
    await drawStroke(page, line([600, 500], [900, 520], 12));
    await page.click('[data-sk="layers"]');
    await page.click('[data-del="3"]');
    expect(await page.textContent('[data-sk="layers"]')).toBe('圖層：人物');
    // A stroke on layer 1, then hide it.
    await page.click('[data-layer="0"] .sk-lname');
    await page.keyboard.press('Escape');
    await drawStroke(page, line([600, 300], [900, 300], 12));
    await page.click('[data-sk="layers"]');
    await page.click('[data-eye="0"]');
    await page.keyboard.press('Escape');
    await finish(page);
    const cut = await cutOf(page, 'c1');
    expect(cut.sketch.extra.map((l: { name: string; hidden?: boolean; strokes: unknown[] }) => [l.name, l.hidden ?? false, l.strokes.length])).toEqual([
      ['圖層 1', true, 1],
      ['圖層 2', false, 0],
      ['圖層 3', false, 0],
    ]);
    // Only the scene stroke shows: nothing near the hidden layer's line.
    const inked = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = 1280;
      c.height = 720;
      const g = c.getContext('2d')!;
      g.drawImage(image, 0, 0);
      const row = g.getImageData(600, 300, 300, 1).data;
      const top = g.getImageData(100, 100, 200, 1).data;
      return { hiddenRow: row.filter((v, i) => i % 4 === 0 && v < 200).length, sceneRow: top.filter((v, i) => i % 4 === 0 && v < 200).length };
    }, cut.imageRef);
    expect(inked.hiddenRow).toBe(0);
    expect(inked.sceneRow).toBeGreaterThan(100);
    await page.close();
  });
});

describe('selection', () => {
  test('a lasso selects a stroke of the current layer; dragging inside moves it; a corner scales it down to 12 px at most', async () => {
    const page = await open();
    await openFromPencilButton(page, 'c1');
    await drawStroke(page, line([200, 200], [400, 200], 21));
    await drawStroke(page, line([200, 500], [400, 500], 21));
    await page.click('[data-sk="select"]');
    await drawStroke(page, [[150, 150], [450, 150], [450, 260], [150, 260], [150, 150]]);
    await drawStroke(page, line([300, 200], [400, 250], 10));
    await finish(page);
    let [first, second] = (await cutOf(page, 'c1')).sketch.scene;
    expect(first.pts[0][0]).toBeCloseTo(300, 0);
    expect(first.pts[0][1]).toBeCloseTo(250, 0);
    expect(second.pts[0]).toEqual(expect.arrayContaining([expect.closeTo(200, 0), expect.closeTo(500, 0)]));

    await page.click('[data-thumb="c1"]');
    await page.waitForSelector('.sk-canvas');
    await page.click('[data-sk="layers"]');
    await page.click('[data-layer="scene"]');
    await page.click('[data-sk="select"]');
    await drawStroke(page, [[250, 200], [550, 200], [550, 300], [250, 300], [250, 200]]);
    // Drag the bottom-right corner far past the top-left one.
    await drawStroke(page, line([500, 250], [310, 250], 20));
    await finish(page);
    [first] = (await cutOf(page, 'c1')).sketch.scene;
    const xs = first.pts.map((p: number[]) => p[0]);
    expect(Math.max(...xs) - Math.min(...xs)).toBeCloseTo(12, 1);
    await page.close();
  }, 90_000);
});
