// The sketch editor in the real window's web view: a mouse stroke lands
// where the surface is actually shown, at the normal size and when the page
// runs zoomed as on a tablet (WebKit reports the zoomed surface's box in
// unzoomed pixels, so the box alone would misplace every stroke).
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchNuv, type Session } from './webdriver';

let nuv: Session;

beforeAll(async () => {
  nuv = await launchNuv({ env: { XDG_DATA_HOME: mkdtempSync(join(tmpdir(), 'nuv-sketch-')) } });
  await nuv.run(`location.href = '/index.html?lang=en&bench&chap=storyboard'; return true;`);
  await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 30_000);
});

afterAll(async () => {
  await nuv?.end();
});

/** The white surface's span on screen, found in a screenshot of the window. */
async function shownSpan(): Promise<{ left: number; right: number; top: number; bottom: number }> {
  const shot = (await nuv.screenshot()).toString('base64');
  return nuv.run(
    `const image = new Image();
    image.src = 'data:image/png;base64,' + args[0];
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const white = (x, y) => { const d = g.getImageData(x, y, 1, 1).data; return d[0] > 250 && d[1] > 250 && d[2] > 250; };
    const midY = Math.round(c.height * 0.6);
    const midX = Math.round(c.width / 2);
    let left = -1, right = -1, top = -1, bottom = -1;
    for (let x = 0; x < c.width; x++) if (white(x, midY)) { if (left < 0) left = x; right = x; }
    for (let y = 0; y < c.height; y++) if (white(midX, y)) { if (top < 0) top = y; bottom = y; }
    return { left, right: right + 1, top, bottom: bottom + 1 };`,
    shot,
  );
}

it.each(['1', '0.8'])('at page zoom %s a mouse stroke lands where the surface is shown', async (zoom) => {
  const cutId = await nuv.run<string>(
    `document.documentElement.style.setProperty('zoom', args[0]);
    const store = globalThis.__nuvDebug.store;
    const id = store.project.cuts[0].id;
    store.select(id);
    document.querySelector('[data-tb="sketch"]').click();
    await new Promise((r) => setTimeout(r, 600));
    return id;`,
    zoom,
  );
  const span = await shownSpan();
  expect(span.right - span.left).toBeGreaterThan(600);
  const fractions = Array.from({ length: 20 }, (_, i) => [0.2 + (0.6 * i) / 19, 0.3 + (0.4 * i) / 19]);
  const at = ([fx, fy]: number[]) => ({ x: Math.round(span.left + fx * (span.right - span.left)), y: Math.round(span.top + fy * (span.bottom - span.top)) });
  await nuv.perform([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', ...at(fractions[0]), duration: 0 },
        { type: 'pointerDown', button: 0 },
        ...fractions.slice(1).map((f) => ({ type: 'pointerMove', ...at(f), duration: 0 })),
        { type: 'pointerUp', button: 0 },
      ],
    },
  ]);
  const pts = await nuv.run<number[][]>(
    `await new Promise((r) => setTimeout(r, 300));
    document.querySelector('[data-sk="done"]').click();
    const store = globalThis.__nuvDebug.store;
    const pts = store.get().cuts.find((c) => c.id === args[0]).sketch?.scene?.[0]?.pts ?? [];
    store.setCutSketch(args[0], null, null);
    document.documentElement.style.setProperty('zoom', '1');
    return pts;`,
    cutId,
  );
  expect(pts).toHaveLength(20);
  // Within two screen pixels of where the pointer was, in board pixels.
  const slack = (2 * 1280) / (span.right - span.left);
  pts.forEach(([x, y], i) => {
    expect(Math.abs(x - fractions[i][0] * 1280)).toBeLessThan(slack + 1);
    expect(Math.abs(y - fractions[i][1] * 720)).toBeLessThan(slack + 1);
  });
});
