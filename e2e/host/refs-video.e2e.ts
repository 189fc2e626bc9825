// Reference videos in the real window, with real clips made by ffmpeg: a
// landscape clip with sound and a portrait one without, imported through the
// native dialogs (answered by the dialog seam), trimmed, given a poster,
// played in place within the trim range, and given a poster again after the
// project is reopened.
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeProject } from '../../ui/core/test-fixtures';
import { scenePng } from '../page/image-files';
import { launchNuv, ROOT, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-refvideo-'));
const home = join(work, 'home');
const answers = join(work, 'answers.txt');
const shots = resolve(ROOT, 'e2e/out/screenshots');
let nuv: Session;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** A test pattern clip; WebKitGTK here plays VP8 in WebM (no H.264 decoder installed). */
function makeClip(name: string, size: string, seconds: number, sound: boolean): string {
  const out = join(work, name);
  const args = ['-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i', `testsrc2=size=${size}:rate=25:duration=${seconds}`];
  if (sound) args.push('-f', 'lavfi', '-i', `sine=frequency=440:duration=${seconds}`, '-c:a', 'libopus');
  args.push('-c:v', 'libvpx', '-deadline', 'realtime', '-cpu-used', '8', '-b:v', '1M', '-shortest', out);
  execFileSync('nice', ['-n', '10', 'ffmpeg', ...args], { stdio: 'inherit' });
  return out;
}

let wide = '';
let tall = '';
const taken = join(work, 'taken');
const fresh = join(work, 'fresh');

const answer = (value: string | null) => appendFileSync(answers, JSON.stringify(value) + '\n');
const doc = () => nuv.run<{ refPages: Record<string, Record<string, unknown>[]> }>(`return JSON.parse(JSON.stringify(__nuvDebug.store.get()));`);

/** Size and spread of a picture: a blank (one-colour) poster has almost no spread. */
const pictureStats = (url: string) =>
  nuv.run<{ width: number; height: number; spread: number }>(
    `const img = new Image(); img.src = arguments[0]; await img.decode();
     const c = document.createElement('canvas'); c.width = img.naturalWidth; c.height = img.naturalHeight;
     const g = c.getContext('2d'); g.drawImage(img, 0, 0);
     const d = g.getImageData(0, 0, c.width, c.height).data;
     let sum = 0, sq = 0, n = 0;
     for (let i = 0; i < d.length; i += 4 * 97) { const v = (d[i] + d[i + 1] + d[i + 2]) / 3; sum += v; sq += v * v; n++; }
     const mean = sum / n;
     return { width: img.naturalWidth, height: img.naturalHeight, spread: Math.sqrt(sq / n - mean * mean) };`,
    url,
  );

/** Drags a trim handle to a fraction of the track, as a pointer would. */
const dragHandle = (handle: 's' | 'e', fraction: number) =>
  nuv.run(
    `const track = document.querySelector('.vtrim-track'); const r = track.getBoundingClientRect();
     const h = document.querySelector('[data-h="' + arguments[0] + '"]'); const hr = h.getBoundingClientRect();
     const at = (x) => ({ bubbles: true, pointerId: 9, isPrimary: true, button: 0, clientX: x, clientY: r.top + r.height / 2 });
     h.dispatchEvent(new PointerEvent('pointerdown', at(hr.left + hr.width / 2)));
     track.dispatchEvent(new PointerEvent('pointermove', at(r.left + r.width * (arguments[1] - 0.02))));
     track.dispatchEvent(new PointerEvent('pointermove', at(r.left + r.width * arguments[1])));
     track.dispatchEvent(new PointerEvent('pointerup', at(r.left + r.width * arguments[1])));
     return true;`,
    handle,
    fraction,
  );

const trimLabel = () => nuv.run<string>(`return document.querySelector('.vtrim-label').textContent;`);

async function toChapter(chapter: string): Promise<void> {
  await nuv.click(`.chap[data-chapter="${chapter}"]`);
  await nuv.waitFor(`return document.querySelector('#refpage-area .page.refpage')`);
}

beforeAll(async () => {
  mkdirSync(home, { recursive: true });
  mkdirSync(shots, { recursive: true });
  mkdirSync(taken);
  mkdirSync(fresh);
  wide = makeClip('street wide.webm', '960x540', 4, true);
  tall = makeClip('talent tall.webm', '540x960', 3, false);
  writeFileSync(join(taken, 'project.json'), JSON.stringify(makeProject().titled('Someone else').document(), null, 2));
  writeFileSync(answers, '');
  nuv = await launchNuv({
    args: ['--dialog-answers', answers],
    env: {
      HOME: home,
      XDG_DATA_HOME: join(home, '.local/share'),
      XDG_CONFIG_HOME: join(home, '.config'),
      XDG_CACHE_HOME: join(home, '.cache'),
    },
  });
  await nuv.setWindowRect({ width: 1400, height: 1000 });
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`, 60_000);
  await nuv.run(`__nuvDebug.store.editMeta('title', 'Night Run'); return true;`);
  await toChapter('tone');
  const items = await nuv.run<number>(`return document.querySelectorAll('#refpage-area .ref-item').length;`);
  await nuv.click('#refpage-area [data-refadd]');
  await nuv.waitFor(`return document.querySelectorAll('#refpage-area .ref-item').length === ${items} + 1`);
}, 240_000);

afterAll(async () => {
  await nuv?.end();
});

describe('reference videos in the real window', () => {
  it('refuses a project folder that already holds a project and imports nothing', async () => {
    const before = JSON.stringify((await doc()).refPages);
    answer(wide);
    answer(taken);
    await nuv.click('#refpage-area .ref-item:last-child [data-refimg]');
    expect(await nuv.answerAlert(true)).toBe(
      'This folder already has a project (project.json). Open it first via “Open project…”, then add videos, to avoid overwriting.',
    );
    await sleep(500);
    expect(JSON.stringify((await doc()).refPages)).toBe(before);
    expect(readdirSync(taken)).toEqual(['project.json']);
    expect(await nuv.run(`return !!document.querySelector('.vtrim-overlay');`)).toBe(false);
  });

  let itemId = '';
  let trim = { start: 0, end: 0 };

  it('imports a landscape clip with sound into a new project folder, trimmed, with a poster', async () => {
    itemId = await nuv.run<string>(`return document.querySelector('#refpage-area .ref-item:last-child').dataset.item;`);
    answer(wide);
    answer(fresh);
    await nuv.click(`#refpage-area [data-refimg="${itemId}"]`);
    await nuv.waitFor(`const l = document.querySelector('.vtrim-label'); return l && l.textContent.includes('full length')`, 20_000);
    expect(await trimLabel()).toBe('00:00.0 – 00:04.0　(full length 00:04.0)');
    expect(await nuv.run(`return [...document.querySelectorAll('.vtrim-bar button')].map((b) => b.textContent);`)).toEqual(['▶ Preview clip', 'No trim', 'Apply']);
    await dragHandle('s', 0.25);
    await dragHandle('e', 0.75);
    expect(await trimLabel()).toBe('00:01.0 – 00:03.0　(full length 00:04.0)');
    // The in handle cannot pass the out handle: it stops 0.1 s before it.
    await dragHandle('s', 0.95);
    expect(await trimLabel()).toBe('00:02.9 – 00:03.0　(full length 00:04.0)');
    await dragHandle('s', 0.25);
    await nuv.click('[data-trim="apply"]');
    const item = await nuv.waitFor<Record<string, unknown>>(
      `const item = __nuvDebug.store.get().refPages.tone.find((i) => i.id === arguments[0] || i.id === ${JSON.stringify(itemId)}); return item && item.videoFile && item.imageRef ? item : null;`,
      20_000,
    );
    expect(item.videoFile).toMatch(/^assets\/.+\.webm$/);
    expect(existsSync(join(fresh, item.videoFile as string))).toBe(true);
    expect(item.trimStart as number).toBeCloseTo(1, 1);
    expect(item.trimEnd as number).toBeCloseTo(3, 1);
    trim = { start: item.trimStart as number, end: item.trimEnd as number };
    const poster = await pictureStats(item.imageRef as string);
    expect([poster.width, poster.height]).toEqual([1600, 900]);
    expect(poster.spread).toBeGreaterThan(20);
    expect((item.imageRef as string).startsWith('data:image/jpeg')).toBe(true);
    // The folder became the project's: it is saved there.
    const savedWithClip = () => {
      if (!existsSync(join(fresh, 'project.json'))) return false;
      const saved = JSON.parse(readFileSync(join(fresh, 'project.json'), 'utf8')) as { refPages: Record<string, { videoFile?: string }[]> };
      return saved.refPages.tone?.some((entry) => entry.videoFile === item.videoFile) ?? false;
    };
    for (let i = 0; i < 50 && !savedWithClip(); i++) await sleep(200);
    expect(savedWithClip()).toBe(true);
    await nuv.waitFor(`return document.querySelector('[data-refplay="${itemId}"]') && document.querySelector('[data-refplay="${itemId}"]').textContent === '▶'`);
  }, 60_000);

  /** Plays item `id` in place and checks that it began at the in point and
   *  paused at the out point; gives whether its bytes came as one Blob (the
   *  URL then reads back as a file) rather than through MediaSource. */
  async function playsWithinTrim(id: string, range: { start: number; end: number }): Promise<{ wholeBlob: boolean }> {
    await nuv.run(
      `window.__seen = [];
       if (!window.__watching) document.addEventListener('timeupdate', (e) => window.__seen.push(e.target.currentTime), true);
       window.__watching = true;
       return true;`,
    );
    await nuv.click(`[data-refplay="${id}"]`);
    const src = await nuv.waitFor<string>(`const v = document.querySelector('[data-refimg="${id}"].playing video'); return v && v.src;`, 15_000);
    expect(src.startsWith('blob:')).toBe(true);
    expect(await nuv.run(`return !!document.querySelector('[data-refimg="${id}"] .vstop');`)).toBe(true);
    const wholeBlob = await nuv.run<boolean>(`return fetch(arguments[0]).then(() => true, () => false);`, src);
    const end = await nuv
      .waitFor<number>(
        `const v = document.querySelector('[data-refimg="${id}"] video'); return v && v.paused && v.currentTime > ${range.start} ? v.currentTime : 0;`,
        20_000,
      )
      .catch(async (error) => {
        const state = await nuv.run(
          `const v = document.querySelector('#refpage-area video'); return v && { paused: v.paused, t: v.currentTime, ready: v.readyState, error: v.error && v.error.message, muted: v.muted, seen: window.__seen.slice(-5) };`,
        );
        throw new Error(`${String(error)} — video ${JSON.stringify(state)}`);
      });
    const seen = await nuv.run<number[]>(`return window.__seen;`);
    expect(end).toBeGreaterThan(range.end - 0.35);
    expect(end).toBeLessThan(range.end + 0.1);
    // It began at the in point, not at the start of the file.
    expect(Math.min(...seen.filter((t) => t > 0))).toBeGreaterThanOrEqual(range.start - 0.05);

    // Stop: the slot shows the poster again and the clip's bytes are let go.
    await nuv.click(`[data-refimg="${id}"] .vstop`);
    await nuv.waitFor(`return !document.querySelector('#refpage-area video') && document.querySelector('[data-refimg="${id}"] img')`);
    const released = await nuv.run<boolean>(`return fetch(arguments[0]).then(() => false, () => true);`, src);
    expect(released).toBe(true);
    return { wholeBlob };
  }

  it('plays the clip in place from a blob: URL and stops at the trim end', async () => {
    // Opus sound is not taken by this engine's MediaSource: the clip plays from one Blob.
    expect(await playsWithinTrim(itemId, trim)).toEqual({ wholeBlob: true });
  }, 60_000);

  it('a portrait clip without sound from "+ Local video" on the talent page, untrimmed', async () => {
    await toChapter('actor');
    await nuv.click('#refpage-area [data-refadd]');
    const actorId = await nuv.waitFor<string>(`const el = document.querySelector('#refpage-area .ref-item:last-child'); return el && el.dataset.item;`);
    answer(tall);
    await nuv.click(`[data-refvidfile="${actorId}"]`);
    await nuv.waitFor(`const l = document.querySelector('.vtrim-label'); return l && l.textContent.includes('full length')`, 20_000);
    expect(await trimLabel()).toBe('00:00.0 – 00:03.0　(full length 00:03.0)');
    await nuv.click('[data-trim="none"]');
    const item = await nuv.waitFor<Record<string, unknown>>(
      `const item = __nuvDebug.store.get().refPages.actor.find((i) => i.id === ${JSON.stringify(actorId)}); return item && item.videoFile && item.imageRef ? item : null;`,
      20_000,
    );
    expect('trimStart' in item || 'trimEnd' in item).toBe(false);
    const poster = await pictureStats(item.imageRef as string);
    expect([poster.width, poster.height]).toEqual([1600, 900]);
    expect(poster.spread).toBeGreaterThan(20);
    const log = readFileSync(answers + '.log', 'utf8').trim().split('\n').map((line) => JSON.parse(line) as Record<string, unknown>);
    expect(log.at(-1)).toMatchObject({ kind: 'open', title: 'Choose a video file', filters: [{ name: 'Video', extensions: ['mp4', 'mov', 'm4v', 'webm'] }] });
    expect(log.find((entry) => entry.title === 'Choose an image or video')).toMatchObject({
      filters: [{ name: 'Images or video', extensions: ['jpg', 'jpeg', 'png', 'gif', 'webp', 'heic', 'bmp', 'tif', 'tiff', 'mp4', 'mov', 'm4v', 'webm'] }],
    });
  }, 60_000);

  it('a clip without sound streams in through MediaSource and keeps its trim range', async () => {
    // The portrait clip above (VP8 only): given a range, it plays within it
    // while its bytes come a stretch at a time.
    const actorId = await nuv.run<string>(`return __nuvDebug.store.get().refPages.actor.at(-1).id;`);
    await nuv.run(
      `const s = __nuvDebug.store; const item = s.get().refPages.actor.at(-1);
       s.setRefVideoFile('actor', item.id, item.videoFile, item.imageRef, 0.8, 2.2);
       return true;`,
    );
    await nuv.waitFor(`return document.querySelector('[data-refplay="${actorId}"]')`);
    expect(await playsWithinTrim(actorId, { start: 0.8, end: 2.2 })).toEqual({ wholeBlob: false });
  }, 60_000);

  it('a project opened with a clip but no picture gets its poster', async () => {
    const reopen = join(work, 'reopen');
    mkdirSync(join(reopen, 'assets'), { recursive: true });
    copyFileSync(tall, join(reopen, 'assets', 'clip.webm'));
    writeFileSync(
      join(reopen, 'project.json'),
      JSON.stringify(makeProject().titled('Reopened').withCuts(1).withRefItem('tone', { title: 'Clip', videoFile: 'assets/clip.webm' }).document(), null, 2),
    );
    await sleep(1200); // the open project's autosave
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('[data-hubopen]')`);
    answer(join(reopen, 'project.json'));
    await nuv.click('[data-hubopen]');
    await nuv.waitFor(`return __nuvDebug.store.get().meta.title === 'Reopened'`, 20_000);
    const poster = await nuv.waitFor<string>(`const item = __nuvDebug.store.get().refPages.tone[0]; return item && item.imageRef;`, 20_000);
    const stats = await pictureStats(poster);
    expect([stats.width, stats.height]).toEqual([1600, 900]);
    expect(stats.spread).toBeGreaterThan(20);
  }, 60_000);

  it('a look-and-feel page with pictures, a trimmed clip and links, as the producer sees it', async () => {
    // Back to the folder with the trimmed clip.
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('[data-hubopen]')`);
    answer(join(fresh, 'project.json'));
    await nuv.click('[data-hubopen]');
    await nuv.waitFor(`return __nuvDebug.store.get().meta.title === 'Night Run'`, 20_000);
    const pictures = [20, 200, 320].map((hue, i) => 'data:image/png;base64,' + scenePng(1600, 900, hue, i + 3).toString('base64'));
    await nuv.run(
      `const s = __nuvDebug.store; const [a, b, c] = arguments[0];
       for (const old of s.get().refPages.tone.filter((i) => !i.videoFile)) s.deleteRefItem('tone', old.id);
       const add = (title, note, image, link) => { const id = s.addRefItem('tone'); s.setRefImage('tone', id, image);
         s.editRefField('tone', id, 'title', title); s.editRefField('tone', id, 'note', note); if (link) s.editRefField('tone', id, 'videoUrl', link); };
       add('Sodium night', 'Warm practicals, wet asphalt\\nHalation on highlights', a, '');
       add('Cold dawn', 'Blue hour, breath visible', b, 'vimeo.com/76979871');
       add('Neon rain', 'Reflections carry the colour', c, 'youtube.com/watch?v=dQw4w9WgXcQ');
       const clip = s.get().refPages.tone.find((i) => i.videoFile);
       s.editRefField('tone', clip.id, 'title', 'Street pass (trimmed 1–3 s)');
       s.setChapter('tone'); return true;`,
      pictures,
    );
    await toChapter('tone');
    await nuv.waitFor(`return [...document.querySelectorAll('#refpage-area .ref-img img')].every((img) => img.complete && img.naturalWidth > 0) && document.querySelectorAll('#refpage-area .ref-img img').length >= 4`);
    const clipId = await nuv.run<string>(`return __nuvDebug.store.get().refPages.tone.find((i) => i.videoFile).id;`);
    await nuv.click(`[data-refplay="${clipId}"]`);
    await nuv.waitFor(`const v = document.querySelector('#refpage-area .playing video'); return v && v.currentTime > 1.5`, 15_000);
    await nuv.run(`document.querySelector('#refpage-area .page-label').scrollIntoView(); window.scrollBy(0, -70); return true;`);
    await sleep(300);
    execFileSync('import', ['-window', 'root', join(shots, 'host-refs-look-and-feel.png')]);
    // Two link buttons; the clip's own button gives way to the playing clip.
    expect(await nuv.run<number>(`return document.querySelectorAll('#refpage-area [data-refplay]').length;`)).toBe(2);
    expect(await nuv.run<string[]>(`return [...document.querySelectorAll('#refpage-area [data-refplay]')].map((b) => b.textContent);`)).toEqual(['↗', '↗']);
  }, 60_000);
});
