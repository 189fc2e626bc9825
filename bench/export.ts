// PDF export benchmark: a 30-page export (logo, cover, the storyboard's title
// and 27 board pages of the magicstone sample's frames) in Chromium. Capture
// (opening the dialog until the page list shows) and assembly (the click on
// "Export PDF" until the browser has the file) are timed apart, so assembly
// is read against the capture it follows.
//   node bench/run.mjs bench/export.ts [-- --runs 3]
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startRig } from '../e2e/page/browser';
import { demoDir } from '../e2e/page/server';

function option(args: string[], name: string, fallback: number): number {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
}

/** The sample's cuts repeated to fill 27 board pages of 8 cuts. */
export function thirtyPages(): unknown {
  const sample = JSON.parse(readFileSync(join(demoDir, 'magicstone.en.json'), 'utf8'));
  const source = sample.cuts as Record<string, unknown>[];
  const cuts = Array.from({ length: 27 * 8 }, (_, i) => ({ ...source[i % source.length], id: `c${i}`, groupId: `g${i}`, filmId: sample.films[0].id, hidden: undefined }));
  return { ...sample, cuts, films: [sample.films[0]], days: [], milestones: [], refPages: {}, staffInDeck: false, meta: { ...sample.meta, title: 'Bench' } };
}

export async function main(args: string[]): Promise<void> {
  const runs = option(args, 'runs', 3);
  const rig = await startRig({ demos: { bench30: thirtyPages() } });
  const results = [];
  try {
    for (let run = 0; run < runs; run += 1) {
      const page = await rig.open('?lang=en&demo=bench30', { storage: { nuvTheme: 'light' } });
      await page.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Bench');
      await page.evaluate(() => document.fonts.ready);
      const started = Date.now();
      await page.click('#btn-print');
      await page.waitForSelector('.ex-overlay .ex-row', { timeout: 300_000 });
      const captureMs = Date.now() - started;
      const pages = await page.$$eval('.ex-overlay .ex-thumb', (els) => els.length);
      const download = page.waitForEvent('download', { timeout: 300_000 });
      const clicked = Date.now();
      await page.click('.ex-overlay [data-ex="pdf"]');
      await download;
      const assemblyMs = Date.now() - clicked;
      const result = { pages, captureMs, assemblyMs, totalMs: captureMs + assemblyMs, assemblyOverCapture: Number((assemblyMs / captureMs).toFixed(3)) };
      results.push(result);
      console.log(`export of ${pages} pages: capture ${captureMs} ms, assembly ${assemblyMs} ms = ${result.assemblyOverCapture} × capture, total ${result.totalMs} ms`);
      await rig.reset();
    }
    mkdirSync('bench/out', { recursive: true });
    writeFileSync('bench/out/export.json', JSON.stringify(results, null, 2));
  } finally {
    await rig.close();
  }
}
