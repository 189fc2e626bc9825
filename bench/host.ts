// Host benchmarks, run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/host.ts [runs]
// 1. Cold start of build/nuv to the page's first render, against the same page's
//    first render in headless Chromium (browser launch included in both).
// 2. Memory of the host and its web processes once the page has rendered.
// 3. read_file of 150 MB through the bridge, against `cat` of the same file and
//    against a plain fetch of an embedded file from the private scheme (per MB).
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../e2e/page/browser';
import { startPageServer } from '../e2e/page/server';
import { launchNuv, ROOT, type Session } from '../e2e/host/webdriver';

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

function descendants(root: number): number[] {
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

function memoryOf(pids: number[]): { rssMb: number; pssMb: number } {
  let rss = 0;
  let pss = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return { rssMb: rss / 1024, pssMb: pss / 1024 };
}

function nuvPid(): number {
  const out = execFileSync('pgrep', ['-n', '-f', `${ROOT}/build/nuv --automation`], { encoding: 'utf8' });
  return Number(out.trim());
}

export async function main(args: string[]): Promise<void> {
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
  await new Promise((r) => setTimeout(r, 2000));
  const pids = descendants(nuvPid());
  const memory = memoryOf(pids);
  console.log(`memory after start (${pids.length} processes): RSS ${memory.rssMb.toFixed(0)} MB, PSS ${memory.pssMb.toFixed(0)} MB`);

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
  // The largest embedded file, fetched plainly: the scheme's own throughput.
  const plain = await session.run<{ ms: number; bytes: number }>(
    `const paths = ['/demo/magicstone.json', '/demo/redhood.en.json', '/demo/callsheet.json', '/index.html'];
     for (const p of paths) {
       const probe = await fetch(p); const b0 = await probe.arrayBuffer();
       if (!probe.headers.get('content-type')?.includes('json') && p !== '/index.html') continue;
       const t = performance.now();
       let bytes = 0;
       for (let i = 0; i < 5; i++) bytes += (await (await fetch(p)).arrayBuffer()).byteLength;
       return { ms: performance.now() - t, bytes };
     }`,
  );
  const mbPerS = (bytes: number, ms: number) => bytes / 1048576 / (ms / 1000);
  console.log(`read_file 150 MB: bridge ${median(bridgeTimes).toFixed(0)} ms (${mbPerS(size, median(bridgeTimes)).toFixed(0)} MB/s), cat ${median(catTimes).toFixed(0)} ms (${mbPerS(size, median(catTimes)).toFixed(0)} MB/s), ratio ${(median(bridgeTimes) / median(catTimes)).toFixed(1)}×`);
  console.log(`plain fetch of an embedded file from the scheme: ${mbPerS(plain.bytes, plain.ms).toFixed(0)} MB/s (${(plain.bytes / 5 / 1048576).toFixed(1)} MB × 5); bridge/plain throughput ${(mbPerS(size, median(bridgeTimes)) / mbPerS(plain.bytes, plain.ms)).toFixed(2)}`);
  await session.end();
  rmSync(work, { recursive: true, force: true });
}
