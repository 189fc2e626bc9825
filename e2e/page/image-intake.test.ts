// Pictures entering a storyboard the way a producer brings them: dropped on a
// frame, picked for a frame, imported in batches, cropped, saved. Every file
// here is a real PNG or JPEG made by the test (or a file that only pretends).
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { documentOf, openDemo } from './helpers';
import { jpegFrom, solidPng, textFile } from './image-files';

interface Payload {
  name: string;
  mimeType: string;
  buffer: Buffer;
}

const red = solidPng(64, 36, [220, 30, 30, 255]);
const green = solidPng(64, 36, [30, 200, 40, 255]);
const blue = solidPng(64, 36, [30, 40, 220, 255]);
const png = (name: string, buffer: Buffer): Payload => ({ name, mimeType: 'image/png', buffer });
// A phone's long scrolling screenshot: decoded at 1920 wide it is 1920 × 19200.
const longScreenshot = png('long.png', solidPng(1200, 12000, [90, 90, 200, 255]));
// A PNG that stops after its header: a PNG by its bytes, but no picture.
const brokenPng = Buffer.concat([solidPng(64, 36, [1, 2, 3, 255]).subarray(0, 40), Buffer.from('cut off here')]);

function projectWithFrame(title: string, aspect?: string) {
  const doc = makeProject().titled(title).withCuts(3).with(aspect ? { aspect } : {}).document();
  (doc.cuts as { imageRef?: string }[])[0].imageRef = 'data:image/png;base64,' + solidPng(160, 90, [240, 200, 20, 255]).toString('base64');
  return doc;
}

const demos = {
  wide: projectWithFrame('Wide spot'),
  tall: projectWithFrame('Tall spot', '9:16'),
  scope: projectWithFrame('Scope spot', '21:9'),
  untitled: projectWithFrame(''),
  empty: { ...makeProject().titled('Empty').document(), cuts: [] },
  picker: makeProject().titled('Picker').withCuts(2).withFilms(2).withCuts(2, 'f2').hidden(2).document(),
};

const rig = usePageRig({ demos });

/** Opens a fixture with the debug hooks and records every alert. */
async function open(name: string, title: string, ready = '#nuv-area [data-thumb]'): Promise<{ page: Page; alerts: string[] }> {
  const page = await openDemo(rig, name, title, '&bench');
  const alerts: string[] = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    void dialog.accept();
  });
  await page.click('.chap[data-chapter="storyboard"]');
  await page.waitForSelector(ready);
  return { page, alerts };
}

/** Drags files over a frame box and drops them, as the desktop does. Answers
 *  whether the box was highlighted while the files were over it. */
async function dropOn(page: Page, selector: string, files: Payload[]): Promise<{ enterAccepted: boolean; hotWhileOver: boolean; hotAfter: number }> {
  const encoded = files.map((f) => ({ name: f.name, type: f.mimeType, b64: f.buffer.toString('base64') }));
  return page.evaluate(
    ([sel, list]) => {
      const target = document.querySelector<HTMLElement>(sel)!;
      const transfer = new DataTransfer();
      for (const f of list) transfer.items.add(new File([Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0))], f.name, { type: f.type }));
      const rect = target.getBoundingClientRect();
      const init = { bubbles: true, cancelable: true, dataTransfer: transfer, clientX: rect.x + 20, clientY: rect.y + 20 };
      // WebKit refuses a drop whose dragenter nobody cancelled, even when
      // dragover was, if the pointer stops right after entering.
      const enterAccepted = !target.dispatchEvent(new DragEvent('dragenter', init));
      target.dispatchEvent(new DragEvent('dragover', init));
      const hotWhileOver = target.classList.contains('drop-hot');
      target.dispatchEvent(new DragEvent('drop', init));
      return { enterAccepted, hotWhileOver, hotAfter: document.querySelectorAll('.drop-hot').length };
    },
    [selector, encoded] as const,
  );
}

async function choose(page: Page, action: () => Promise<unknown>, files: Payload[]): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), action()]);
  await chooser.setFiles(files);
}

interface Picture {
  width: number;
  height: number;
  /** RGB at fractions of the width and height. */
  at: Record<string, number[]>;
}

/** Decodes an image URL in the page and samples a few points. */
function inspect(page: Page, url: string, points: Record<string, [number, number]> = { centre: [0.75, 0.75] }): Promise<Picture> {
  return page.evaluate(
    async ([src, pts]) => {
      const image = new Image();
      await new Promise((resolve, reject) => {
        image.onload = resolve;
        image.onerror = reject;
        image.src = src;
      });
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const g = canvas.getContext('2d')!;
      g.drawImage(image, 0, 0);
      const at: Record<string, number[]> = {};
      for (const [name, [fx, fy]] of Object.entries(pts)) {
        at[name] = Array.from(g.getImageData(Math.floor(fx * canvas.width), Math.floor(fy * canvas.height), 1, 1).data.slice(0, 3));
      }
      return { width: image.naturalWidth, height: image.naturalHeight, at };
    },
    [url, points] as const,
  );
}

const frameOf = async (page: Page, cutId: string): Promise<string | null> =>
  ((await documentOf(page)).cuts as { id: string; imageRef: string | null }[]).find((cut) => cut.id === cutId)?.imageRef ?? null;

/** Which channel dominates: "r", "g", "b", or "grey" when they are close. */
function hue([r, g, b]: number[]): string {
  if (Math.max(r, g, b) - Math.min(r, g, b) < 12) return Math.min(r, g, b) > 200 ? 'white' : 'grey';
  return r >= g && r >= b ? 'r' : g >= b ? 'g' : 'b';
}

const cropShown = (page: Page) => page.$$eval('.crop-overlay', (els) => els.length);

/** The drawing limit of tablet web views: a source above 16.7 megapixels is
 *  silently not drawn. Chromium draws anything, so the test brings the limit. */
function emulateDrawingLimit(page: Page): Promise<void> {
  return page.evaluate(() => {
    const draw = CanvasRenderingContext2D.prototype.drawImage as (...args: unknown[]) => void;
    CanvasRenderingContext2D.prototype.drawImage = function (this: CanvasRenderingContext2D, ...args: unknown[]) {
      const source = args[0] as { width: number; height: number; naturalWidth?: number; naturalHeight?: number };
      const w = source.naturalWidth || source.width;
      const h = source.naturalHeight || source.height;
      if (w * h > 4096 * 4096) return;
      draw.apply(this, args);
    } as typeof CanvasRenderingContext2D.prototype.drawImage;
  });
}

describe('a picture dropped on a frame', () => {
  test('a 1000 × 500 JPEG is worked at 1920 × 960, cropped on a 640 × 360 stage and stored at 1600 × 900', async () => {
    const { page } = await open('wide', 'Wide spot');
    const jpeg = await jpegFrom(page, 1000, 500, '#d02020');
    const drop = await dropOn(page, '[data-thumb="c2"]', [{ name: 'frame.jpg', mimeType: 'image/jpeg', buffer: jpeg }]);
    expect(drop).toEqual({ enterAccepted: true, hotWhileOver: true, hotAfter: 0 });

    await page.waitForSelector('.crop-overlay .crop-img');
    const shown = await page.$eval('.crop-overlay', (overlay) => {
      const img = overlay.querySelector<HTMLImageElement>('.crop-img')!;
      const stage = overlay.querySelector<HTMLElement>('.crop-stage')!.getBoundingClientRect();
      return { natural: [img.naturalWidth, img.naturalHeight], stage: [stage.width, stage.height], buttons: [...overlay.querySelectorAll('button')].map((b) => b.textContent) };
    });
    expect(shown).toEqual({ natural: [1920, 960], stage: [640, 360], buttons: ['B&W', 'Replace image', 'Save image', 'Cancel', 'Apply'] });
    expect(await page.evaluate(() => document.body.classList.contains('overlay-open'))).toBe(true);

    await page.click('.crop-apply');
    expect(await cropShown(page)).toBe(0);
    const frame = await frameOf(page, 'c2');
    expect(frame).toMatch(/^data:image\/jpeg;base64,/);
    const picture = await inspect(page, frame!, { centre: [0.75, 0.75], corner: [0.1, 0.1] });
    // A 2:1 picture on a 16:9 stage loses a little of each side only.
    expect([picture.width, picture.height, hue(picture.at.centre), hue(picture.at.corner)]).toEqual([1600, 900, 'r', 'white']);
  });

  test('a 4000 × 6000 portrait photo becomes a 1333 × 2000 working image, cropped to its middle band', async () => {
    const { page } = await open('wide', 'Wide spot');
    const jpeg = await jpegFrom(page, 4000, 6000, '#2040d0');
    await dropOn(page, '[data-thumb="c1"]', [{ name: 'IMG_2041.jpg', mimeType: 'image/jpeg', buffer: jpeg }]);
    await page.waitForSelector('.crop-overlay .crop-img');
    expect(await page.$eval('.crop-img', (img) => [(img as HTMLImageElement).naturalWidth, (img as HTMLImageElement).naturalHeight])).toEqual([1333, 2000]);
    await page.click('.crop-apply');
    // The stage shows rows 31 % to 69 % of the photo; its white quarter ends at 50 %.
    const picture = await inspect(page, (await frameOf(page, 'c1'))!, { upperLeft: [0.25, 0.25], lowerLeft: [0.25, 0.75], upperRight: [0.75, 0.25] });
    expect([hue(picture.at.upperLeft), hue(picture.at.lowerLeft), hue(picture.at.upperRight)]).toEqual(['white', 'b', 'b']);
  });

  test('of several dropped files only the first picture counts; a text file alone does nothing', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    const before = await frameOf(page, 'c3');
    await dropOn(page, '[data-thumb="c3"]', [{ name: 'notes.txt', mimeType: 'text/plain', buffer: textFile }]);
    await page.waitForTimeout(400);
    expect(await cropShown(page)).toBe(0);
    expect(await frameOf(page, 'c3')).toBe(before);

    await dropOn(page, '[data-thumb="c3"]', [
      { name: 'notes.txt', mimeType: 'text/plain', buffer: textFile },
      png('1.png', red),
      png('2.png', green),
      png('3.png', blue),
    ]);
    await page.waitForSelector('.crop-overlay');
    await page.click('.crop-apply');
    expect(hue((await inspect(page, (await frameOf(page, 'c3'))!)).at.centre)).toBe('r');
    expect(alerts).toEqual([]);
  });

  test('a drop beside the frames is left alone', async () => {
    const { page } = await open('wide', 'Wide spot');
    const drop = await dropOn(page, '#nuv-area .cut [data-field="desc"]', [png('1.png', red)]);
    expect([drop.enterAccepted, drop.hotWhileOver]).toEqual([false, false]);
    await page.waitForTimeout(400);
    expect(await cropShown(page)).toBe(0);
  });

  // On the desktop an empty file is just empty (no iCloud advice), and an
  // undecodable one is named by the format it holds.
  test.each([
    ['an empty file', { name: 'IMG_0001.jpg', mimeType: 'image/jpeg', buffer: Buffer.alloc(0) }, '“IMG_0001.jpg” is empty (0 bytes) — there is nothing to read.'],
    ['a PNG that does not decode', png('broken.png', brokenPng), '“broken.png” is a PNG picture, but it could not be decoded.'],
    ['a text file named .jpg', { name: 'notes.jpg', mimeType: 'image/jpeg', buffer: textFile }, '“notes.jpg” is not in a picture format that can be read.'],
    ['a picture too large to draw', longScreenshot, '“long.png” is too large to draw (1920×19200) — crop or downsize it first.'],
  ])('%s is refused with a message that says why, and changes nothing', async (_case, file, message) => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await emulateDrawingLimit(page);
    const before = await documentOf(page);
    await dropOn(page, '[data-thumb="c2"]', [file]);
    await expect.poll(() => alerts, { timeout: 15_000 }).toEqual([message]);
    expect(await cropShown(page)).toBe(0);
    expect(await documentOf(page)).toEqual(before);
  });
});

describe('the crop dialog', () => {
  test.each([
    ['tall', 'Tall spot', [293, 521], [900, 1600]],
    ['scope', 'Scope spot', [640, 274], [1600, 686]],
  ])('%s: stage and output follow the aspect', async (name, title, stage, output) => {
    const { page } = await open(name, title);
    await dropOn(page, '[data-thumb="c2"]', [png('1.png', green)]);
    await page.waitForSelector('.crop-stage');
    const box = await page.$eval('.crop-stage', (el) => [el.getBoundingClientRect().width, el.getBoundingClientRect().height]);
    expect(box).toEqual(stage);
    await page.click('.crop-apply');
    const picture = await inspect(page, (await frameOf(page, 'c2'))!);
    expect([picture.width, picture.height]).toEqual(output);
  });

  test('zooming to 400 % and back, and dragging past the edges, never uncovers the stage', async () => {
    const { page } = await open('wide', 'Wide spot');
    await dropOn(page, '[data-thumb="c2"]', [png('1.png', solidPng(300, 300, [200, 40, 40, 255]))]);
    await page.waitForSelector('.crop-stage');
    const covered = () =>
      page.evaluate(() => {
        const stage = document.querySelector('.crop-stage')!.getBoundingClientRect();
        const img = document.querySelector('.crop-img')!.getBoundingClientRect();
        const e = 0.01;
        return img.left <= stage.left + e && img.top <= stage.top + e && img.right >= stage.right - e && img.bottom >= stage.bottom - e;
      });
    const offset = () => page.evaluate(() => {
      const stage = document.querySelector('.crop-stage')!.getBoundingClientRect();
      const img = document.querySelector('.crop-img')!.getBoundingClientRect();
      return [Math.round(img.left - stage.left), Math.round(img.top - stage.top), Math.round(img.width)];
    });
    // A square picture on a 640 × 360 stage: 640 wide, centred vertically.
    expect(await offset()).toEqual([0, -140, 640]);
    for (const value of ['250', '400']) {
      await page.fill('.crop-zoom', value);
      expect(await covered()).toBe(true);
    }
    expect((await offset())[2]).toBe(2560);

    const stage = (await page.$('.crop-stage'))!;
    const box = (await stage.boundingBox())!;
    await page.mouse.move(box.x + 100, box.y + 100);
    await page.mouse.down();
    await page.mouse.move(box.x + 600, box.y + 340, { steps: 5 });
    await page.mouse.move(box.x + 3000, box.y + 3000, { steps: 5 });
    await page.mouse.up();
    expect(await offset()).toEqual([0, 0, 2560]);

    for (const value of ['300', '160', '100']) {
      await page.fill('.crop-zoom', value);
      expect(await covered()).toBe(true);
    }
    // Back at the cover scale the picture stays where the drag left it, at the
    // edge of its range rather than beyond it.
    expect(await offset()).toEqual([0, 0, 640]);
  });

  test('B&W shows a grey preview and stores a grey frame', async () => {
    const { page } = await open('wide', 'Wide spot');
    await dropOn(page, '[data-thumb="c2"]', [png('1.png', red)]);
    await page.click('.crop-bw');
    expect(await page.$eval('.crop-bw', (b) => b.classList.contains('on'))).toBe(true);
    expect(await page.$eval('.crop-img', (img) => (img as HTMLElement).style.filter)).toBe('grayscale(1)');
    await page.click('.crop-apply');
    const [r, g, b] = (await inspect(page, (await frameOf(page, 'c2'))!)).at.centre;
    expect(Math.abs(r - g) + Math.abs(g - b)).toBeLessThanOrEqual(2);
    // 0.299 · 220 + 0.587 · 30 + 0.114 · 30 ≈ 86, give or take JPEG.
    expect(Math.abs(r - 86)).toBeLessThanOrEqual(4);
  });

  test.each([
    ['Cancel', (page: Page) => page.click('.crop-cancel')],
    ['a click on the backdrop', (page: Page) => page.mouse.click(5, 5)],
    ['Escape', (page: Page) => page.keyboard.press('Escape')],
  ])('%s closes without a change', async (_case, dismiss) => {
    const { page } = await open('wide', 'Wide spot');
    const before = await documentOf(page);
    await dropOn(page, '[data-thumb="c2"]', [png('1.png', red)]);
    await page.waitForSelector('.crop-overlay');
    await dismiss(page);
    expect(await cropShown(page)).toBe(0);
    expect(await page.evaluate(() => document.body.classList.contains('overlay-open'))).toBe(false);
    expect(await documentOf(page)).toEqual(before);
  });

  test('"Replace image" swaps the picture and starts over; an unreadable file keeps the dialog', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await dropOn(page, '[data-thumb="c2"]', [png('1.png', red)]);
    await page.waitForSelector('.crop-overlay');
    await page.fill('.crop-zoom', '300');

    await choose(page, () => page.click('.crop-replace'), [{ name: 'notes.jpg', mimeType: 'image/jpeg', buffer: textFile }]);
    await expect.poll(() => alerts).toEqual(['“notes.jpg” is not in a picture format that can be read.']);
    expect(await cropShown(page)).toBe(1);

    await choose(page, () => page.click('.crop-replace'), [png('2.png', solidPng(400, 100, [30, 200, 40, 255]))]);
    await page.waitForFunction(() => (document.querySelector('.crop-img') as HTMLImageElement).naturalWidth === 1920);
    expect(await page.$eval('.crop-zoom', (s) => (s as HTMLInputElement).value)).toBe('100');
    await page.click('.crop-apply');
    expect(hue((await inspect(page, (await frameOf(page, 'c2'))!)).at.centre)).toBe('g');
  });
});

/** Stands in for the native host: records commands, answers the save dialog. */
function fakeHost(page: Page, savePath: string | null): Promise<void> {
  return page.evaluate((path) => {
    const calls: { name: string; args: unknown }[] = [];
    (window as unknown as { hostCalls: typeof calls }).hostCalls = calls;
    globalThis.__NUV_HOST__ = {
      invoke: async (name, args) => {
        calls.push({ name, args });
        return null;
      },
      shell: async (name, args) => {
        calls.push({ name, args });
        return name === 'dialog_save' ? path : null;
      },
    };
  }, savePath);
}

const hostCalls = (page: Page) => page.evaluate(() => (window as unknown as { hostCalls: { name: string; args: Record<string, unknown> }[] }).hostCalls);

describe('clicking a frame and saving', () => {
  test('a frame without a picture asks for a file, then crops it', async () => {
    const { page } = await open('wide', 'Wide spot');
    await choose(page, () => page.click('[data-thumb="c3"]'), [png('3.png', blue)]);
    await page.waitForSelector('.crop-overlay');
    await page.click('.crop-apply');
    expect(hue((await inspect(page, (await frameOf(page, 'c3'))!)).at.centre)).toBe('b');
  });

  test('a frame with a picture re-crops it; "Save image" writes the crop and says so for a moment', async () => {
    const { page } = await open('wide', 'Wide spot');
    await fakeHost(page, '/home/producer/Pictures/frame.jpg');
    await page.click('[data-thumb="c1"]');
    await page.waitForSelector('.crop-overlay');
    await page.click('.crop-save');
    await expect.poll(() => page.$eval('.crop-save', (b) => [b.textContent, (b as HTMLButtonElement).disabled])).toEqual(['Saved to Photos', true]);
    const calls = await hostCalls(page);
    expect(calls.map((c) => c.name)).toEqual(['dialog_save', 'save_file']);
    expect(calls[0].args).toEqual({ options: { title: 'Save image', defaultPath: 'Wide spot_CUT.jpg' } });
    expect(calls[1].args.path).toBe('/home/producer/Pictures/frame.jpg');
    const saved = await inspect(page, 'data:image/jpeg;base64,' + calls[1].args.b64);
    // The fixture's frame is yellow: red and green both high, which "hue" reads as red.
    expect([saved.width, saved.height, hue(saved.at.centre)]).toEqual([1600, 900, 'r']);
    expect(await cropShown(page)).toBe(1);
    await expect.poll(() => page.$eval('.crop-save', (b) => [b.textContent, (b as HTMLButtonElement).disabled]), { timeout: 3000 }).toEqual(['Save image', false]);
  });

  test('a cancelled save dialog writes nothing and shows no feedback', async () => {
    const { page } = await open('untitled', '');
    await fakeHost(page, null);
    await page.click('[data-thumb="c1"]');
    await page.click('.crop-save');
    await expect.poll(() => hostCalls(page).then((calls) => calls.length)).toBe(1);
    const calls = await hostCalls(page);
    // An untitled project names its frames after the storyboard.
    expect(calls[0].args).toEqual({ options: { title: 'Save image', defaultPath: '分鏡_CUT.jpg' } });
    expect(await page.$eval('.crop-save', (b) => b.textContent)).toBe('Save image');
  });

  test('"⬇" on a frame saves it under the project title and the shot number', async () => {
    const { page } = await open('wide', 'Wide spot');
    await fakeHost(page, '/tmp/out.png');
    await page.hover('[data-thumb="c1"]');
    await page.click('[data-thumb="c1"] [data-saveimg]');
    await expect.poll(() => hostCalls(page).then((calls) => calls.length)).toBe(2);
    const calls = await hostCalls(page);
    expect(calls[0].args).toEqual({ options: { title: 'Save image', defaultPath: 'Wide spot_CUT01.png' } });
    const frame = (await frameOf(page, 'c1'))!;
    expect(calls[1].args).toEqual({ path: '/tmp/out.png', b64: frame.slice(frame.indexOf(',') + 1) });
    expect(await cropShown(page)).toBe(0);
  });
});

/** A line drawing on a transparent background: a dark border line, and
 *  nothing at all in the middle. */
async function outlinePng(page: Page, width: number, height: number): Promise<Payload> {
  const b64 = await page.evaluate(
    async ([w, h]) => {
      const canvas = new OffscreenCanvas(w, h);
      const g = canvas.getContext('2d')!;
      g.lineWidth = 24;
      g.strokeStyle = '#111';
      g.strokeRect(0, 0, w, h);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    [width, height] as const,
  );
  return png('drawing.png', Buffer.from(b64, 'base64'));
}

describe('transparent pictures', () => {
  test('a line drawing with a transparent middle becomes a frame on white, not black', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await emulateDrawingLimit(page);
    await dropOn(page, '[data-thumb="c2"]', [await outlinePng(page, 800, 450)]);
    await page.waitForSelector('.crop-overlay');
    await page.click('.crop-apply');
    const picture = await inspect(page, (await frameOf(page, 'c2'))!, { centre: [0.5, 0.5], quarter: [0.25, 0.25], edge: [0.002, 0.5] });
    expect([hue(picture.at.centre), hue(picture.at.quarter)]).toEqual(['white', 'white']);
    expect(Math.max(...picture.at.edge)).toBeLessThan(60);
    expect(alerts).toEqual([]);
  });

  test('"+ Import frames" takes an 800 × 450 PNG with a transparent middle, on white', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await emulateDrawingLimit(page);
    const before = (await documentOf(page)).cuts.length;
    await choose(page, () => page.click('[data-tb="import"]'), [await outlinePng(page, 800, 450)]);
    await expect.poll(async () => (await documentOf(page)).cuts.length, { timeout: 15_000 }).toBe(before + 1);
    const added = (await documentOf(page)).cuts[before] as { imageRef: string };
    const picture = await inspect(page, added.imageRef, { centre: [0.5, 0.5] });
    expect([picture.width, picture.height, hue(picture.at.centre)]).toEqual([1280, 720, 'white']);
    expect(alerts).toEqual([]);
  });
});

describe('what the desktop says about a failure', () => {
  test('"+ Import frames" with only failures names the format and starts with them', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await choose(page, () => page.click('[data-tb="import"]'), [png('broken.png', brokenPng)]);
    await expect.poll(() => alerts.length).toBe(1);
    expect(alerts[0]).toMatch(/^⚠️ 1 failed to load [^\n]*:\nbroken\.png（0\.0MB・Could not decode this PNG picture）\n/);
  });

  test.each([
    ['en', 'Save failed: Couldn’t write /mnt/card/frame.jpg: Read-only file system'],
    ['ja', '保存に失敗しました：/mnt/card/frame.jpg に書き込めませんでした：Read-only file system'],
  ])('a host failure inside a message is shown in the interface language (%s)', async (lang, message) => {
    const page = await openDemo(rig, 'wide', 'Wide spot', `&bench&lang=${lang}`);
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    await page.click('.chap[data-chapter="storyboard"]');
    await page.evaluate(() => {
      globalThis.__NUV_HOST__ = {
        invoke: (name) => (name === 'save_file' ? Promise.reject('寫入 /mnt/card/frame.jpg 失敗：Read-only file system') : Promise.resolve(null)),
        shell: (name) => Promise.resolve(name === 'dialog_save' ? '/mnt/card/frame.jpg' : null),
      };
    });
    await page.click('[data-thumb="c1"]');
    await page.click('.crop-save');
    await expect.poll(() => alerts.length).toBe(1);
    expect(alerts).toEqual([message]);
  });
});

describe('+ Import frames', () => {
  test('makes one board-sized cut per picture in file-number order, and reports what it could not use', async () => {
    const { page, alerts } = await open('wide', 'Wide spot');
    await emulateDrawingLimit(page);
    const before = (await documentOf(page)).cuts.length;
    await choose(page, () => page.click('[data-tb="import"]'), [
      png('f10.png', blue),
      { name: 'f2.jpg', mimeType: 'image/jpeg', buffer: await jpegFrom(page, 800, 600, '#20c030') },
      png('f1.png', red),
      { name: 'IMG_0007.HEIC', mimeType: 'image/heic', buffer: Buffer.alloc(0) },
      { name: 'notes.jpg', mimeType: 'image/jpeg', buffer: textFile },
      longScreenshot,
    ]);
    await expect.poll(async () => (await documentOf(page)).cuts.length, { timeout: 15_000 }).toBe(before + 3);
    const added = ((await documentOf(page)).cuts as { imageRef: string; filmId: string }[]).slice(before);
    const pictures = await Promise.all(added.map((cut) => inspect(page, cut.imageRef)));
    expect(pictures.map((p) => [p.width, p.height, hue(p.at.centre)])).toEqual([
      [1280, 720, 'r'],
      [1280, 720, 'g'],
      [1280, 720, 'b'],
    ]);
    expect(added.every((cut) => cut.filmId === 'f1')).toBe(true);

    expect(alerts).toHaveLength(1);
    const longSize = (longScreenshot.buffer.length / 1048576).toFixed(1);
    expect(alerts[0]).toMatch(
      new RegExp(
        // On the desktop an empty file is just empty: no iCloud advice.
        '^⚠️ 1 empty \\(0 bytes\\) — nothing to read:\\nIMG_0007\\.HEIC\\n' +
          '\\n⚠️ 2 failed to load \\(size/format over the system limit — common with panoramas and huge images\\):\\n' +
          `long\\.png（${longSize}MB・1920×19200・Over the drawing limit \\(canvas is empty\\)）\\n` +
          'notes\\.jpg（0\\.0MB・Unsupported format）\\n' +
          '\\nCrop or downsize them in Photos, then add again\\.$',
      ),
    );
  });
});

type PickerOutcome = { settled: boolean; value?: string[] | null };

async function openPicker(page: Page, ids: string[]): Promise<void> {
  await page.evaluate((initial) => {
    const w = window as unknown as { picked: PickerOutcome };
    w.picked = { settled: false };
    void globalThis.__nuvDebug!.openCutPicker(globalThis.__nuvDebug!.store, initial).then((value) => (w.picked = { settled: true, value }));
  }, ids);
  await page.waitForSelector('.cutpick-overlay');
}

const picked = (page: Page) => page.evaluate(() => (window as unknown as { picked: PickerOutcome }).picked);
const cells = (page: Page) =>
  page.$$eval('.cutpick-grid > *', (els) => els.map((el) => (el.classList.contains('cutpick-film') ? `# ${el.textContent}` : `${el.querySelector('.cutpick-label')!.textContent}${el.classList.contains('on') ? ' ✓' : ''}`)));

describe('the cut picker', () => {
  test('lists every cut film by film, hidden ones too, and answers the ticked ones that exist, in document order', async () => {
    const { page } = await open('picker', 'Picker');
    await openPicker(page, ['c4', 'deleted-long-ago', 'c1']);
    expect(await cells(page)).toEqual(['# Version A', 'CUT A-01 ✓', 'CUT Hidden', '# Version B', 'CUT B-01', 'CUT B-02 ✓']);
    await page.click('.cutpick-cell[data-pickcut="c2"]');
    await page.click('.cutpick-cell[data-pickcut="c4"]');
    await page.click('.cutpick-ok');
    expect(await picked(page)).toEqual({ settled: true, value: ['c1', 'c2'] });
    expect(await page.$$('.cutpick-overlay')).toHaveLength(0);
  });

  test.each([
    ['Cancel', (page: Page) => page.click('.cutpick-cancel')],
    ['the backdrop', (page: Page) => page.mouse.click(3, 3)],
  ])('%s answers nothing', async (_case, dismiss) => {
    const { page } = await open('picker', 'Picker');
    await openPicker(page, ['c1']);
    await dismiss(page);
    expect(await picked(page)).toEqual({ settled: true, value: null });
  });

  test('an empty project points to the import, which adds ticked cuts; Clear unticks all', async () => {
    const { page } = await open('empty', 'Empty', '#nuv-area .page');
    await openPicker(page, []);
    expect(await page.$eval('.cutpick-grid', (el) => (el as HTMLElement).innerText)).toBe(
      'No shots in this project yet.\nUse “+ Import frames” (bottom left) to bring in frames exported from other tools.',
    );
    await choose(page, () => page.click('.cutpick-import'), [png('b.png', green), png('a.png', red)]);
    // Decoding two pictures can take longer than a poll's default second on a busy machine.
    await expect.poll(() => cells(page), { timeout: 15_000 }).toEqual(['CUT 01 ✓', 'CUT 02 ✓']);
    const ids = ((await documentOf(page)).cuts as { id: string }[]).map((cut) => cut.id);
    await page.click('.cutpick-ok');
    expect(await picked(page)).toEqual({ settled: true, value: ids });

    await openPicker(page, ids);
    await page.click('.cutpick-clear');
    expect(await cells(page)).toEqual(['CUT 01', 'CUT 02']);
  });
});
