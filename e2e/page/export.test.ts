// The export dialog as a user meets it in Chromium: the capture, the page
// list, and the PDF that comes out, read back with qpdf, pdfinfo and pdftoppm.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, test } from 'vitest';
import { makeProject } from '../../ui/core/test-fixtures';
import { usePageRig } from './browser';
import { openDemo } from './helpers';
import { meanDifference, pdfPages, pixelAt, qpdfCheck, renderPage } from './pdf-tools';

// Square, in three bands: green, red, blue from the top.
const bandedPicture =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAB4AAAAeCAIAAAC0Ujn1AAAANElEQVR4nGNQOOBAI8QwavSo0aNGk2T0AwEFGqFRo0eNHjWaNKMVHB7QCI0aPWr0qNEkIQB61Ad9bIpz3AAAAABJRU5ErkJggg==';

const demos = {
  slashes: makeProject().titled('A/B: C?').withCuts(3).document(),
  untitled: makeProject().titled('').withCuts(2).document(),
  // Two films: two board pages, so the list has a chapter with several pages.
  films: makeProject().titled('Films').withCuts(3).withFilms(2).withCuts(2, 'f2').document(),
  portrait: makeProject().titled('Portrait').withCuts(3).with({ aspect: '9:16' }).document(),
  // One square picture on both 16:9 cuts: drawn twice from one source.
  pictures: makeProject().titled('Pictures').withCuts(2, 'f1', { imageRef: bandedPicture }).document(),
};

const rig = usePageRig({ demos });
const outDir = mkdtempSync(join(tmpdir(), 'nuv-export-'));
afterAll(() => rmSync(outDir, { recursive: true, force: true }));

async function openExport(page: Page): Promise<void> {
  await page.click('#btn-print');
  await page.waitForSelector('.ex-overlay .ex-row, .ex-overlay .ex-empty, .ex-overlay .ex-error', { timeout: 60_000 });
}

/** Clicks an export button and saves what the browser downloads. */
async function download(page: Page, button: string, file: string): Promise<{ name: string; path: string }> {
  const pending = page.waitForEvent('download', { timeout: 60_000 });
  await page.click(`.ex-overlay [data-ex="${button}"]`);
  const done = await pending;
  const path = join(outDir, file);
  await done.saveAs(path);
  return { name: done.suggestedFilename(), path };
}

/** The next alert's text, dismissed. */
function nextAlert(page: Page): Promise<string> {
  return new Promise((resolve) => page.once('dialog', (dialog) => void dialog.dismiss().then(() => resolve(dialog.message()))));
}

/** 4 × 4 box averages: two resamplers agree on these where single pixels of fine print do not. */
function pooled(rgb: Uint8Array, w: number, h: number): Uint8Array {
  const sums = new Float64Array((w / 4) * (h / 4) * 3);
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      for (let c = 0; c < 3; c += 1) sums[((y >> 2) * (w / 4) + (x >> 2)) * 3 + c] += rgb[(y * w + x) * 3 + c];
    }
  }
  return Uint8Array.from(sums, (sum) => Math.round(sum / 16));
}

const thumbCount = (page: Page) => page.$$eval('.ex-overlay .ex-thumb', (els) => els.length);
const rowCaptions = (page: Page) => page.$$eval('.ex-overlay .ex-row .ex-cap', (els) => els.map((el) => el.textContent));

describe('file names and page selection', () => {
  test.each([
    ['slashes', 'A/B: C?', 'A-B- C-_PPM.pdf'],
    ['untitled', '', 'PPM_PPM.pdf'],
  ])('%s exports as its title made safe', async (demo, title, expected) => {
    const page = await openDemo(rig, demo, title);
    await openExport(page);
    const { name, path } = await download(page, 'pdf', `${demo}.pdf`);
    expect(name).toBe(expected);
    expect(qpdfCheck(path)).toMatch(/No syntax or stream encoding errors found/);
    // Logo, cover, the storyboard's title slide and its page; the dialog closed after delivery.
    expect(pdfPages(path)).toEqual({ pages: 4, widthMm: 338.7, heightMm: 190.5 });
    expect(await page.$('.ex-overlay')).toBeNull();
  });

  test('without titles only chapter pages go out; with nothing ticked the PDF button says so', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await openExport(page);
    expect(await rowCaptions(page)).toEqual(['COVER', 'STORYBOARD']);
    // Logo + cover, then title + two film pages.
    expect(await thumbCount(page)).toBe(5);

    await page.uncheck('.ex-overlay input[data-opt="titles"]');
    expect(await rowCaptions(page)).toEqual(['STORYBOARD']);
    expect(await thumbCount(page)).toBe(2);
    const onlyPages = await download(page, 'pdf', 'pages-only.pdf');
    expect(pdfPages(onlyPages.path).pages).toBe(2);

    await openExport(page);
    await page.uncheck('.ex-overlay input[data-chapter="0"]');
    expect(await page.$eval('.ex-overlay .ex-row:has(input[data-chapter="0"])', (row) => row.classList.contains('off'))).toBe(true);
    await page.uncheck('.ex-overlay input[data-opt="titles"]');
    const said = nextAlert(page);
    await page.click('.ex-overlay [data-ex="pdf"]');
    expect(await said).toBe('No pages selected.');
    expect(await page.$('.ex-overlay')).not.toBeNull();

    await page.check('.ex-overlay input[data-opt="titles"]');
    const titlesOnly = await download(page, 'pdf', 'titles-only.pdf');
    expect(pdfPages(titlesOnly.path).pages).toBe(2);
  });

  test('only the page-header and dark boxes capture again', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await openExport(page);
    await page.evaluate(() => {
      const w = window as unknown as { captures: number };
      w.captures = 0;
      const body = document.querySelector('.ex-overlay .ex-body')!;
      // Several pages may be drawn at once, so a capture is counted when the progress line appears.
      let capturing = false;
      new MutationObserver(() => {
        const now = /^Capturing pages… \d+ \/ \d+$/.test(body.textContent ?? '');
        if (now && !capturing) w.captures += 1;
        capturing = now;
      }).observe(body, { childList: true, characterData: true, subtree: true });
    });
    const captures = () => page.evaluate(() => (window as unknown as { captures: number }).captures);
    const settled = () => page.waitForSelector('.ex-overlay input[data-opt="dark"]:not([disabled])', { timeout: 60_000 });

    await page.uncheck('.ex-overlay input[data-opt="titles"]');
    await page.uncheck('.ex-overlay input[data-chapter="0"]');
    await page.check('.ex-overlay input[data-chapter="0"]');
    await page.check('.ex-overlay input[data-opt="titles"]');
    expect(await captures()).toBe(0);

    await page.check('.ex-overlay input[data-opt="labels"]');
    // While capturing, the two boxes that would start another capture are off.
    expect(await page.isDisabled('.ex-overlay input[data-opt="dark"]')).toBe(true);
    await settled();
    expect(await captures()).toBe(1);
    await page.check('.ex-overlay input[data-opt="dark"]');
    await settled();
    expect(await captures()).toBe(2);
    // The capture puts the window's own theme back.
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
  });

  test('opening the dialog while it is open does nothing; packaging needs a saved project', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await openExport(page);
    await page.evaluate(() => (document.getElementById('btn-print') as HTMLButtonElement).click());
    expect(await page.$$eval('.ex-overlay', (els) => els.length)).toBe(1);
    const said = nextAlert(page);
    await page.click('.ex-overlay [data-ex="package"]');
    expect(await said).toBe('The project isn’t saved yet — press “Save Project” first so there’s something to package.');
    await page.click('.ex-overlay [data-ex="close"]');
    expect(await page.$('.ex-overlay')).toBeNull();
  });
});

describe('pictures', () => {
  test('the page list appears with every small copy already decoded, not box by box', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    // What the list's pictures were at the moment the list went in.
    const firstSeen = page.evaluate(
      () =>
        new Promise<{ shown: number; ready: number }>((resolve) => {
          new MutationObserver((_, observer) => {
            const thumbs = Array.from(document.querySelectorAll<HTMLImageElement>('.ex-overlay .ex-thumb'));
            if (thumbs.length === 0) return;
            observer.disconnect();
            resolve({ shown: thumbs.length, ready: thumbs.filter((img) => img.complete && img.naturalWidth > 0).length });
          }).observe(document.body, { childList: true, subtree: true });
        }),
    );
    await page.click('#btn-print');
    // Logo and cover, then the storyboard's title and two film pages.
    expect(await firstSeen).toEqual({ shown: 5, ready: 5 });
  });

  test('a picture on several cuts is drawn on each, cut to its frame as the window shows it', async () => {
    const page = await openDemo(rig, 'pictures', 'Pictures');
    await openExport(page);
    const { path } = await download(page, 'pdf', 'pictures.pdf');
    expect(pdfPages(path).pages).toBe(4);
    // The storyboard page, where the square picture fills two 16:9 frames.
    const [w, h] = [640, 360];
    const board = renderPage(path, 4, w, h);
    const near = (rgb: number[], want: number[]) => rgb.every((c, i) => Math.abs(c - want[i]) <= 40);
    const red = (x: number, y: number) => near(pixelAt(board, x, y), [224, 16, 32]);
    const green = (x: number, y: number) => near(pixelAt(board, x, y), [32, 192, 64]);
    const redColumns: number[] = [];
    for (let x = 0; x < w; x += 1) {
      let any = false;
      for (let y = 0; y < h && !any; y += 1) any = red(x, y);
      if (any) redColumns.push(x);
    }
    expect(redColumns.length).toBeGreaterThan(40);
    // Two frames side by side leave a gap of columns without red between them.
    expect(redColumns.slice(1).filter((x, i) => x - redColumns[i] > 2).length).toBeGreaterThanOrEqual(1);
    // Covering a 16:9 frame keeps the middle 56 % of the square: the red band
    // is three times as tall as what is left of the green one. Stretched over
    // the frame, the three bands would be equal.
    const x = redColumns[Math.floor(redColumns.length / 4)];
    let redRows = 0;
    let greenRows = 0;
    for (let y = 0; y < h; y += 1) {
      if (red(x, y)) redRows += 1;
      else if (green(x, y)) greenRows += 1;
    }
    expect(greenRows).toBeGreaterThan(0);
    expect(redRows / greenRows).toBeGreaterThan(2.2);
  });
});

describe('pictures from elsewhere', () => {
  test('a logo from another site does not stop the export', async () => {
    const page = await openDemo(rig, 'pictures', 'Pictures', '&bench');
    // Drawn on a stand-in canvas of the app's, a picture from elsewhere would
    // taint the whole drawing, and no page could be read back.
    let served = 0;
    await page.route('http://pictures.example/**', (route) => {
      served += 1;
      return route.fulfill({ contentType: 'image/png', body: Buffer.from(bandedPicture.split(',')[1], 'base64') });
    });
    await page.evaluate(() => globalThis.__nuvDebug!.store.setLogo('http://pictures.example/logo.png'));
    await openExport(page);
    expect(served).toBeGreaterThan(0);
    expect(await page.$$('.ex-overlay .ex-error')).toHaveLength(0);
    const { path } = await download(page, 'pdf', 'foreign-logo.pdf');
    expect(pdfPages(path).pages).toBe(4);
  });
});

describe('dark layout', () => {
  test('every page is filled dark first, so a page of another shape has dark bands, and the logo is white', async () => {
    const page = await openDemo(rig, 'portrait', 'Portrait', '', { storage: { nuvTheme: 'dark' } });
    await openExport(page);
    expect(await page.isChecked('.ex-overlay input[data-opt="dark"]')).toBe(true);
    const { path } = await download(page, 'pdf', 'dark.pdf');
    const { pages } = pdfPages(path);
    expect(pages).toBe(4);
    const near = (rgb: number[], want: number[]) => rgb.every((c, i) => Math.abs(c - want[i]) <= 3);
    // The storyboard page is not 16:9: its bands carry the fill.
    const board = renderPage(path, 4, 320, 180);
    const corners = [pixelAt(board, 1, 1), pixelAt(board, 318, 1), pixelAt(board, 1, 178), pixelAt(board, 318, 178)];
    for (const corner of corners) expect(near(corner, [12, 12, 14])).toBe(true);
    // The placeholder logo, drawn white on the dark slide.
    const logo = renderPage(path, 1, 320, 180);
    let brightest = 0;
    for (let i = 0; i < logo.data.length; i += 3) brightest = Math.max(brightest, Math.min(logo.data[i], logo.data[i + 1], logo.data[i + 2]));
    expect(brightest).toBeGreaterThan(200);
    expect(near(pixelAt(logo, 2, 2), [12, 12, 14])).toBe(true);
  });
});

describe('the samples', () => {
  test.each([
    ['magicstone.en', 'light'],
    ['callsheet.en', 'dark'],
  ])('%s in the %s layout: the PDF holds exactly the captured pages', async (demo, theme) => {
    const page = await rig.open(`?lang=en&demo=${demo}`, { storage: { nuvTheme: theme } });
    await page.waitForTimeout(300);
    await openExport(page);
    const captured = await page.$$eval('.ex-overlay .ex-thumb', (els) => els.map((el) => (el as HTMLImageElement).src));
    const thumbWidths = await page.$$eval('.ex-overlay .ex-thumb', (els) => els.map((el) => (el as HTMLImageElement).naturalWidth));
    expect(thumbWidths.length).toBeGreaterThan(0);
    for (const width of thumbWidths) expect(width).toBeLessThanOrEqual(480);
    // Each captured picture as the PDF page shows it, downscaled the same way pdftoppm does.
    const [w, h] = [192, 108];
    const expected = await page.evaluate(
      async ({ sources, w, h, dark }) => {
        const out: number[][] = [];
        for (const src of sources) {
          const image = new Image();
          image.src = src;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = w;
          canvas.height = h;
          const ctx = canvas.getContext('2d')!;
          ctx.fillStyle = dark ? 'rgb(12,12,14)' : '#fff';
          ctx.fillRect(0, 0, w, h);
          const scale = Math.min(w / image.naturalWidth, h / image.naturalHeight);
          const dw = image.naturalWidth * scale;
          const dh = image.naturalHeight * scale;
          ctx.imageSmoothingQuality = 'high';
          ctx.drawImage(image, (w - dw) / 2, (h - dh) / 2, dw, dh);
          const rgba = ctx.getImageData(0, 0, w, h).data;
          const rgb: number[] = [];
          for (let i = 0; i < rgba.length; i += 4) rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
          out.push(rgb);
        }
        return out;
      },
      { sources: captured, w, h, dark: theme === 'dark' },
    );
    const { path } = await download(page, 'pdf', `${demo}.pdf`);
    expect(qpdfCheck(path)).toMatch(/No syntax or stream encoding errors found/);
    // The page list shows small copies; the PDF holds the pages at twice the 1560 px layout.
    const embedded = execFileSync('pdfimages', ['-list', path]).toString().split('\n').slice(2).filter(Boolean).map((line) => Number(line.trim().split(/\s+/)[3]));
    expect(embedded.length).toBe(thumbWidths.length);
    for (const width of embedded) expect(width).toBe(3120);
    // Until a chapter's print view is wired in, a sample may list nothing: then logo and cover go out alone.
    expect(pdfPages(path)).toEqual({ pages: captured.length || 2, widthMm: 338.7, heightMm: 190.5 });
    expected.forEach((rgb, i) => {
      const rendered = renderPage(path, i + 1, w, h);
      expect(meanDifference(pooled(rendered.data, w, h), pooled(Uint8Array.from(rgb), w, h)), `page ${i + 1}`).toBeLessThan(6);
    });
    // Neighbouring pages differ far more than that, so the order is checked too.
    if (expected.length > 3) {
      const third = renderPage(path, 3, w, h);
      expect(meanDifference(pooled(third.data, w, h), pooled(Uint8Array.from(expected[3]), w, h))).toBeGreaterThan(6);
    }
  }, 240_000);
});

describe('the editable deck from the dialog', () => {
  test('"Export PPTX (editable)" hands over a deck of the ticked chapters, the library loaded only then', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    const scripts = () => page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name).filter((name) => /pptxgen/.test(name)));
    expect(await scripts()).toEqual([]);
    await openExport(page);
    const { name, path } = await download(page, 'pptx', 'films.pptx');
    expect(name).toBe('Films_PPM.pptx');
    expect((await scripts()).length).toBeGreaterThan(0);
    const slides = execFileSync('unzip', ['-Z1', path]).toString().split('\n').filter((entry) => /^ppt\/slides\/slide\d+\.xml$/.test(entry));
    // Logo, title, the storyboard's divider and one slide per film.
    expect(slides.length).toBe(5);
    const text = slides.map((slide) => execFileSync('unzip', ['-p', path, slide]).toString()).join('\n');
    expect(text).toContain('Films');
    expect(text).toContain('STORYBOARD');
  }, 120_000);
});
