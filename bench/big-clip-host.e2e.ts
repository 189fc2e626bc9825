// A large reference clip (150 MB) plays in place in the real window. The page
// reads the clip through the host and plays it from a blob: URL (a
// MediaSource fed while the bytes arrive); the test watches the web process's
// memory before, during and after playing, so a page that kept a second copy
// of the bytes (or never let them go) shows up. The time from the click to a
// playable clip is set against the time to just read the same bytes through
// `read_asset` in the same run.
import { execFileSync } from 'node:child_process';
import { appendFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { makeProject } from '../ui/core/test-fixtures';
import { launchNuv, type Session } from '../e2e/host/webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-bigclip-'));
const home = join(work, 'home');
const answers = join(work, 'answers.txt');
const project = join(work, 'project');
const MB = 1024 * 1024;
let nuv: Session;
let clipBytes = 0;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Resident and proportional memory of a process, in MB. */
function memoryOf(pid: number): { rss: number; pss: number } {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0) / 1024;
  return { rss: Math.round(field('Rss')), pss: Math.round(field('Pss')) };
}

/** The web view's processes of this test's window, found through its unique answers path. */
function webProcesses(): { web: number; network: number | null } {
  const processes = readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number);
  const parentOf = (pid: number) => {
    try {
      return Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
    } catch {
      return -1;
    }
  };
  const commandOf = (pid: number) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      return '';
    }
  };
  const host = processes.find((pid) => commandOf(pid).includes(answers) && !commandOf(pid).includes('WebKitWebDriver'));
  if (!host) throw new Error('the nuv process was not found');
  const children = processes.filter((pid) => parentOf(pid) === host);
  const web = children.find((pid) => commandOf(pid).includes('WebKitWebProcess'));
  const network = children.find((pid) => commandOf(pid).includes('WebKitNetworkProcess')) ?? null;
  if (!web) throw new Error('the web process was not found');
  return { web, network };
}

beforeAll(async () => {
  mkdirSync(join(project, 'assets'), { recursive: true });
  mkdirSync(home, { recursive: true });
  // A long clip at a camera-like bitrate: two seconds of a 1280 × 720 test
  // pattern at a fixed high quality, joined many times without re-encoding.
  const clip = join(project, 'assets', 'big.webm');
  const piece = join(work, 'piece.webm');
  const ffmpeg = (...args: string[]) => execFileSync('nice', ['-n', '10', 'ffmpeg', '-hide_banner', '-loglevel', 'error', '-y', ...args], { stdio: 'inherit' });
  ffmpeg('-f', 'lavfi', '-i', 'testsrc2=size=1280x720:rate=25:duration=2', '-c:v', 'libvpx', '-deadline', 'realtime', '-cpu-used', '8', '-qmin', '0', '-qmax', '10', '-b:v', '20M', piece);
  const pieces = Math.ceil((150 * MB) / statSync(piece).size);
  writeFileSync(join(work, 'list.txt'), Array.from({ length: pieces }, () => `file '${piece}'`).join('\n') + '\n');
  ffmpeg('-f', 'concat', '-safe', '0', '-i', join(work, 'list.txt'), '-c', 'copy', clip);
  clipBytes = statSync(clip).size;
  writeFileSync(
    join(project, 'project.json'),
    JSON.stringify(makeProject().titled('Big clip').withCuts(1).withRefItem('tone', { title: 'Big', videoFile: 'assets/big.webm', imageRef: null }).document(), null, 2),
  );
  writeFileSync(answers, '');
  nuv = await launchNuv({
    args: ['--dialog-answers', answers],
    env: { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') },
  });
  await nuv.setWindowRect({ width: 1400, height: 1000 });
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`);
  await nuv.click('#btn-hub');
  await nuv.waitFor(`return document.querySelector('[data-hubopen]')`);
  appendFileSync(answers, JSON.stringify(join(project, 'project.json')) + '\n');
  await nuv.click('[data-hubopen]');
  await nuv.waitFor(`return __nuvDebug.store.get().meta.title === 'Big clip'`, 30_000);
}, 400_000);

afterAll(async () => {
  await nuv?.end();
});

it('a 150 MB clip plays in place, and its bytes are held once and let go when it stops', async () => {
  expect(clipBytes).toBeGreaterThan(140 * MB);
  // The poster made after opening reads the whole clip too (and gives up
  // after 6 s on a slow machine): let it finish, then let the page settle.
  await nuv.waitFor(`const item = __nuvDebug.store.get().refPages.tone[0]; return item && item.imageRef;`, 20_000).catch(() => undefined);
  await nuv.click('.chap[data-chapter="tone"]');
  await nuv.waitFor(`return document.querySelector('#refpage-area [data-refplay]')`);
  await sleep(4000);
  const { web, network } = webProcesses();
  const before = memoryOf(web);
  const networkBefore = network ? memoryOf(network) : null;

  const loadBefore = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  const itemId = await nuv.run<string>(`return __nuvDebug.store.get().refPages.tone[0].id;`);
  await nuv.click(`[data-refplay="${itemId}"]`);
  const started = Date.now();
  await nuv.waitFor(`const v = document.querySelector('#refpage-area .playing video'); return v && v.readyState >= 2`, 400_000).catch(async (error) => {
    const state = await nuv.run(
      `const slot = document.querySelector('#refpage-area [data-refimg]'); const v = slot && slot.querySelector('video');
       return { slot: slot && slot.className, text: slot && slot.textContent.slice(0, 80), video: v && { ready: v.readyState, net: v.networkState, t: v.currentTime, paused: v.paused, error: v.error && (v.error.code + ' ' + v.error.message), src: v.src.slice(0, 5) } };`,
    );
    console.error(`[big clip] stuck after ${Date.now() - started} ms: ${JSON.stringify(state)} web ${JSON.stringify(memoryOf(web))} network ${JSON.stringify(network ? memoryOf(network) : null)} before ${JSON.stringify(before)}`);
    throw error;
  });
  const loadedAfterMs = Date.now() - started;
  await sleep(5000);
  const playback = await nuv.run<Record<string, unknown>>(
    `const v = document.querySelector('#refpage-area .playing video'); return { t: v.currentTime, paused: v.paused, muted: v.muted, ready: v.readyState, error: v.error && v.error.message, src: v.src.slice(0, 5) };`,
  );
  const playing = memoryOf(web);
  const networkPlaying = network ? memoryOf(network) : null;

  await nuv.click(`[data-refimg="${itemId}"] .vstop`);
  await nuv.waitFor(`return !document.querySelector('#refpage-area video')`);
  await sleep(6000);
  const after = memoryOf(web);
  const networkAfter = network ? memoryOf(network) : null;

  const poster = await nuv.run<boolean>(`return !!__nuvDebug.store.get().refPages.tone[0].imageRef;`);
  // The floor: the same bytes read whole through `read_asset` in this run,
  // after the memory figures so the read buffer does not blur them.
  await nuv.setScriptTimeout(400_000);
  const readFloorMs = await nuv.run<number>(
    `const started = performance.now(); let bytes = await __NUV_HOST__.invoke('read_asset', { dir: args[0], rel: 'assets/big.webm' });
     if (bytes.byteLength !== args[1]) throw 'short read'; bytes = null; return Math.round(performance.now() - started);`,
    project,
    clipBytes,
  );
  // With NUV_BENCH_BLOB=1, the naive way too: the whole clip read into one
  // Blob and played from it (minutes on a busy machine, so on demand).
  const blobBaselineMs =
    process.env.NUV_BENCH_BLOB === '1'
      ? await nuv.run<number | null>(
          `const started = performance.now();
           let bytes = await __NUV_HOST__.invoke('read_asset', { dir: args[0], rel: 'assets/big.webm' });
           const url = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' })); bytes = null;
           const v = document.createElement('video'); v.muted = true; v.preload = 'auto'; v.src = url; document.body.appendChild(v); v.play().catch(() => {});
           const until = performance.now() + 360000;
           while (v.readyState < 2 && !v.error && performance.now() < until) await new Promise((r) => setTimeout(r, 100));
           const took = v.readyState >= 2 ? Math.round(performance.now() - started) : null;
           v.pause(); v.removeAttribute('src'); v.load(); v.remove(); URL.revokeObjectURL(url);
           return took;`,
          project,
        )
      : undefined;
  const figures = {
    loadedAfterMs,
    readFloorMs,
    blobBaselineMs,
    ratioToReadFloor: Number((loadedAfterMs / readFloorMs).toFixed(3)),
    playback,
    poster,
    clipMB: Math.round(clipBytes / MB),
    load: { before: loadBefore, after: readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ') },
    web: { before, playing, after },
    network: { before: networkBefore, playing: networkPlaying, after: networkAfter },
  };
  console.error(`[big clip] ${JSON.stringify(figures)}`);
  writeFileSync(join(work, 'figures.json'), JSON.stringify(figures));
  expect(playback.src).toBe('blob:');
  expect(playback.error).toBeNull();
  expect(playback.t as number).toBeGreaterThan(0);
  // Playing holds at most one copy of the clip in the web process beside the decoder.
  expect(playing.rss - before.rss).toBeLessThan((clipBytes / MB) * 1.6);
  // Stopping gives the copy back.
  expect(after.rss - before.rss).toBeLessThan((clipBytes / MB) * 0.5);
}, 600_000);
