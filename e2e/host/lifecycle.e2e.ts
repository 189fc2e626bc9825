// A producer's project in the real window: creating it in a folder, editing
// and autosave, Cmd/Ctrl+S, outside changes, a failed save, Save As, the
// reopen at the next start, opening other projects and the hub.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchNuv, NUV, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-lifecycle-'));
const home = join(work, 'home');
// The web view keeps local storage under the data home: a second launch with
// the same environment is the producer starting the app again.
const env = {
  HOME: home,
  XDG_DATA_HOME: join(home, '.local/share'),
  XDG_CONFIG_HOME: join(home, '.config'),
  XDG_CACHE_HOME: join(home, '.cache'),
};
const answers = join(work, 'answers.jsonl');
const trip = join(work, 'Trip');
const tripCopy = join(work, 'Trip Copy');
const frozen: string[] = [];
let nuv: Session;

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const readProject = (dir: string) => JSON.parse(readFileSync(join(dir, 'project.json'), 'utf8'));
const dialogLog = () =>
  existsSync(`${answers}.log`)
    ? readFileSync(`${answers}.log`, 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line)).filter((entry) => entry.kind === 'open' || entry.kind === 'save')
    : [];

/** The next native dialog answers this path (null: Cancel). */
function answerNextDialog(path: string | null): void {
  writeFileSync(answers, JSON.stringify(path) + '\n', { flag: 'a' });
}

async function start(): Promise<Session> {
  // Each launch takes the answers from the first line of the file on.
  writeFileSync(answers, '');
  const session = await launchNuv({ args: ['--dialog-answers', answers], env });
  if ((await session.run<string>('return localStorage.getItem("nuvLang")')) !== 'en') {
    await session.run(`localStorage.setItem('nuvLang', 'en'); setTimeout(() => location.reload(), 20); return true;`);
    await sleep(500);
    await session.waitFor(`return document.documentElement.lang.startsWith('en') && document.documentElement.dataset.firstRender`);
  }
  return session;
}

const saveState = (session: Session) => session.run<string>(`return document.getElementById('save-state').textContent`);
const waitForSaveState = (session: Session, text: string, timeoutMs?: number) =>
  session.waitFor(`return document.getElementById('save-state').textContent === ${JSON.stringify(text)}`, timeoutMs);
const waitForTitle = (session: Session, title: string) =>
  session.waitFor(`return document.getElementById('proj-name').textContent === ${JSON.stringify(title)}`);

/** Types a new project name the way the shell saves it: when the field loses focus. */
const renameInPage = (session: Session, name: string) =>
  session.run(`const field = document.getElementById('proj-name'); field.focus(); field.textContent = ${JSON.stringify(name)}; field.blur(); return true;`);

function freeze(dir: string): void {
  execFileSync('chattr', ['+i', dir]);
  frozen.push(dir);
}

function thaw(dir: string): void {
  execFileSync('chattr', ['-i', dir]);
  frozen.splice(frozen.indexOf(dir), 1);
}

/** Records each new version of a file (atomic writes replace it, so the inode changes too). */
function watchWrites(path: string) {
  const writes: number[] = [];
  const version = () => {
    try {
      const s = statSync(path);
      return `${s.ino}:${s.mtimeMs}:${s.size}`;
    } catch {
      return '';
    }
  };
  let last = version();
  const timer = setInterval(() => {
    const now = version();
    if (now !== last) {
      writes.push(Date.now());
      last = now;
    }
  }, 5);
  return { writes, stop: () => clearInterval(timer) };
}

beforeAll(async () => {
  mkdirSync(home, { recursive: true });
  nuv = await start();
});

afterAll(async () => {
  for (const dir of [...frozen]) thaw(dir);
  await nuv?.end();
});

describe('a new project', () => {
  it('is created in a folder of its own, after the frame aspect is chosen', async () => {
    expect(await saveState(nuv)).toBe('Not saved yet (click “Save Project” to pick a folder)');
    // Content without a folder is never autosaved; saving asks for a folder, and Cancel leaves it as it was.
    await renameInPage(nuv, 'Sketch of an idea');
    expect(await saveState(nuv)).toBe('Not saved yet (click “Save Project” to pick a folder)');
    answerNextDialog(null);
    await nuv.click('#btn-save');
    await nuv.waitFor(`return true`);
    const until = Date.now() + 5000;
    while (dialogLog().length === 0 && Date.now() < until) await sleep(50);
    expect(dialogLog()).toEqual([expect.objectContaining({ kind: 'save', title: 'Name the project (a folder is created with this name)', defaultPath: 'Sketch of an idea' })]);
    expect(await saveState(nuv)).toBe('Not saved yet (click “Save Project” to pick a folder)');

    // Replacing it asks first; declining changes nothing.
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubnew="ppm"]')`);
    await nuv.click('.hub-overlay [data-hubnew="ppm"]');
    expect(await nuv.answerAlert(false)).toBe('Current content isn’t saved as a project and will be lost if you switch. Continue?');
    await sleep(300);
    expect(await nuv.run(`return [!!document.querySelector('.hub-overlay'), !!document.querySelector('.nd-aspect'), document.getElementById('proj-name').textContent]`)).toEqual([
      true,
      false,
      'Sketch of an idea',
    ]);

    answerNextDialog(trip);
    await nuv.click('.hub-overlay [data-hubnew="ppm"]');
    expect(await nuv.answerAlert(true)).toContain('Continue?');
    await nuv.waitFor(`return document.querySelector('.nd-aspect[data-aspect="9:16"]')`);
    await nuv.click('.nd-aspect[data-aspect="9:16"]');
    await waitForSaveState(nuv, 'Trip・Saved');

    const saved = readProject(trip);
    expect([saved.meta.title, saved.aspect, saved.mode]).toEqual(['Trip', '9:16', 'ppm']);
    await waitForTitle(nuv, 'Trip');
    await nuv.waitFor(`return !document.querySelector('.hub-overlay')`);
    expect(dialogLog().at(-1)).toMatchObject({ kind: 'save', title: 'Name the project (a folder is created with this name)', defaultPath: 'Untitled project' });
    const memory = await nuv.run<{ last: string; recents: { dir: string; title: string }[] }>(
      `return { last: localStorage.getItem('lastProjectDir'), recents: JSON.parse(localStorage.getItem('recentProjects')) }`,
    );
    expect(memory.last).toBe(trip);
    expect(memory.recents.map((r) => [r.dir, r.title])).toEqual([[trip, 'Trip']]);
  });

  it('saves a burst of ten changes once, about 800 ms after the last', async () => {
    const watch = watchWrites(join(trip, 'project.json'));
    try {
      const lastChange = await nuv.run<number>(
        `const field = document.getElementById('proj-name');
         let last = 0;
         for (let i = 0; i < 10; i++) {
           field.focus(); field.textContent = 'Burst ' + i; field.blur();
           last = Date.now();
           if (i < 9) await new Promise((r) => setTimeout(r, 100));
         }
         return last;`,
      );
      expect(await saveState(nuv)).toBe('Trip・Unsaved changes');
      await sleep(2500);
      expect(watch.writes).toHaveLength(1);
      const delay = watch.writes[0] - lastChange;
      expect(delay).toBeGreaterThanOrEqual(750);
      expect(delay).toBeLessThan(1600);
    } finally {
      watch.stop();
    }
    expect(readProject(trip).meta.title).toBe('Burst 9');
    expect(await saveState(nuv)).toBe('Trip・Saved');
  });

  it('saves the name being typed when Ctrl+S is pressed in the field', async () => {
    await nuv.run(`const field = document.getElementById('proj-name'); field.textContent = 'Keys'; field.focus();
      const range = document.createRange(); range.selectNodeContents(field); range.collapse(false);
      getSelection().removeAllRanges(); getSelection().addRange(range); return true;`);
    await nuv.sendKeys('#proj-name', ' 2\uE009s\uE000');
    // Nothing else would save here: the field still had the focus, so no change had reached the document.
    const until = Date.now() + 3000;
    while (readProject(trip).meta.title !== 'Keys 2' && Date.now() < until) await sleep(50);
    expect(readProject(trip).meta.title).toBe('Keys 2');
    await waitForSaveState(nuv, 'Trip・Saved');
  });

  it('reloads within about two seconds when another program changes project.json', async () => {
    await sleep(300);
    const outside = readProject(trip);
    outside.meta.title = 'Edited elsewhere';
    const changedAt = Date.now();
    writeFileSync(join(trip, 'project.json'), JSON.stringify(outside, null, 2));
    await nuv.waitFor(
      `return document.getElementById('save-state').textContent === 'Trip・updated externally' && document.getElementById('proj-name').textContent === 'Edited elsewhere'`,
      6000,
    );
    expect(Date.now() - changedAt).toBeLessThan(3500);
  });

  it('keeps unsaved changes after a failed save, even when the file changes outside', async () => {
    const document = join(trip, 'project.json');
    // Neither the folder nor the file may be written: the save has nowhere to go.
    freeze(trip);
    freeze(document);
    await renameInPage(nuv, 'Mine');
    await nuv.waitFor(`return document.getElementById('save-state').textContent.startsWith('Save failed: ')`, 5000);
    thaw(document);
    const outside = readProject(trip);
    outside.meta.title = 'Theirs';
    writeFileSync(document, JSON.stringify(outside, null, 2));
    await sleep(4500);
    expect(await nuv.run(`return document.getElementById('proj-name').textContent`)).toBe('Mine');
    expect(await saveState(nuv)).toMatch(/^Save failed: /);

    thaw(trip);
    // The file changed since this page last wrote it: the producer chooses, and keeps their own.
    await nuv.click('#btn-save');
    await nuv.waitFor(`return document.querySelector('.nd-ask [data-choice="mine"]')`);
    await nuv.click('.nd-ask [data-choice="mine"]');
    await waitForSaveState(nuv, 'Trip・Saved');
    expect(readProject(trip).meta.title).toBe('Mine');
  });

  it('Save As copies the project with its media into a new folder', async () => {
    mkdirSync(join(trip, 'assets'));
    const clip = Buffer.from([0, 1, 2, 3, 250, 251]);
    writeFileSync(join(trip, 'assets', 'clip_1.mp4'), clip);
    answerNextDialog(tripCopy);
    await nuv.click('#btn-saveas');
    await waitForSaveState(nuv, 'Trip Copy・Saved');
    expect(dialogLog().at(-1)).toMatchObject({ kind: 'save', title: 'Save As: enter a new name (the whole project is copied over)', defaultPath: 'Mine copy' });
    expect(readFileSync(join(tripCopy, 'assets', 'clip_1.mp4'))).toEqual(clip);
    expect(readProject(tripCopy).meta.title).toBe('Trip Copy');
    expect(readProject(trip).meta.title).toBe('Mine');
    await waitForTitle(nuv, 'Trip Copy');
  });

  it('changes nothing when the Save As dialog is cancelled', async () => {
    const asked = dialogLog().length;
    answerNextDialog(null);
    await nuv.click('#btn-saveas');
    await nuv.waitFor(`return true`);
    const until = Date.now() + 5000;
    while (dialogLog().length === asked && Date.now() < until) await sleep(50);
    await sleep(300);
    expect(await saveState(nuv)).toBe('Trip Copy・Saved');
    expect(await nuv.run(`return localStorage.getItem('lastProjectDir')`)).toBe(tripCopy);
  });
});

describe('the next start', () => {
  const notes = join(work, 'Notes');
  const packages = join(work, 'received');
  const frame = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

  it('reopens the project the producer worked in last', async () => {
    await nuv.end();
    nuv = await start();
    await waitForTitle(nuv, 'Trip Copy');
    await waitForSaveState(nuv, 'Trip Copy・Saved');
  });

  it('opens the folder of whichever JSON file is picked', async () => {
    mkdirSync(notes);
    writeFileSync(join(notes, 'project.json'), JSON.stringify({ meta: { title: 'From notes' } }));
    writeFileSync(join(notes, 'notes.json'), JSON.stringify({ meta: { title: 'Not this one' } }));
    answerNextDialog(join(notes, 'notes.json'));
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
    await nuv.click('.hub-overlay [data-hubopen]');
    await waitForTitle(nuv, 'From notes');
    await waitForSaveState(nuv, 'Notes・Saved');
    await nuv.waitFor(`return !document.querySelector('.hub-overlay')`);
    expect(dialogLog().at(-1)).toMatchObject({
      kind: 'open',
      title: 'Open project: pick project.json or a packaged .nuv',
      filters: [{ name: 'NUV project (project.json / .nuv)', extensions: ['json', 'nuv'] }],
    });
  });

  it('unpacks Trip.NUV beside an existing Trip folder as Trip 2, offering camera photos as frames', async () => {
    const source = join(work, 'camera board');
    mkdirSync(source);
    writeFileSync(join(source, 'project.json'), JSON.stringify({ meta: { title: 'Camera board' }, cuts: [{ id: 'c1', imageRef: null, scoutRef: frame }] }));
    mkdirSync(join(packages, 'Trip'), { recursive: true });
    writeFileSync(join(packages, 'Trip', 'project.json'), JSON.stringify({ meta: { title: 'Already here' } }));
    execFileSync(NUV, ['invoke', 'pack_project', JSON.stringify({ dir: source, dst: join(packages, 'Trip.NUV') })]);

    answerNextDialog(join(packages, 'Trip.NUV'));
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubnuv]')`);
    await nuv.click('.hub-overlay [data-hubnuv]');
    expect(await nuv.answerAlert(true)).toContain('This is a board built in NUV Camera');
    await waitForSaveState(nuv, 'Trip 2・Saved');
    await waitForTitle(nuv, 'Camera board');
    expect(readProject(join(packages, 'Trip')).meta.title).toBe('Already here');
    expect(dialogLog().at(-1)).toMatchObject({ kind: 'open', title: 'Choose a board package (.nuv)', filters: [{ name: 'Board package (.nuv)', extensions: ['nuv'] }] });

    await nuv.click('#btn-save');
    const until = Date.now() + 5000;
    while (!readProject(join(packages, 'Trip 2')).cuts[0].imageRef && Date.now() < until) await sleep(50);
    const cut = readProject(join(packages, 'Trip 2')).cuts[0];
    expect(cut.imageRef).toBe(frame);
    expect(cut.scoutRef).toBeUndefined();
  });

  it('lists recent projects in the hub, forgets one, removes a dead one, and closes on Escape', async () => {
    const rows = () => nuv.run<string[]>(`return [...document.querySelectorAll('.hub-overlay .hub-row')].map((row) => row.dataset.dir)`);
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-overlay .hub-row')`);
    expect(await rows()).toEqual([join(packages, 'Trip 2'), notes, tripCopy, trip]);
    const current = await nuv.run<string[]>(`return [...document.querySelectorAll('.hub-row .hub-rnow')].map((badge) => badge.closest('.hub-row').dataset.dir)`);
    expect(current).toEqual([join(packages, 'Trip 2')]);
    await nuv.run(`document.getElementById('btn-hub').click(); return true;`);
    expect(await nuv.run(`return document.querySelectorAll('.hub-overlay').length`)).toBe(1);

    await nuv.click(`.hub-row[data-dir="${trip}"] .hub-rx`);
    await nuv.waitFor(`return document.querySelectorAll('.hub-overlay .hub-row').length === 3`);
    expect(await rows()).toEqual([join(packages, 'Trip 2'), notes, tripCopy]);
    expect(await saveState(nuv)).toBe('Trip 2・Saved');

    rmSync(notes, { recursive: true });
    await nuv.click(`.hub-row[data-dir="${notes}"]`);
    expect(await nuv.answerAlert(true)).toBe('Couldn’t open this project — the folder may have been moved or deleted. Removed from the list.');
    await nuv.waitFor(`return document.querySelectorAll('.hub-overlay .hub-row').length === 2`);
    expect(await rows()).toEqual([join(packages, 'Trip 2'), tripCopy]);
    const remembered = await nuv.run<{ dir: string }[]>(`return JSON.parse(localStorage.getItem('recentProjects'))`);
    expect(remembered.map((r) => r.dir)).toEqual([join(packages, 'Trip 2'), tripCopy]);
    expect(await saveState(nuv)).toBe('Trip 2・Saved');

    // Cancelling the open dialog keeps the hub open, with nothing changed.
    answerNextDialog(null);
    await nuv.click('.hub-overlay [data-hubopen]');
    await sleep(1000);
    expect(await rows()).toEqual([join(packages, 'Trip 2'), tripCopy]);
    expect(await saveState(nuv)).toBe('Trip 2・Saved');

    await nuv.sendKeys('.hub-overlay .hub-close', '\uE00C');
    await nuv.waitFor(`return !document.querySelector('.hub-overlay')`);
  });

  it('shows a recent record without a title as an untitled project, with its date', async () => {
    const at = new Date(2026, 2, 7, 15, 30).getTime();
    await nuv.run(
      `const list = JSON.parse(localStorage.getItem('recentProjects'));
       list.push({ dir: '/nowhere/Blank', title: '', at: ${at} });
       localStorage.setItem('recentProjects', JSON.stringify(list)); return true;`,
    );
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-row[data-dir="/nowhere/Blank"]')`);
    const row = await nuv.run<string[]>(
      `const row = document.querySelector('.hub-row[data-dir="/nowhere/Blank"]');
       return [row.querySelector('.hub-rtitle').textContent, row.querySelector('.hub-rpath').textContent, row.querySelector('.hub-rdate').textContent]`,
    );
    expect(row).toEqual(['Untitled project', '/nowhere/Blank', '2026/3/7']);
    await nuv.click('.hub-overlay .hub-close');
    await nuv.waitFor(`return !document.querySelector('.hub-overlay')`);
  });
});
