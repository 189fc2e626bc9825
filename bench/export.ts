// PDF export benchmark: a 30-page export (logo, cover, the storyboard's title
// and 27 board pages of the magicstone sample's frames) in Chromium. Capture
// (opening the dialog until the page list shows) and assembly (the click on
// "Export PDF" until the browser has the file) are timed apart, so assembly
// is read against the capture it follows.
//   node bench/run.mjs bench/export.ts [--runs 3] [--baseline DIR]
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startRig, type PageRig } from '../e2e/page/browser';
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

/** Opens the dialog and exports the PDF once; the two phases timed apart. */
async function exportOnce(rig: PageRig): Promise<{ pages: number; captureMs: number; assemblyMs: number }> {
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
  await rig.reset();
  return { pages, captureMs, assemblyMs };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export async function main(args: string[]): Promise<void> {
  const runs = option(args, 'runs', 3);
  // Another build of the page (a copy of build/ui from before a change),
  // exported in turn with this one, so both meet the same machine load.
  const b = args.indexOf('--baseline');
  const baselineDir = b >= 0 ? args[b + 1] : null;
  const rigs: [string, PageRig][] = [['this build', await startRig({ demos: { bench30: thirtyPages() } })]];
  if (baselineDir) rigs.push([`baseline ${baselineDir}`, await startRig({ demos: { bench30: thirtyPages() }, pageDir: baselineDir })]);
  const results: Record<string, { pages: number; captureMs: number; assemblyMs: number; totalMs: number; assemblyOverCapture: number }[]> = {};
  try {
    for (let run = 0; run < runs; run += 1) {
      for (const [name, rig] of rigs) {
        const { pages, captureMs, assemblyMs } = await exportOnce(rig);
        const result = { pages, captureMs, assemblyMs, totalMs: captureMs + assemblyMs, assemblyOverCapture: Number((assemblyMs / captureMs).toFixed(3)) };
        (results[name] ??= []).push(result);
        console.log(`${name}: export of ${pages} pages: capture ${captureMs} ms, assembly ${assemblyMs} ms = ${result.assemblyOverCapture} × capture, total ${result.totalMs} ms`);
      }
    }
    if (baselineDir) {
      const [mine, base] = rigs.map(([name]) => results[name]);
      const ratio = (key: 'captureMs' | 'assemblyMs' | 'totalMs') => (median(mine.map((r) => r[key])) / median(base.map((r) => r[key]))).toFixed(3);
      console.log(`this build against the baseline (medians): capture ${ratio('captureMs')} ×, assembly ${ratio('assemblyMs')} ×, total ${ratio('totalMs')} ×`);
    }
    mkdirSync('bench/out', { recursive: true });
    writeFileSync('bench/out/export.json', JSON.stringify(results, null, 2));
  } finally {
    await Promise.all(rigs.map(([, rig]) => rig.close()));
  }
}
