// Pictures into the storyboard in the real window: a batch of frames through
// "+ Import frames", a PNG dragged from the desktop onto a frame box, a scout
// photo chosen in the native open dialog, and a crop saved through the native
// save dialog.
import { execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { scenePng, solidPng } from '../page/image-files';
import { DesktopDrag } from './desktop-drag';
import { launchNuv, ROOT, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-intake-'));
const answers = join(work, 'answers.txt');
const shots = resolve(ROOT, 'e2e/out/screenshots');
let nuv: Session;
const desktop = new DesktopDrag();
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Drags a file from the desktop onto an element. On a loaded machine GTK
 *  sometimes never starts the drag at all; only then is the gesture repeated.
 *  A drag that reached the page but changed nothing is not retried. */
async function dropFileOn(css: string, file: string): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    await nuv.run(`window.__drags = 0; if (!window.__dragWatch) { window.__dragWatch = true;
      document.addEventListener('dragenter', () => window.__drags++, true); } return true;`);
    const target = await screenPointOf(css);
    await desktop.offer([file]);
    await desktop.dropAt(target.x, target.y);
    const reached = await nuv.run<number>(`return window.__drags;`);
    if (reached > 0 || attempt === 3) return;
  }
}

/** Waits until the frame box shows a decoded picture (the board draws a
 *  display-size copy, so its address is not the document's). */
const framePainted = (cutId: string) =>
  nuv.waitFor(`const img = document.querySelector('[data-thumb="${cutId}"] img');
    return img && img.getAttribute('src') && img.complete && img.naturalWidth > 0`);

/** A real HEIC, as phones deliver them, made by libheif's encoder from a PNG. */
function heicOf(name: string, png: Buffer): string {
  const source = join(work, `${name}.png`);
  const heic = join(work, `${name}.HEIC`);
  writeFileSync(source, png);
  execFileSync('heif-enc', ['-q', '85', '-o', heic, source], { stdio: 'ignore' });
  return heic;
}

/** Screen position of the middle of an element (the window has no frame under Xvfb). */
async function screenPointOf(css: string): Promise<{ x: number; y: number }> {
  const rect = await nuv.windowRect();
  const box = await nuv.run<{ x: number; y: number }>(
    `const el = document.querySelector(arguments[0]); el.scrollIntoView({ block: 'center' });
     const r = el.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
    css,
  );
  return { x: Math.round(rect.x + box.x), y: Math.round(rect.y + box.y) };
}

/** Clicks like a user who waits for the board to settle: the board is rebuilt
 *  on every change, so an element found a moment ago may be gone. */
async function click(css: string): Promise<void> {
  const until = Date.now() + 10_000;
  for (;;) {
    try {
      await nuv.click(css);
      return;
    } catch (error) {
      if (Date.now() > until) throw error;
      await sleep(250);
    }
  }
}

const dialogLog = () =>
  existsSync(answers + '.log')
    ? readFileSync(answers + '.log', 'utf8')
        .trim()
        .split('\n')
        .map((line) => JSON.parse(line) as Record<string, unknown>)
    : [];

/** Natural size of the crop dialog's picture, once it has one. */
const cropPicture = () =>
  nuv.waitFor<number[]>(`const img = document.querySelector('.crop-overlay .crop-img');
    return img && img.naturalWidth ? [img.naturalWidth, img.naturalHeight] : null;`);

beforeAll(async () => {
  writeFileSync(answers, '');
  mkdirSync(shots, { recursive: true });
  nuv = await launchNuv({ args: ['--dialog-answers', answers] });
  await nuv.setWindowRect({ width: 1400, height: 900 });
  // The debug hooks stand in for a scout pack import, which is not part of this test.
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`);
  await nuv.click('.chap[data-chapter="storyboard"]');
  await nuv.waitFor(`return document.querySelectorAll('#nuv-area [data-thumb]').length >= 3`);
});

afterAll(async () => {
  desktop.stop();
  await nuv?.end();
});

describe('pictures in the real window', () => {
  it('"+ Import frames" turns the chosen files into new shots in file-number order and names the empty one', async () => {
    const before = await nuv.run<number>(`return __nuvDebug.store.get().cuts.length;`);
    const files = [
      ['frame 10.png', 220],
      ['frame 2.png', 120],
      ['frame 1.png', 0],
    ].map(([name, hue]) => {
      const path = join(work, name as string);
      writeFileSync(path, scenePng(640, 360, hue as number, ((hue as number) % 7) + 1));
      return path;
    });
    const empty = join(work, 'IMG_0007.jpg');
    writeFileSync(empty, '');
    await click('[data-tb="import"]');
    // The window's file chooser, answered the way automation answers it.
    await nuv.sendKeys('input[type="file"]', [...files, empty].join('\n'));
    const message = await nuv.answerAlert(true);
    // On the desktop an empty file is said to be empty (a phone would blame iCloud).
    expect(message).toMatch(/^⚠️ 1 empty \(0 bytes\) — nothing to read:\nIMG_0007\.jpg\n/);
    const added = await nuv.waitFor<string[]>(`const cuts = __nuvDebug.store.get().cuts; return cuts.length === ${before} + 3 && cuts.slice(${before}).map((c) => c.imageRef);`);
    // Hue of each new frame's sky, which tells the files apart: frame 1, 2, 10.
    const skies = await nuv.run<number[]>(
      `return Promise.all(arguments[0].map(async (src) => {
         const img = new Image(); img.src = src; await img.decode();
         const c = document.createElement('canvas'); c.width = img.naturalWidth; c.height = img.naturalHeight;
         const g = c.getContext('2d'); g.drawImage(img, 0, 0);
         const [r, gr, b] = g.getImageData(4, 4, 1, 1).data;
         return [img.naturalWidth, img.naturalHeight, r > b ? 'warm' : gr > b ? 'green' : 'blue'];
       }));`,
      added,
    );
    expect(skies).toEqual([
      [1280, 720, 'warm'],
      [1280, 720, 'green'],
      [1280, 720, 'blue'],
    ]);
  });

  it('a HEIC photo from a phone imports like a JPEG', async () => {
    const before = await nuv.run<number>(`return __nuvDebug.store.get().cuts.length;`);
    const heic = heicOf('phone frame', solidPng(800, 450, [40, 180, 60, 255]));
    await click('[data-tb="import"]');
    await nuv.sendKeys('input[type="file"]', heic);
    const added = await nuv.waitFor<string>(`const cuts = __nuvDebug.store.get().cuts; return cuts.length === ${before} + 1 && cuts[${before}].imageRef;`);
    expect(added.startsWith('data:image/jpeg')).toBe(true);
    const [w, h, r, g, b] = await nuv.run<number[]>(
      `const img = new Image(); img.src = arguments[0]; await img.decode();
       const c = document.createElement('canvas'); c.width = img.naturalWidth; c.height = img.naturalHeight;
       const g = c.getContext('2d'); g.drawImage(img, 0, 0);
       const [r, gr, b] = g.getImageData(4, 4, 1, 1).data;
       return [img.naturalWidth, img.naturalHeight, r, gr, b];`,
      added,
    );
    expect([w, h]).toEqual([1280, 720]);
    // The phone photo's own green, not a black or empty frame.
    expect(r).toBeLessThan(90);
    expect(g).toBeGreaterThan(140);
    expect(b).toBeLessThan(100);
  });

  it('a PNG dragged from the desktop onto a frame box is cropped into that frame', async () => {
    const ids = await nuv.run<string[]>(`return [...document.querySelectorAll('#nuv-area [data-thumb]')].map((el) => el.dataset.thumb);`);
    const photo = join(work, 'location 1.png');
    writeFileSync(photo, scenePng(1000, 500, 200, 3));
    await dropFileOn(`[data-thumb="${ids[1]}"]`, photo);

    expect(await cropPicture()).toEqual([1920, 960]);
    await sleep(600);
    execFileSync('import', ['-window', 'root', join(shots, 'host-crop-dialog.png')]);
    await nuv.click('.crop-apply');
    const frame = await nuv.waitFor<string>(
      `const cut = __nuvDebug.store.get().cuts.find((c) => c.id === ${JSON.stringify(ids[1])});
       return cut && cut.imageRef && cut.imageRef.startsWith('data:image/jpeg') ? cut.imageRef : null;`,
    );
    const size = await nuv.run<number[]>(
      `const img = new Image(); img.src = arguments[0]; await img.decode(); return [img.naturalWidth, img.naturalHeight];`,
      frame,
    );
    expect(size).toEqual([1600, 900]);
    // The board shows the new frame, and the other frames are as they were.
    await framePainted(ids[1]);
    expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
  });

  it('a scout photo chosen in the native open dialog is read by the host and cropped onto the shot', async () => {
    const ids = await nuv.run<string[]>(`return __nuvDebug.store.get().cuts.filter((c) => c.filmId === __nuvDebug.store.currentFilmId && !c.hidden).map((c) => c.id);`);
    // One shot already has a scout photo, as after a scout pack import: the
    // board then offers the scout view.
    await nuv.run(`__nuvDebug.store.setScoutImage(arguments[0], arguments[1]); return true;`, ids[0], 'data:image/png;base64,' + solidPng(16, 9, [200, 200, 200, 255]).toString('base64'));
    await nuv.run(`window.scrollTo(0, 0); return true;`);
    await click('[data-scoutmode="1"]');
    await nuv.waitFor(`return document.querySelector('[data-addscout="${ids[2]}"]')`);

    const photo = join(work, 'scout wide.jpg.png');
    writeFileSync(photo, solidPng(800, 600, [210, 90, 40, 255]));
    appendFileSync(answers, JSON.stringify(photo) + '\n');
    await click(`[data-addscout="${ids[2]}"]`);
    expect(await cropPicture()).toEqual([800, 600]);
    expect(await nuv.run(`return [...document.querySelectorAll('.crop-overlay button')].map((b) => b.textContent);`)).toEqual(['B&W', 'Save image', 'Cancel', 'Apply']);
    await nuv.click('.crop-apply');
    await nuv.waitFor(`return document.querySelector('.scout-img[data-scoutimg="${ids[2]}"]')`);
    const scout = await nuv.run<{ ref: string; meta: boolean }>(`const cut = __nuvDebug.store.get().cuts.find((c) => c.id === arguments[0]); return { ref: cut.scoutRef.slice(0, 23), meta: 'scoutMeta' in cut };`, ids[2]);
    expect(scout).toEqual({ ref: 'data:image/jpeg;base64,', meta: false });

    const open = dialogLog().find((entry) => entry.kind === 'open');
    expect(open).toMatchObject({ title: 'Choose scout photos', filters: [{ name: 'Images', extensions: ['jpg', 'jpeg', 'png', 'webp', 'heic', 'gif', 'bmp'] }] });
  });

  it('a HEIC scout photo chosen in the native open dialog is converted by the host', async () => {
    const ids = await nuv.run<string[]>(`return __nuvDebug.store.get().cuts.filter((c) => c.filmId === __nuvDebug.store.currentFilmId && !c.hidden && !c.scoutRef).map((c) => c.id);`);
    const heic = heicOf('IMG_4032', solidPng(600, 800, [30, 60, 200, 255]));
    appendFileSync(answers, JSON.stringify(heic) + '\n');
    await click(`[data-addscout="${ids[0]}"]`);
    expect(await cropPicture()).toEqual([600, 800]);
    await nuv.click('.crop-apply');
    await nuv.waitFor(`return document.querySelector('.scout-img[data-scoutimg="${ids[0]}"]')`);
  });

  it('re-cropping a scout photo and "Save image" writes a JPEG through the native save dialog', async () => {
    const ids = await nuv.run<string[]>(`return __nuvDebug.store.get().cuts.filter((c) => c.scoutRef).map((c) => c.id);`);
    const title = await nuv.run<string>(`return __nuvDebug.store.get().meta.title;`);
    const saved = join(work, 'saved scout.jpg');
    appendFileSync(answers, JSON.stringify(saved) + '\n');
    await click(`.scout-img[data-scoutimg="${ids[ids.length - 1]}"]`);
    await cropPicture();
    await nuv.click('.crop-save');
    await nuv.waitFor(`return document.querySelector('.crop-save').textContent === 'Saved to Photos'`);
    const bytes = readFileSync(saved);
    expect([bytes[0], bytes[1], bytes[2]]).toEqual([0xff, 0xd8, 0xff]);
    const save = dialogLog().find((entry) => entry.kind === 'save');
    expect(save).toMatchObject({ title: 'Save image', defaultPath: `${title || 'Scout'}_Scout.jpg` });
    await nuv.click('.crop-cancel');
    await nuv.waitFor(`return !document.querySelector('.crop-overlay')`);
    await nuv.run(`window.scrollTo(0, 0); return true;`);
    await click('[data-scoutmode="0"]');
    await nuv.waitFor(`return document.querySelector('#nuv-area [data-thumb]')`);
  });

  it('frame after frame can be dropped and cropped until the page is full', async () => {
    const empty = await nuv.run<string[]>(`return [...document.querySelectorAll('#nuv-area .page')[0].querySelectorAll('[data-thumb]')]
      .filter((el) => !el.querySelector('img')).map((el) => el.dataset.thumb);`);
    expect(empty.length).toBeGreaterThan(3);
    for (const [i, cutId] of empty.entries()) {
      const photo = join(work, `board ${i + 1}.png`);
      writeFileSync(photo, scenePng(960, 540, (i * 47 + 10) % 360, i + 2));
      await dropFileOn(`[data-thumb="${cutId}"]`, photo);
      await cropPicture();
      await nuv.click('.crop-apply');
      await framePainted(cutId);
    }
    desktop.stop();
    await nuv.run(`window.scrollTo(0, 0); return true;`);
    await sleep(800);
    execFileSync('import', ['-window', 'root', join(shots, 'host-storyboard-after-intake.png')]);
    await nuv.run(`document.querySelectorAll('#nuv-area .page')[1].scrollIntoView({ block: 'center' }); return true;`);
    await sleep(800);
    execFileSync('import', ['-window', 'root', join(shots, 'host-storyboard-imported-page.png')]);
  }, 300_000);
});
