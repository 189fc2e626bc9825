// Storyboard render benchmark: a full board render of a 200-cut film, from the
// store's emit to the end of the next rendering update (style, layout and
// paint of that frame), in Chromium, against a 16.7 ms frame. The same frame
// without any render is measured alongside as the floor of the browser's own
// frame work.
//   npm run bench:board [-- --cuts 200 --runs 40 --no-images --baseline DIR]
// With --baseline (another build of the page, e.g. a copy of build/ui from
// before a change), that build is measured in the same run, alternating with
// this one, and the ratios of the medians are printed.
// The page-side measurement lives in the page itself (ui/main/bench.ts, on
// `__nuvDebug` when the page is opened with the `bench` start parameter), so
// the same call can be made inside the native host's web view.
import { mkdirSync, writeFileSync } from 'node:fs';
import { startRig } from '../e2e/page/browser';

const frameMs = 1000 / 60;

function option(args: string[], name: string, fallback: number): number {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
}


interface Summary {
  mode: string;
  build: string;
  cuts: number;
  cardsRendered: number;
  withImages: boolean;
  runs: number;
  minMs: number;
  medianMs: number;
  p95Ms: number;
  frameMs: number;
  medianFrames: number;
  p95Frames: number;
  samples: number[];
}

export async function main(args: string[]): Promise<void> {
  const cuts = option(args, 'cuts', 200);
  const runs = option(args, 'runs', 40);
  const withImages = !args.includes('--no-images');
  const baselineAt = args.indexOf('--baseline');
  const baseline = baselineAt >= 0 ? args[baselineAt + 1] : undefined;
  const builds: { name: string; pageDir?: string }[] = [{ name: 'this build' }];
  if (baseline) builds.unshift({ name: `baseline ${baseline}`, pageDir: baseline });
  const results: Summary[] = [];
  // Each build in its own browser; with a baseline, the two alternate mode by
  // mode so that a change in the machine's load touches both alike.
  const rigs = await Promise.all(builds.map((build) => startRig(build.pageDir ? { pageDir: build.pageDir } : {})));
  try {
    const pages = await Promise.all(rigs.map((rig) => rig.open('?lang=en&bench', { viewport: { width: 1440, height: 900 } })));
    for (const mode of ['rebuild', 'unchanged', 'no-render'] as const) {
      for (let b = 0; b < builds.length; b += 1) {
        const page = pages[b];
        const result = await page.evaluate((options) => globalThis.__nuvDebug!.benchBoardRender(options), { cuts, runs, warmup: 5, withImages, mode });
        const rendered = await page.$$eval('#nuv-area .cut', (els) => els.length);
        const summary: Summary = {
          mode,
          build: builds[b].name,
          cuts: result.cuts,
          cardsRendered: rendered,
          withImages,
          runs: result.samples.length,
          minMs: Number(result.minMs.toFixed(2)),
          medianMs: Number(result.medianMs.toFixed(2)),
          p95Ms: Number(result.p95Ms.toFixed(2)),
          frameMs: Number(frameMs.toFixed(2)),
          medianFrames: Number((result.medianMs / frameMs).toFixed(2)),
          p95Frames: Number((result.p95Ms / frameMs).toFixed(2)),
          samples: result.samples,
        };
        results.push(summary);
        console.log(
          `${builds.length > 1 ? `[${summary.build}] ` : ''}board render (${mode}), ${cuts} cuts${withImages ? ' with frames' : ''}: min ${summary.minMs} ms, median ${summary.medianMs} ms = ${summary.medianFrames} × a 16.7 ms frame, p95 ${summary.p95Ms} ms = ${summary.p95Frames} ×`,
        );
      }
      if (builds.length > 1) {
        const [before, after] = results.slice(-2);
        console.log(`  ${mode}: this build / baseline, median ${(after.medianMs / before.medianMs).toFixed(2)}, fastest ${(after.minMs / before.minMs).toFixed(2)}`);
      }
    }
    mkdirSync('bench/out', { recursive: true });
    writeFileSync('bench/out/board.json', JSON.stringify(results, null, 2));
  } finally {
    await Promise.all(rigs.map((rig) => rig.close()));
  }
}
