// Host benchmarks, run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/host.ts [runs] [--baseline BINARY]
// 1. Cold start of build/nuv to the page's first render, against the same page's
//    first render in headless Chromium (browser launch included in both).
// 2. Memory (PSS) of the host and its web processes with the sample open, and
//    with a 200-frame board on screen, against the engine's own floor:
//    MiniBrowser showing about:blank; per process, what the memory is (the
//    largest mappings); and MiniBrowser showing a page of three lines
//    (bench/minimal-page), then this page, so the engine's share is known.
//    With `--baseline BINARY` (e.g. /work/main/build/nuv) the same figures
//    for that build, in the same run.
// 3. read_file of 150 MB through the bridge (as shared memory where the web
//    process has the window's module), against a plain fetch of the same
//    150 MB answer from the private scheme (and `cat` of the file).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../e2e/page/browser';
import { startPageServer } from '../e2e/page/server';
import { launchNuv, NUV, ROOT, type Session } from '../e2e/host/webdriver';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstRender = 'return Number(document.documentElement.dataset.firstRender)';

async function nuvColdStart(): Promise<{ ms: number; session: Session }> {
  const started = Date.now();
  const session = await launchNuv();
  const rendered = await session.run<number>(firstRender);
  return { ms: rendered - started, session };
}

async function chromiumColdStart(url: string): Promise<number> {
  const started = Date.now();
  const browser = await launchChromium();
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.firstRender);
  const rendered = await page.evaluate(() => Number(document.documentElement.dataset.firstRender));
  await browser.close();
  return rendered - started;
}

export function descendants(root: number): number[] {
  const parents = new Map<number, number>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended while we looked
    }
  }
  const found = [root];
  for (let i = 0; i < found.length; i++)
    for (const [pid, parent] of parents) if (parent === found[i]) found.push(pid);
  return found;
}

/** RSS and PSS summed over `pids`, and their private memory (what no other
 *  process shares: unlike PSS, it does not move when other programs on the
 *  machine map the same libraries). */
export function memoryOf(pids: number[]): { rssMb: number; pssMb: number; privateMb: number } {
  let rss = 0;
  let pss = 0;
  let own = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      own += Number(/^Private_Clean:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) + Number(/^Private_Dirty:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return { rssMb: rss / 1024, pssMb: pss / 1024, privateMb: own / 1024 };
}

/** What each process's memory is: PSS by mapping (libraries, fonts, the
 *  anonymous memory that holds heaps, pictures and layer buffers). */
export function breakdown(pids: number[], top = 6): string[] {
  const lines: string[] = [];
  for (const pid of pids) {
    let text: string;
    let command: string;
    try {
      text = readFileSync(`/proc/${pid}/smaps`, 'utf8');
      command = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0].split('/').pop() ?? '';
    } catch {
      continue;
    }
    const byMapping = new Map<string, number>();
    let name = '';
    let total = 0;
    for (const line of text.split('\n')) {
      const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
      if (head) {
        name = (head[1] || '[anon]').replace(/^.*\//, '').replace(/\.so[.\d]*$/, '.so').replace(/ \(deleted\)$/, '');
        continue;
      }
      const pss = /^Pss:\s+(\d+)/.exec(line);
      if (!pss) continue;
      total += Number(pss[1]);
      byMapping.set(name, (byMapping.get(name) ?? 0) + Number(pss[1]));
    }
    const largest = [...byMapping].sort((a, b) => b[1] - a[1]).slice(0, top);
    lines.push(`${command} ${(total / 1024).toFixed(0)} MB: ${largest.map(([n, kb]) => `${n} ${(kb / 1024).toFixed(0)}`).join(', ')}`);
  }
  return lines;
}

/** The host process of `binary` that this benchmark started. */
export function ownNuvPid(binary: string): number {
  for (const pid of descendants(process.pid)) {
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').startsWith(`${binary}\0`)) return pid;
    } catch {
      // gone
    }
  }
  throw new Error(`no ${binary} running`);
}

/** PSS of a build with the sample open, then with a 200-frame board on screen. */
async function memoryFigures(binary?: string): Promise<{ sample: number; frames: number; samplePrivate: number; framesPrivate: number; lines: string[] }> {
  const session = await launchNuv({ binary });
  try {
    await session.setScriptTimeout(600_000);
    const settle = () => new Promise((r) => setTimeout(r, 3000));
    await settle();
    const pid = ownNuvPid(binary ?? NUV);
    const atSample = memoryOf(descendants(pid));
    const lines = breakdown(descendants(pid)).map((line) => `  sample: ${line}`);
    await session.run(`setTimeout(() => { location.href = '/index.html?lang=en&bench'; }, 10); return true;`);
    await new Promise((r) => setTimeout(r, 1500));
    await session.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 60_000);
    await session.run(`return globalThis.__nuvDebug.benchBoardRender({ cuts: 200, runs: 1, warmup: 0, mode: 'unchanged' })`);
    await settle();
    const atFrames = memoryOf(descendants(pid));
    lines.push(...breakdown(descendants(pid)).map((line) => `  200 frames: ${line}`));
    return { sample: atSample.pssMb, frames: atFrames.pssMb, samplePrivate: atSample.privateMb, framesPrivate: atFrames.privateMb, lines };
  } finally {
    await session.end();
  }
}

export function nuvPid(): number {
  const out = execFileSync('pgrep', ['-n', '-f', `${ROOT}/build/nuv --automation`], { encoding: 'utf8' });
  return Number(out.trim());
}

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** PSS of the engine showing a blank page, all its processes summed. */
export function blankPageFloor(env: Record<string, string> = {}): Promise<{ pssMb: number; privateMb: number; processes: number; lines: string[] } | null> {
  return engineShowing('about:blank', env);
}

/** PSS of the engine's own browser showing `url`, all its processes summed. */
async function engineShowing(url: string, env: Record<string, string> = {}): Promise<{ pssMb: number; privateMb: number; processes: number; lines: string[] } | null> {
  if (!existsSync(miniBrowser)) return null;
  const child = spawn(miniBrowser, [url], { stdio: 'ignore', env: { ...process.env, ...env } });
  try {
    // Long enough for its web and network processes to start and settle.
    await new Promise((r) => setTimeout(r, 10000));
    const pids = descendants(child.pid!);
    const memory = memoryOf(pids);
    return { pssMb: memory.pssMb, privateMb: memory.privateMb, processes: pids.length, lines: breakdown(pids) };
  } finally {
    child.kill();
  }
}

export async function main(args: string[]): Promise<void> {
  const at = args.indexOf('--baseline');
  const baseline = at >= 0 ? args.splice(at, 2)[1] : undefined;
  const runs = Number(args[0] ?? 5);
  const server = await startPageServer();

  const chromiumTimes: number[] = [];
  for (let i = 0; i < runs; i++) chromiumTimes.push(await chromiumColdStart(server.url));
  const nuvTimes: number[] = [];
  let last: Session | undefined;
  for (let i = 0; i < runs; i++) {
    const { ms, session } = await nuvColdStart();
    nuvTimes.push(ms);
    if (i < runs - 1) await session.end();
    else last = session;
  }
  await server.close();
  console.log(`cold start to first render, median of ${runs}: nuv ${median(nuvTimes)} ms, chromium ${median(chromiumTimes)} ms, ratio ${(median(nuvTimes) / median(chromiumTimes)).toFixed(2)}`);
  console.log(`  nuv runs ${nuvTimes.join(', ')} ms; chromium runs ${chromiumTimes.join(', ')} ms`);

  const session = last!;
  await session.setScriptTimeout(600_000);
  await new Promise((r) => setTimeout(r, 3000));
  const pids = descendants(nuvPid());
  const memory = memoryOf(pids);
  console.log(`memory with the sample open (${pids.length} processes): RSS ${memory.rssMb.toFixed(0)} MB, PSS ${memory.pssMb.toFixed(0)} MB`);
  const work = mkdtempSync(join(tmpdir(), 'nuv-bench-'));
  const big = join(work, 'big.bin');
  const size = 150 * 1024 * 1024;
  writeFileSync(big, Buffer.alloc(size, 7));
  spawnSync('cat', [big], { stdio: ['ignore', 'ignore', 'ignore'] });
  const catTimes: number[] = [];
  for (let i = 0; i < 3; i++) {
    const t = process.hrtime.bigint();
    spawnSync('sh', ['-c', `cat "${big}" > /dev/null`]);
    catTimes.push(Number(process.hrtime.bigint() - t) / 1e6);
  }
  const bridgeTimes: number[] = [];
  for (let i = 0; i < 3; i++) {
    bridgeTimes.push(
      await session.run<number>(
        `const t = performance.now();
         const b = await __NUV_HOST__.invoke('read_file', { path: args[0] });
         if (b.byteLength !== ${size}) throw 'short read';
         return performance.now() - t;`,
        big,
      ),
    );
  }
  // The floor: the same 150 MB answer fetched plainly from the scheme, read
  // with arrayBuffer(). The bridge keeps its token to itself, so the request
  // is copied from one the bridge makes.
  const plainTimes: number[] = [];
  for (let i = 0; i < 3; i++) {
    plainTimes.push(
      await session.run<number>(
        `let init;
         const original = window.fetch;
         window.fetch = function (url, options) { init = options; return original.apply(this, arguments); };
         try { await __NUV_HOST__.invoke('project_mtime', { dir: '/nonexistent' }).catch(() => null); } finally { window.fetch = original; }
         // Without the offer to take large answers as shared memory: the scheme alone.
         const { 'X-Nuv-Take': _, ...headers } = init.headers;
         const t = performance.now();
         const response = await fetch('/__bridge/cmd/read_file', { method: 'POST', headers, body: JSON.stringify({ path: args[0] }), cache: 'no-store' });
         const b = await response.arrayBuffer();
         if (b.byteLength !== ${size}) throw 'short read';
         return performance.now() - t;`,
        big,
      ),
    );
  }
  const mbPerS = (bytes: number, ms: number) => bytes / 1048576 / (ms / 1000);
  console.log(`read_file 150 MB (median of 3): bridge ${median(bridgeTimes).toFixed(0)} ms (${mbPerS(size, median(bridgeTimes)).toFixed(0)} MB/s), plain scheme fetch ${median(plainTimes).toFixed(0)} ms, cat ${median(catTimes).toFixed(0)} ms`);
  console.log(`  bridge / plain scheme fetch: ${(median(bridgeTimes) / median(plainTimes)).toFixed(2)}× (bridge runs ${bridgeTimes.map((t) => t.toFixed(0)).join(', ')}; plain runs ${plainTimes.map((t) => t.toFixed(0)).join(', ')})`);
  await session.end();
  rmSync(work, { recursive: true, force: true });

  // Every floor is measured with no window of ours running: pages of a
  // library two programs map at once are shared between them in PSS, which
  // put a floor taken beside the window 30-60 MB lower than one taken alone.
  const floor = await blankPageFloor();
  if (floor) {
    console.log(`  engine floor, MiniBrowser at about:blank (${floor.processes} processes): PSS ${floor.pssMb.toFixed(0)} MB; nuv above it: ${(memory.pssMb - floor.pssMb).toFixed(0)} MB`);
    for (const line of floor.lines) console.log(`  floor: ${line}`);
  }

  // Memory of a fresh window for each build, the baseline first, then the floor again:
  // other programs sharing the same libraries move every PSS figure.
  const builds: [string, string | undefined][] = baseline ? [['baseline', baseline], ['this build', undefined]] : [['this build', undefined]];
  const figures: Record<string, { sample: number; frames: number; samplePrivate: number; framesPrivate: number }> = {};
  for (const [label, binary] of builds) {
    const figure = await memoryFigures(binary);
    figures[label] = figure;
    console.log(`${label}: PSS with the sample open ${figure.sample.toFixed(0)} MB (private ${figure.samplePrivate.toFixed(0)} MB), with 200 frames on the board ${figure.frames.toFixed(0)} MB (private ${figure.framesPrivate.toFixed(0)} MB)`);
    for (const line of figure.lines) console.log(line);
  }
  const floorAgain = await blankPageFloor();
  const floorMb = floor && floorAgain ? (floor.pssMb + floorAgain.pssMb) / 2 : (floor ?? floorAgain)?.pssMb;
  if (floorMb !== undefined) {
    console.log(`engine floor (mean of two, ${floorAgain?.pssMb.toFixed(0)} MB the second time): ${floorMb.toFixed(0)} MB; private ${floor?.privateMb.toFixed(0)} / ${floorAgain?.privateMb.toFixed(0)} MB`);
    for (const [label, figure] of Object.entries(figures)) {
      console.log(`  ${label} above the floor: sample ${(figure.sample - floorMb).toFixed(0)} MB (goal ≤ 40), 200 frames ${(figure.frames - floorMb).toFixed(0)} MB (goal ≤ 120)`);
    }
  }
  // What the engine itself costs to show a page, our page or a page of three
  // lines, in its own browser and with the settings the window gives its web
  // process (host/shell/gtk.window.cpp): against the blank page, this is how
  // much of the figure above is the engine's and how much the window's.
  const windowSettings = {
    Malloc: '1',
    GLIBC_TUNABLES: 'glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=2097152',
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
  };
  const blankLikeWindow = await blankPageFloor(windowSettings);
  const minimal = await startPageServer({ pageDir: join(ROOT, 'bench/minimal-page') });
  const minimalShown = await engineShowing(`${minimal.url}/index.html`, windowSettings);
  await minimal.close();
  const ours = await startPageServer();
  const oursShown = await engineShowing(`${ours.url}/index.html`, windowSettings);
  await ours.close();
  if (blankLikeWindow) {
    const now = figures['this build'];
    console.log(`engine floor with the window's settings (painting on the CPU, its allocator): ${blankLikeWindow.pssMb.toFixed(0)} MB (private ${blankLikeWindow.privateMb.toFixed(0)} MB); this build above it: sample ${(now.sample - blankLikeWindow.pssMb).toFixed(0)} MB, 200 frames ${(now.frames - blankLikeWindow.pssMb).toFixed(0)} MB`);
    for (const line of blankLikeWindow.lines) console.log(`  floor with the window's settings: ${line}`);
  }
  if (blankLikeWindow && minimalShown && oursShown) {
    const over = (mb: number) => `${mb.toFixed(0)} MB (${(mb - blankLikeWindow.pssMb).toFixed(0)} MB above its blank page)`;
    console.log(`the engine's own browser, with the window's settings: blank page ${blankLikeWindow.pssMb.toFixed(0)} MB; a page of three lines and a script ${over(minimalShown.pssMb)}; this page with the sample ${over(oursShown.pssMb)}`);
    console.log(`  the real window with the sample is ${(figures['this build'].sample - oursShown.pssMb).toFixed(0)} MB above the engine's browser showing the same page`);
    for (const line of minimalShown.lines) console.log(`  three lines: ${line}`);
    for (const line of oursShown.lines) console.log(`  this page: ${line}`);
  }
  if (baseline) {
    const now = figures['this build'];
    const before = figures.baseline;
    console.log(`  this build / baseline, PSS: sample ${(now.sample / before.sample).toFixed(2)}×, 200 frames ${(now.frames / before.frames).toFixed(2)}×; private: sample ${(now.samplePrivate / before.samplePrivate).toFixed(2)}×, 200 frames ${(now.framesPrivate / before.framesPrivate).toFixed(2)}×`);
  }
}
