// Where the seconds of a PDF export go in Chromium: a CPU profile of the
// 30-page capture and assembly of bench/export.ts, summed by function (self
// time) and by the library the function lives in.
//   node bench/run.mjs bench/export-profile.ts [-- --page-dir DIR]
import { startRig } from '../e2e/page/browser';
import { thirtyPages } from './export';

interface ProfileNode { id: number; callFrame: { functionName: string; url: string; lineNumber: number }; children?: number[] }
interface Profile { nodes: ProfileNode[]; samples: number[]; timeDeltas: number[] }

function summarise(label: string, profile: Profile): void {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map<string, number>();
  const bundle = new Map<string, number>();
  profile.samples.forEach((id, i) => {
    const node = byId.get(id)!;
    const ms = (profile.timeDeltas[i] ?? 0) / 1000;
    const file = node.callFrame.url.split('/').pop() || '(native)';
    const key = `${node.callFrame.functionName || '(anon)'} ${file}:${node.callFrame.lineNumber}`;
    self.set(key, (self.get(key) ?? 0) + ms);
    bundle.set(file, (bundle.get(file) ?? 0) + ms);
  });
  const top = (map: Map<string, number>, n: number) => [...map].sort((a, b) => b[1] - a[1]).slice(0, n).map(([k, v]) => `  ${v.toFixed(0).padStart(7)} ms  ${k}`).join('\n');
  console.log(`${label}: by file\n${top(bundle, 12)}\n${label}: by function (self)\n${top(self, 30)}`);
}

export async function main(args: string[]): Promise<void> {
  const i = args.indexOf('--page-dir');
  const rig = await startRig({ demos: { bench30: thirtyPages() }, pageDir: i >= 0 ? args[i + 1] : undefined });
  try {
    const page = await rig.open('?lang=en&demo=bench30', { storage: { nuvTheme: 'light' } });
    await page.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Bench');
    await page.evaluate(() => document.fonts.ready);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 1000 });
    await cdp.send('Profiler.start');
    let started = Date.now();
    await page.click('#btn-print');
    await page.waitForSelector('.ex-overlay .ex-row', { timeout: 300_000 });
    console.log(`capture ${Date.now() - started} ms`);
    summarise('capture', (await cdp.send('Profiler.stop')).profile as Profile);
    await cdp.send('Profiler.start');
    const download = page.waitForEvent('download', { timeout: 300_000 });
    started = Date.now();
    await page.click('.ex-overlay [data-ex="pdf"]');
    await download;
    console.log(`assembly ${Date.now() - started} ms`);
    summarise('assembly', (await cdp.send('Profiler.stop')).profile as Profile);
  } finally {
    await rig.close();
  }
}
