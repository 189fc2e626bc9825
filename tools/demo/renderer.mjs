// Drives Debian's Chromium headless to draw the demo frames on a canvas.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));

// Load order matters: later files add to the namespace the first one creates.
const SKETCH_FILES = ['pencil.js', 'figure.js', 'scenery.js', 'props.js', 'render.js'];

const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function openRenderer() {
  const profile = await mkdtemp(join(tmpdir(), 'nuv-demo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_FLAGS,
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.setContent('<!doctype html><meta charset="utf-8"><title>frames</title>');
    for (const file of SKETCH_FILES) await page.addScriptTag({ path: join(here, 'sketch', file) });
    // Frames draw text only for the odd logo or map sign; wait for the fonts
    // so the first frame does not fall back to a default face.
    await page.evaluate(() => document.fonts.ready);
    return {
      /** Draws one frame; answers a data: URL. */
      render: (spec) => page.evaluate((s) => window.renderFrame(s), spec),
      close: async () => {
        await context.close();
        await rm(profile, { recursive: true, force: true });
      },
    };
  } catch (err) {
    await context.close();
    await rm(profile, { recursive: true, force: true });
    throw err;
  }
}
