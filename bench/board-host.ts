// The storyboard render benchmark in the real host's web view, as a ratio to
// Chromium in the same run (a 200-cut film, every card changed):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/board-host.ts [runs] [warmup] [baseline-binary]
// With a baseline binary (another build of the host, e.g. one from before a
// change), that build is measured in the same run as well.
import { startRig } from '../e2e/page/browser';
import { launchNuv } from '../e2e/host/webdriver';

interface Result {
  medianMs: number;
  minMs: number;
  p95Ms: number;
}

export async function main(args: string[]): Promise<void> {
  const runs = Number(args[0] ?? 20);
  const options = { cuts: 200, runs, warmup: Number(args[1] ?? 5), withImages: true, mode: 'rebuild' };

  const rig = await startRig();
  let chromium: Result;
  try {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1280, height: 860 } });
    chromium = await page.evaluate((o) => globalThis.__nuvDebug!.benchBoardRender(o as never), options);
  } finally {
    await rig.close();
  }

  const inHost = async (binary?: string): Promise<Result> => {
    const nuv = await launchNuv({ binary });
    try {
      await nuv.setScriptTimeout(600_000);
      await nuv.run(`location.href = '/index.html?lang=en&bench'; return true;`);
      await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 30_000);
      return await nuv.run<Result>('return globalThis.__nuvDebug.benchBoardRender(args[0])', options);
    } finally {
      await nuv.end();
    }
  };
  const baselineBinary = args[2];
  const baseline = baselineBinary ? await inHost(baselineBinary) : null;
  const host = await inHost();
  const show = (r: Result) => `median ${r.medianMs.toFixed(1)} ms, fastest ${r.minMs.toFixed(1)} ms, p95 ${r.p95Ms.toFixed(1)} ms`;
  console.log(`board render, 200 cuts, every card changed (${runs} runs):`);
  console.log(`  chromium: ${show(chromium)}`);
  console.log(`  nuv host: ${show(host)}`);
  console.log(`  host / chromium (median): ${(host.medianMs / chromium.medianMs).toFixed(2)}`);
  if (baseline) {
    console.log(`  baseline host (${baselineBinary}): ${show(baseline)}`);
    console.log(`  host / baseline host (median): ${(host.medianMs / baseline.medianMs).toFixed(2)}`);
  }
}
