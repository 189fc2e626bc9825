// A large project in the real window, run under Xvfb:
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/large-project-host.ts [cuts] [--against=OTHER/nuv]
// With --against, the same measures are then taken on another build of the
// host (a baseline), in the same run.
// A project of 200 cuts with a distinct ~230 KB frame each (about 45 MB of
// JSON), opened from the hub and edited once:
// 1. Opening to the rendered board, against JSON.parse of the same text in the
//    same page.
// 2. The autosave after a one-card edit: the longest stretch the page's thread
//    was held while the write was made, against writing the same arguments in
//    one go (JSON.stringify of the document, then of the arguments), timed in
//    the same page. On a shared machine a stretch is mostly time the thread
//    waited for a CPU, so where `perf` can sample the web process, each
//    stretch is also given as the time its thread spent on a CPU: what it
//    would be on a machine of its own.
// 3. Memory with the project open: the web process's resident size, and PSS
//    over all processes against the engine's blank-page floor.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchNuv, NUV, type Session } from '../e2e/host/webdriver';
import { blankPageFloor, descendants, memoryOf, ownNuvPid } from './host';

/** The same picture with a comment segment after its start marker: a
 *  distinct file (and data URL) that decodes to the same pixels. */
function variant(jpeg: Buffer, n: number): Buffer {
  const text = Buffer.from(`cut ${n}`);
  const segment = Buffer.alloc(4 + text.length);
  segment.writeUInt16BE(0xfffe, 0);
  segment.writeUInt16BE(2 + text.length, 2);
  text.copy(segment, 4);
  return Buffer.concat([jpeg.subarray(0, 2), segment, jpeg.subarray(2)]);
}

function webProcesses(binary: string): number[] {
  return descendants(ownNuvPid(binary)).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('WebKitWebProcess');
    } catch {
      return false;
    }
  });
}

function webProcessRssMb(binary: string): number {
  let rss = 0;
  for (const pid of webProcesses(binary)) {
    try {
      rss += Number(/^VmRSS:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return rss / 1024;
}

const monotonicMs = () => Number(process.hrtime.bigint()) / 1e6;
const samplesPerSecond = 2000;

/** Samples which moments each thread of a process is on a CPU (perf,
 *  CLOCK_MONOTONIC), as [thread, ms]; null where perf cannot. */
async function sampleCpu(pid: number, file: string): Promise<null | (() => Promise<[number, number][]>)> {
  if (spawnSync('perf', ['--version']).status !== 0) return null;
  const perf = spawn('perf', ['record', '-q', '-k', 'mono', '-e', 'cpu-clock', '-F', String(samplesPerSecond), '-p', String(pid), '-o', file], { stdio: 'ignore' });
  const exited = new Promise<number | null>((resolve) => perf.on('exit', resolve));
  await new Promise((r) => setTimeout(r, 1000));
  if (perf.exitCode !== null) return null;
  return async () => {
    perf.kill('SIGINT');
    await exited;
    const script = spawnSync('perf', ['script', '-i', file, '-F', 'tid,time'], { encoding: 'utf8', maxBuffer: 1 << 28 });
    return script.stdout
      .split('\n')
      .map((line) => line.trim().split(/\s+/))
      .map(([tid, time]): [number, number] => [Number(tid), Number.parseFloat(time) * 1000])
      .filter(([tid, t]) => Number.isFinite(tid) && Number.isFinite(t));
  };
}

/** The page's clock (performance.now) to CLOCK_MONOTONIC, from the quickest of a few round trips. */
async function pageToMonotonic(nuv: Session): Promise<{ offset: number; within: number }> {
  let best = { offset: 0, within: Infinity };
  for (let i = 0; i < 7; i++) {
    const before = monotonicMs();
    const page = await nuv.run<number>('return performance.now()');
    const after = monotonicMs();
    if ((after - before) / 2 < best.within) best = { offset: (before + after) / 2 - page, within: (after - before) / 2 };
  }
  return best;
}

export async function main(args: string[]): Promise<void> {
  const count = Number(args.find((arg) => !arg.startsWith('--')) ?? 200);
  const against = args.find((arg) => arg.startsWith('--against='))?.slice('--against='.length);
  for (const binary of against ? [NUV, against] : [NUV]) {
    console.log(`— ${binary}`);
    await measure(count, binary);
  }
}

async function measure(count: number, binary: string): Promise<void> {
  const work = mkdtempSync(join(tmpdir(), 'nuv-large-'));
  const home = join(work, 'home');
  const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
  const dir = join(work, 'Large');
  mkdirSync(dir, { recursive: true });
  const source = join(work, 'frame.jpg');
  // About 230 KB, as a frame from a phone or a render usually is.
  execFileSync('convert', ['-size', '1600x900', '-seed', '7', 'plasma:fractal', '-attenuate', '0.2', '+noise', 'Gaussian', '-quality', '82', source]);
  const jpeg = readFileSync(source);
  const project = {
    meta: { title: 'Large', client: '', version: 1, logo: null },
    films: [{ id: 'f1', name: 'Version A' }],
    cuts: Array.from({ length: count }, (_, i) => ({
      id: `c${i + 1}`,
      groupId: `g${i + 1}`,
      filmId: 'f1',
      desc: `Shot ${i + 1}`,
      imageRef: `data:image/jpeg;base64,${variant(jpeg, i).toString('base64')}`,
    })),
  };
  writeFileSync(join(dir, 'project.json'), JSON.stringify(project, null, 2));
  const fileMb = statSync(join(dir, 'project.json')).size / 1048576;
  const answers = join(work, 'answers.jsonl');
  writeFileSync(answers, JSON.stringify(join(dir, 'project.json')) + '\n');

  const nuv = await launchNuv({ args: ['--dialog-answers', answers], env, binary });
  await nuv.setScriptTimeout(600_000);
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`, 60000);
  await nuv.click('#btn-hub');
  await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
  // Timed in the page: from the click to the board showing every card.
  await nuv.run(`window.__openStart = performance.now(); document.querySelector('.hub-overlay [data-hubopen]').click(); return true;`);
  const openMs = await nuv.waitFor<number>(
    `return document.getElementById('proj-name').textContent === 'Large' && document.querySelectorAll('#nuv-area .cut').length >= ${count} && performance.now() - window.__openStart`,
    180000,
  );
  // Memory and the autosave first, as the producer has them: the measures
  // after them (JSON.parse, each step of opening) make copies of the text of
  // their own.
  await new Promise((r) => setTimeout(r, 3000));
  const openRss = webProcessRssMb(binary);

  // The autosave: a heartbeat of zero-delay timers records the longest gap
  // from the moment the write starts (800 ms after the edit) until it is on disk.
  const clock = await pageToMonotonic(nuv);
  const webPid = webProcesses(binary)[0];
  const stopSampling = await sampleCpu(webPid, join(work, 'cpu.data'));
  const before = statSync(join(dir, 'project.json')).mtimeMs;
  await nuv.run(
    `window.__gaps = [];
     let last = performance.now();
     window.__beat = true;
     const beat = () => { const now = performance.now(); window.__gaps.push([last, now]); last = now; if (window.__beat) setTimeout(beat, 0); };
     setTimeout(beat, 0);
     window.__editAt = performance.now();
     __nuvDebug.store.editField('c1', 'desc', 'Shot one, changed');
     return true;`,
  );
  const deadline = Date.now() + 120000;
  while (statSync(join(dir, 'project.json')).mtimeMs === before && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
  await nuv.waitFor(`return /Saved/.test(document.getElementById('save-state').textContent)`, 60000);
  const gaps = await nuv.run<[number, number][]>(
    `window.__beat = false;
     const from = window.__editAt + 700;
     return window.__gaps.filter(([, at]) => at > from);`,
  );
  const longest = Math.max(...gaps.map(([from, to]) => to - from));
  const samples = stopSampling ? await stopSampling() : null;
  let onCpu = '';
  if (samples && samples.length > 0) {
    const sorted = (times: number[]) => times.sort((a, b) => a - b);
    const main = sorted(samples.filter(([tid]) => tid === webPid).map(([, t]) => t));
    const all = sorted(samples.map(([, t]) => t));
    const countBelow = (times: number[], t: number) => {
      let lo = 0;
      let hi = times.length;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (times[mid] < t) lo = mid + 1;
        else hi = mid;
      }
      return lo;
    };
    const within = (times: number[], [from, to]: [number, number]) =>
      ((countBelow(times, to + clock.offset) - countBelow(times, from + clock.offset)) * 1000) / samplesPerSecond;
    const mainMs = gaps.map((gap) => within(main, gap));
    const allMs = gaps.map((gap) => within(all, gap));
    // The engine's collector stops the page's thread while its own threads
    // work, so a stretch is somewhere between its thread's time on a CPU and
    // the time of all the process's threads.
    onCpu =
      `; on a CPU: longest stretch ${Math.max(...mainMs).toFixed(1)} ms of the page's thread, ${Math.max(...allMs).toFixed(1)} ms of all the web process's threads;` +
      ` the whole write ${mainMs.reduce((a, b) => a + b, 0).toFixed(0)} ms of the page's thread (perf, clocks matched within ${clock.within.toFixed(0)} ms)`;
  }
  const onDisk = JSON.parse(readFileSync(join(dir, 'project.json'), 'utf8'));
  if (onDisk.cuts[0].desc !== 'Shot one, changed' || onDisk.cuts.length !== count) throw new Error('the autosave did not write the edit');
  await new Promise((r) => setTimeout(r, 3000));
  const pids = descendants(ownNuvPid(binary));
  const memory = memoryOf(pids);
  const webRss = webProcessRssMb(binary);
  // What opening and the autosave left behind is garbage the collector frees
  // when it gets to it: the resident size once it has, the least over a quiet while.
  let settledRss = webRss;
  for (let i = 0; i < 12; i += 1) {
    await new Promise((r) => setTimeout(r, 1000));
    settledRss = Math.min(settledRss, webProcessRssMb(binary));
  }
  const memoryLine = `memory with it open: web process RSS ${webRss.toFixed(0)} MB, ${settledRss.toFixed(0)} MB settled (${openRss.toFixed(0)} MB before the autosave); PSS over ${pids.length} processes ${memory.pssMb.toFixed(0)} MB`;
  const naive = await nuv.run<number[]>(
    `const times = [];
     for (let i = 0; i < 3; i++) {
       const t = performance.now();
       const contents = JSON.stringify(__nuvDebug.store.get(), null, 2);
       const body = JSON.stringify({ dir: args[0], contents });
       if (body.length < 10) throw 'empty';
       times.push(performance.now() - t);
     }
     return times;`,
    dir,
  );
  const naiveMs = [...naive].sort((a, b) => a - b)[1];
  const autosaveLine = `autosave after a one-card edit: longest main-thread stretch ${longest.toFixed(0)} ms; writing the same arguments in one go ${naiveMs.toFixed(0)} ms (runs ${naive.map((t) => t.toFixed(0)).join(', ')}); ratio ${(longest / naiveMs).toFixed(2)}×${onCpu}`;

  const parseMs = await nuv.run<number>(
    `const text = await __NUV_HOST__.invoke('load_project', { dir: args[0] });
     const t = performance.now();
     JSON.parse(text);
     return performance.now() - t;`,
    dir,
  );
  console.log(`open ${count} cuts (${fileMb.toFixed(1)} MB) to the rendered board: ${openMs.toFixed(0)} ms; JSON.parse of the same text ${parseMs.toFixed(0)} ms; ratio ${(openMs / parseMs).toFixed(2)}×`);
  console.log(`  web process RSS 3 s after opening: ${openRss.toFixed(0)} MB`);

  // Where the time goes, each step timed on its own in the same page. The
  // floor of the transport is a plain fetch of the same bytes from the scheme
  // (the bridge keeps its token to itself, so the request is copied from one
  // the bridge makes).
  const steps = await nuv.run<Record<string, number>>(
    `const path = args[0] + '/project.json';
     const time = async (work) => { const t = performance.now(); const value = await work(); return [performance.now() - t, value]; };
     const frame = () => new Promise((resolve) => requestAnimationFrame(() => { const channel = new MessageChannel(); channel.port1.onmessage = resolve; channel.port2.postMessage(null); }));
     let init;
     const original = window.fetch;
     window.fetch = function (url, options) { init = options; return original.apply(this, arguments); };
     try { await __NUV_HOST__.invoke('project_mtime', { dir: '/nonexistent' }).catch(() => null); } finally { window.fetch = original; }
     // Without the offer to take large answers as shared memory: the scheme alone.
     const { 'X-Nuv-Take': _, ...plainHeaders } = init.headers;
     const [plainFetch] = await time(async () => (await fetch('/__bridge/cmd/read_file', { method: 'POST', headers: plainHeaders, body: JSON.stringify({ path }), cache: 'no-store' })).arrayBuffer());
     const [readBytes, bytes] = await time(() => __NUV_HOST__.invoke('read_file', { path }));
     const [decode, text] = await time(() => new TextDecoder().decode(bytes));
     const [loadProjectText] = await time(() => __NUV_HOST__.invoke('load_project', { dir: args[0] }));
     const [parse, parsed] = await time(() => JSON.parse(text));
     const store = __nuvDebug.store;
     const copy = JSON.parse(JSON.stringify(store.get()));
     store.replaceProject({ ...copy, cuts: [] });
     await frame();
     const [installAndFrame] = await time(async () => { store.replaceProject(copy); await frame(); });
     return { plainFetch, readBytes, decode, loadProjectText, parse, installAndFrame };`,
    dir,
  );
  console.log(
    `  steps: plain scheme fetch of the bytes ${steps.plainFetch.toFixed(0)} ms; read_file ${steps.readBytes.toFixed(0)} ms + UTF-8 decode ${steps.decode.toFixed(0)} ms; load_project as text ${steps.loadProjectText.toFixed(0)} ms; JSON.parse ${steps.parse.toFixed(0)} ms; install and first frame ${steps.installAndFrame.toFixed(0)} ms`,
  );
  console.log(
    `  the transport's floor alone is ${(steps.plainFetch / steps.parse).toFixed(2)}× JSON.parse; opening took ${(openMs / steps.plainFetch).toFixed(2)}× the plain scheme fetch of its bytes`,
  );

  console.log(autosaveLine);
  await nuv.end();
  // Measured with the window closed: a library's pages mapped by both would
  // be shared between them in PSS and lower the floor.
  const floor = await blankPageFloor();
  console.log(memoryLine + (floor ? `, ${(memory.pssMb - floor.pssMb).toFixed(0)} MB above the engine's blank page (${floor.pssMb.toFixed(0)} MB)` : ''));
  rmSync(work, { recursive: true, force: true });
}
