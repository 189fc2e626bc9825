// The storyboard render benchmark in the real host's web view, as a ratio to
// Chromium in the same run (a 200-cut film, every card changed):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/board-host.ts [runs] [warmup] [baseline-binary]
// With a baseline binary (another build of the host, e.g. one from before a
// change), that build is measured in the same run as well. Each engine's own
// floor is measured beside it: the same frame with nothing of ours to render
// (a few letters changed in a box of their own), what the engine takes to put
// out a frame; and the same render with 20 cuts, about one screen of cards,
// where little of the work is off the screen.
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

  const floorOptions = { ...options, mode: 'no-render', keepProject: true };
  const screenOptions = { ...options, cuts: 20 };
  const rig = await startRig();
  let chromium: Result;
  let chromiumFloor: Result;
  let chromiumScreen: Result;
  try {
    const page = await rig.open('?lang=en&bench', { viewport: { width: 1280, height: 860 } });
    chromium = await page.evaluate((o) => globalThis.__nuvDebug!.benchBoardRender(o as never), options);
    chromiumFloor = await page.evaluate((o) => globalThis.__nuvDebug!.benchBoardRender(o as never), floorOptions);
    chromiumScreen = await page.evaluate((o) => globalThis.__nuvDebug!.benchBoardRender(o as never), screenOptions);
  } finally {
    await rig.close();
  }

  const inHost = async (binary?: string): Promise<{ render: Result; floor: Result; screen: Result }> => {
    const nuv = await launchNuv({ binary });
    try {
      await nuv.setScriptTimeout(600_000);
      await nuv.run(`location.href = '/index.html?lang=en&bench'; return true;`);
      await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 30_000);
      const render = await nuv.run<Result>('return globalThis.__nuvDebug.benchBoardRender(args[0])', options);
      const floor = await nuv.run<Result>('return globalThis.__nuvDebug.benchBoardRender(args[0])', floorOptions);
      const screen = await nuv.run<Result>('return globalThis.__nuvDebug.benchBoardRender(args[0])', screenOptions);
      return { render, floor, screen };
    } finally {
      await nuv.end();
    }
  };
  const baselineBinary = args[2];
  const baseline = baselineBinary ? await inHost(baselineBinary) : null;
  const { render: host, floor: hostFloor, screen: hostScreen } = await inHost();
  const show = (r: Result) => `median ${r.medianMs.toFixed(1)} ms, fastest ${r.minMs.toFixed(1)} ms, p95 ${r.p95Ms.toFixed(1)} ms`;
  console.log(`board render, 200 cuts, every card changed (${runs} runs):`);
  console.log(`  chromium: ${show(chromium)}`);
  console.log(`  nuv host: ${show(host)}`);
  console.log(`  host / chromium (median): ${(host.medianMs / chromium.medianMs).toFixed(2)}`);
  if (baseline) {
    console.log(`  baseline host (${baselineBinary}): ${show(baseline.render)}`);
    console.log(`  host / baseline host (median): ${(host.medianMs / baseline.render.medianMs).toFixed(2)}`);
  }
  console.log(`the engines' own floor, a frame with nothing of ours to render (${runs} runs):`);
  console.log(`  chromium: ${show(chromiumFloor)}`);
  console.log(`  nuv host: ${show(hostFloor)}; that alone is ${(hostFloor.medianMs / chromium.medianMs).toFixed(2)}× chromium's whole board render`);
  console.log(`  above the floor: chromium ${(chromium.medianMs - chromiumFloor.medianMs).toFixed(1)} ms, nuv host ${(host.medianMs - hostFloor.medianMs).toFixed(1)} ms, ratio ${((host.medianMs - hostFloor.medianMs) / (chromium.medianMs - chromiumFloor.medianMs)).toFixed(2)}`);
  console.log(`the same render with 20 cuts, about one screen of cards (${runs} runs):`);
  console.log(`  chromium: ${show(chromiumScreen)}`);
  console.log(`  nuv host: ${show(hostScreen)}; that alone is ${(hostScreen.medianMs / chromium.medianMs).toFixed(2)}× chromium's render of all 200`);
}
