// Where one "every card changed" board render spends its time in Chromium:
// a trace of a few such renders, summed by kind of work (our script, style,
// layout, paint…), per render.
//   npx vite build && [MODE=unchanged|no-render] node bench/run.mjs bench/board-profile.ts [renders] [page-dir]
import { startRig } from '../e2e/page/browser';
import type { BenchMode } from '../ui/main/bench';

interface TraceEvent {
  name: string;
  cat: string;
  ph: string;
  dur?: number;
  tid: number;
  pid: number;
  ts: number;
  args?: { data?: { functionName?: string; url?: string } };
}

export async function main(args: string[]): Promise<void> {
  if (args[0] === '--js') return jsProfile(Number(args[1] ?? 10), args[2]);
  const renders = Number(args[0] ?? 10);
  const rig = await startRig(args[1] ? { pageDir: args[1] } : {});
  try {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1440, height: 900 } });
    await page.evaluate(() => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: 5, warmup: 3, withImages: true, mode: 'rebuild' }));
    // Frames are made into thumbnails in the background: let that finish.
    await page.waitForTimeout(4000);
    const cdp = await page.context().newCDPSession(page);
    const events: TraceEvent[] = [];
    cdp.on('Tracing.dataCollected', (e) => void events.push(...(e.value as unknown as TraceEvent[])));
    const done = new Promise<void>((resolve) => cdp.once('Tracing.tracingComplete', () => resolve()));
    await cdp.send('Tracing.start', {
      categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8.execute,blink',
      transferMode: 'ReportEvents',
    } as never);
    // Each measured render: flip, emit, and wait for the frame. (A baseline
    // build without `keepProject` loads the project anew first, which adds
    // one full build to its totals.)
    const result = await page.evaluate(
      ([n, mode]) => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: n, warmup: 0, withImages: true, mode, keepProject: true }),
      [renders, (process.env.MODE ?? 'rebuild') as BenchMode] as const,
    );
    await cdp.send('Tracing.end');
    await done;
    console.log(`median ${result.medianMs.toFixed(1)} ms, min ${result.minMs.toFixed(1)} ms over ${renders} renders`);
    const main = events.filter((e) => e.name === 'RunTask' || e.name === 'FunctionCall');
    const tid = main.length ? mostCommon(events.filter((e) => e.name === 'UpdateLayoutTree').map((e) => e.tid)) : 0;
    const totals = new Map<string, number>();
    for (const e of events) {
      if (e.tid !== tid || e.ph !== 'X' || e.dur === undefined) continue;
      totals.set(e.name, (totals.get(e.name) ?? 0) + e.dur / 1000);
    }
    if (process.env.SEQUENCE) {
      const seq = events.filter((e) => e.tid === tid && e.ph === 'X' && (e.dur ?? 0) > 300).sort((a, b) => a.ts - b.ts);
      const t0 = seq[Math.floor(seq.length / 2)]?.ts ?? 0;
      for (const e of seq.filter((e) => e.ts >= t0).slice(0, Number(process.env.SEQUENCE))) console.log(`${((e.ts - t0) / 1000).toFixed(2).padStart(8)} +${((e.dur ?? 0) / 1000).toFixed(2).padStart(6)} ${e.name} ${JSON.stringify(e.args?.data ?? e.args ?? '').slice(0, 120)}`);
    }
    if (process.env.LAYOUT_ARGS) for (const e of events.filter((e) => (e.name === 'Layout' || e.name === 'UpdateLayoutTree') && e.ph === 'X').slice(0, 6)) console.log(JSON.stringify({ dur: e.dur, args: e.args }).slice(0, 600));
    const top = [...totals].sort((a, b) => b[1] - a[1]).slice(0, 30);
    for (const [name, ms] of top) console.log(`${name.padEnd(40)} ${(ms / renders).toFixed(2)} ms/render`);
  } finally {
    await rig.close();
  }
}

function mostCommon(values: number[]): number {
  const counts = new Map<number, number>();
  for (const v of values) counts.set(v, (counts.get(v) ?? 0) + 1);
  return [...counts].sort((a, b) => b[1] - a[1])[0]?.[0] ?? 0;
}

/** The script's own time by function (self time), from V8's sampling profiler. */
export async function jsProfile(renders: number, pageDir?: string): Promise<void> {
  const rig = await startRig(pageDir ? { pageDir } : {});
  try {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1440, height: 900 } });
    await page.evaluate(() => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: 5, warmup: 3, withImages: true, mode: 'rebuild' }));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    await page.evaluate(
      ([n, mode]) => globalThis.__nuvDebug!.benchBoardRender({ cuts: 200, runs: n, warmup: 0, withImages: true, mode, keepProject: true }),
      [renders, (process.env.MODE ?? 'rebuild') as BenchMode] as const,
    );
    const { profile } = (await cdp.send('Profiler.stop')) as {
      profile: { nodes: { id: number; callFrame: { functionName: string; url: string; lineNumber: number } }[]; samples: number[]; timeDeltas: number[] };
    };
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map<string, number>();
    profile.samples.forEach((id, i) => {
      const f = byId.get(id)!.callFrame;
      const key = `${f.functionName || '(anon)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
      self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    });
    for (const [key, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`${key.padEnd(60)} ${(ms / renders).toFixed(2)} ms/render`);
  } finally {
    await rig.close();
  }
}
