// Never losing a producer's work, in the real window: quitting right after
// typing, another program's older file, damaged and foreign project files,
// a folder that disappears, a disk that fills up during Save As, a slow save,
// and a folder where only project.json may be written. Every case looks at
// the files on disk afterwards.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { createServer } from 'node:http';
import { launchNuv, NUV, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-safety-'));
const answers = join(work, 'answers.jsonl');
const closeScript = resolve(import.meta.dirname, 'tools/close-window.py');
const frozen: string[] = [];
const mounted: string[] = [];
let nuv: Session | null = null;

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const readProject = (dir: string) => JSON.parse(readFileSync(join(dir, 'project.json'), 'utf8'));
const writeProject = (dir: string, document: unknown) => {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'project.json'), JSON.stringify(document, null, 2));
};

/** A producer's machine of its own: local storage (recent list, last folder) lives under it. */
function homeAt(name: string) {
  const home = join(work, name);
  mkdirSync(home, { recursive: true });
  return { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
}

function answerNextDialog(path: string | null): void {
  writeFileSync(answers, JSON.stringify(path) + '\n', { flag: 'a' });
}

// This machine may be shared and slow: starting a window gets a minute.
const slow = 60_000;

async function start(env: Record<string, string>): Promise<Session> {
  writeFileSync(answers, '');
  const session = await launchNuv({ args: ['--dialog-answers', answers], env, readyTimeoutMs: slow });
  nuv = session;
  if ((await session.run<string>('return localStorage.getItem("nuvLang")')) !== 'en') {
    await session.run(`localStorage.setItem('nuvLang', 'en'); setTimeout(() => location.reload(), 20); return true;`);
    await sleep(500);
    await session.waitFor(`return document.documentElement.lang.startsWith('en') && document.documentElement.dataset.firstRender`, slow);
  }
  return session;
}

/** This worktree's app process (other windows may run on the machine). */
function nuvPids(): number[] {
  try {
    return execFileSync('pgrep', ['-f', `^${NUV} --automation`], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** The window started last: an earlier one may still be on its way out. */
function nuvPid(): number {
  try {
    return Number(execFileSync('pgrep', ['-n', '-f', `^${NUV} --automation`], { encoding: 'utf8' }).trim());
  } catch {
    return 0;
  }
}

/** Ends the WebDriver side of a window that may already be gone, and waits for the app to end. */
async function finish(session: Session | null): Promise<void> {
  if (!session) return;
  await Promise.race([session.end().catch(() => undefined), sleep(5000)]);
  if (nuv === session) nuv = null;
  const until = Date.now() + 15000;
  while (nuvPids().length && Date.now() < until) await sleep(100);
  for (const pid of nuvPids()) process.kill(pid, 'SIGKILL');
}

const saveState = (session: Session) => session.run<string>(`return document.getElementById('save-state').textContent`);
const waitForSaveState = (session: Session, text: string, timeoutMs?: number) =>
  session.waitFor(`return document.getElementById('save-state').textContent === ${JSON.stringify(text)}`, timeoutMs);
const titleShown = (session: Session) => session.run<string>(`return document.getElementById('proj-name').textContent`);

/** Types a field's text and leaves it, as the producer clicking elsewhere does. */
const typeAndLeave = (session: Session, selector: string, text: string) =>
  session.run(`const field = document.querySelector(${JSON.stringify(selector)}); field.focus(); field.textContent = ${JSON.stringify(text)}; field.blur(); return true;`);

function nuvWindows(): string[] {
  try {
    return execFileSync('xdotool', ['search', '--pid', String(nuvPid()), '--name', '^NUV$'], { encoding: 'utf8' }).split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

/** The window manager's close button. */
function closeWindow(): void {
  execFileSync('python3', [closeScript, ...nuvWindows()]);
}

/** Lets the page itself trigger a quit the moment it has made an edit, so the
 *  quit arrives well inside the autosave delay however slow the machine is;
 *  answers what project.json held when the quit was sent. */
async function quitFromPage(session: Session, script: string, quit: () => void, dir: string): Promise<string> {
  let heldAtQuit = '';
  const server = createServer((_request, response) => {
    heldAtQuit = readProject(dir).meta.title;
    // Answered first: the page may be gone by the time the quit is done.
    response.end('ok', quit);
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const port = (server.address() as { port: number }).port;
  try {
    await session.run(`${script}; await fetch('http://127.0.0.1:${port}/quit', { mode: 'no-cors' }); return true;`);
  } catch {
    // The window may close before WebDriver hears back.
  }
  const until = Date.now() + 10000;
  while (!heldAtQuit && Date.now() < until) await sleep(20);
  server.close();
  return heldAtQuit;
}

function running(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function waitUntilQuit(pid: number, timeoutMs = 20000): Promise<void> {
  const until = Date.now() + timeoutMs;
  while (running(pid) && Date.now() < until) await sleep(50);
  expect(running(pid)).toBe(false);
}

/** Opens a project folder through the hub's "Open project…". */
async function openProject(session: Session, dir: string): Promise<void> {
  answerNextDialog(join(dir, 'project.json'));
  await session.click('#btn-hub');
  await session.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
  await session.click('.hub-overlay [data-hubopen]');
  await waitForSaveState(session, `${basename(dir)}・Saved`, slow);
  // The agenda holds the client field several cases type into.
  await session.click('.chap[data-chapter="agenda"]');
  await session.waitFor(`return document.querySelector('.ag-client')`);
}

const choiceDialog = (session: Session) =>
  session.waitFor<{ title: string; message: string; choices: string[] }>(
    `const panel = document.querySelector('.nd-ask'); return panel && { title: panel.querySelector('.nd-title').textContent,
       message: panel.querySelector('.nd-message').textContent,
       choices: [...panel.querySelectorAll('[data-choice]')].map((b) => b.dataset.choice + ':' + b.textContent) }`,
  );
const choose = (session: Session, key: string) => session.click(`.nd-ask [data-choice="${key}"]`);
/** A choice that ends the app: WebDriver may lose the window before it answers the click. */
const chooseAndQuit = (session: Session, key: string) => choose(session, key).catch(() => undefined);

function freeze(path: string): void {
  execFileSync('chattr', ['+i', path]);
  frozen.push(path);
}

function thaw(path: string): void {
  execFileSync('chattr', ['-i', path]);
  frozen.splice(frozen.indexOf(path), 1);
}

afterAll(async () => {
  for (const path of [...frozen]) thaw(path);
  await finish(nuv);
  for (const point of mounted) execFileSync('umount', [point]);
});

describe('quitting keeps everything', () => {
  const env = homeAt('home-quit');

  it.each([
    ['the window is closed', closeWindow],
    ['the desktop asks the app to quit', () => process.kill(nuvPid(), 'SIGTERM')],
  ])('writes a name typed and left within 100 ms when %s', async (how, quit) => {
    const dir = join(work, `Quick ${how.split(' ')[1]}`);
    writeProject(dir, { meta: { title: 'Before' } });
    const session = await start(env);
    await openProject(session, dir);
    const pid = nuvPid();
    const heldAtQuit = await quitFromPage(
      session,
      `const field = document.getElementById('proj-name'); field.focus(); field.textContent = 'Typed just before quitting'; field.blur()`,
      quit,
      dir,
    );
    // The autosave had not written yet: only the quit itself can have saved it.
    expect(heldAtQuit).toBe('Before');
    await waitUntilQuit(pid);
    await finish(session);
    expect(readProject(dir).meta.title).toBe('Typed just before quitting');
  });

  it('writes what is still being typed in a field when the window is closed', async () => {
    const dir = join(work, 'Typing');
    writeProject(dir, { meta: { title: 'Typing', client: 'Old client' } });
    const session = await start(env);
    await openProject(session, dir);
    const pid = nuvPid();
    await session.run(`const field = document.querySelector('.ag-client'); field.focus();
      const range = document.createRange(); range.selectNodeContents(field); range.collapse(false);
      getSelection().removeAllRanges(); getSelection().addRange(range); return true;`);
    await session.sendKeys('.ag-client', ' and sons');
    expect(await session.run(`return document.activeElement.classList.contains('ag-client')`)).toBe(true);
    closeWindow();
    await waitUntilQuit(pid);
    await finish(session);
    expect(readProject(dir).meta.client).toBe('Old client and sons');
  });

  it('waits for a slow save to finish before the window goes', async () => {
    const dir = join(work, 'Heavy');
    // A large document keeps the host writing long enough for the close to arrive mid-save.
    writeProject(dir, { meta: { title: 'Heavy' }, contacts: [{ role: 'Producer', name: 'P', phone: 'x'.repeat(30_000_000) }] });
    const session = await start(env);
    await session.setScriptTimeout(120000);
    await openProject(session, dir);
    const pid = nuvPid();
    await typeAndLeave(session, '#proj-name', 'Heavy, saved');
    await session.click('#btn-save');
    closeWindow();
    await waitUntilQuit(pid, 60000);
    await finish(session);
    const saved = readProject(dir);
    expect([saved.meta.title, saved.contacts[0].phone.length]).toEqual(['Heavy, saved', 30_000_000]);
  });

  it('asks "Save", "Don\'t save" or "Cancel" before discarding a project without a folder', async () => {
    const env2 = homeAt('home-nofolder');
    let session = await start(env2);
    await typeAndLeave(session, '#proj-name', 'Idea without a folder');
    let pid = nuvPid();
    closeWindow();
    expect(await choiceDialog(session)).toEqual({
      title: 'Save before closing?',
      message: 'This project has no folder yet. If you don’t save, its content is lost when the window closes.',
      choices: ['discard:Don’t save', 'cancel:Cancel', 'save:Save'],
    });
    writeFileSync(join(tmpdir(), 'nuv-safety-before-quit.png'), await session.screenshot());
    await choose(session, 'cancel');
    await sleep(500);
    expect(running(pid)).toBe(true);
    expect(await titleShown(session)).toBe('Idea without a folder');

    // Save, then cancel the folder dialog: nothing was saved, so it asks again.
    closeWindow();
    await choiceDialog(session);
    answerNextDialog(null);
    await choose(session, 'save');
    // The folder dialog was cancelled: nothing is saved yet, so the question comes back.
    await sleep(2000);
    expect((await choiceDialog(session)).title).toBe('Save before closing?');
    await chooseAndQuit(session, 'discard');
    await waitUntilQuit(pid);
    await finish(session);

    const kept = join(work, 'Kept idea');
    session = await start(env2);
    await typeAndLeave(session, '#proj-name', 'Second idea');
    pid = nuvPid();
    closeWindow();
    await choiceDialog(session);
    answerNextDialog(kept);
    await chooseAndQuit(session, 'save');
    await waitUntilQuit(pid);
    await finish(session);
    expect(readProject(kept).meta.title).toBe('Second idea');
  });

  it('asks when the last save failed, and quits once the save goes through', async () => {
    const dir = join(work, 'Locked');
    writeProject(dir, { meta: { title: 'Locked' } });
    const session = await start(env);
    await openProject(session, dir);
    const pid = nuvPid();
    freeze(dir);
    freeze(join(dir, 'project.json'));
    await typeAndLeave(session, '#proj-name', 'Cannot be written');
    await session.waitFor(`return document.getElementById('save-state').textContent.startsWith('Save failed: ')`, 5000);
    closeWindow();
    const asked = await choiceDialog(session);
    expect(asked.message).toMatch(/^The last save didn’t succeed \(.+\)\. If you don’t save, these changes are lost when the window closes\.$/);
    await choose(session, 'cancel');
    await sleep(300);
    expect(running(pid)).toBe(true);
    expect(readProject(dir).meta.title).toBe('Locked');

    thaw(join(dir, 'project.json'));
    thaw(dir);
    closeWindow();
    await waitUntilQuit(pid);
    await finish(session);
    expect(readProject(dir).meta.title).toBe('Cannot be written');
  });
});

describe('another program’s change is never overwritten unseen', () => {
  const env = homeAt('home-outside');

  it.each([
    ['theirs', 'keeps theirs: the page reloads their version'],
    ['mine', 'keeps mine: my version replaces theirs'],
    ['both', 'keeps both: mine goes to a new folder'],
  ])('an older file from outside while edits are unsaved: %s', async (choice) => {
    const dir = join(work, `Shared ${choice}`);
    writeProject(dir, { meta: { title: `Shared ${choice}`, client: 'Original' } });
    const session = await start(env);
    await openProject(session, dir);
    // The producer is in the middle of typing, so the poll leaves the page alone.
    await session.run(`document.querySelector('.ag-client').focus(); return true;`);
    const theirs = readProject(dir);
    theirs.meta.client = 'Theirs';
    writeFileSync(join(dir, 'project.json'), JSON.stringify(theirs, null, 2));
    // A restore or sync tool brings the time the file had elsewhere: an hour ago.
    const older = new Date(Date.now() - 3600_000);
    utimesSync(join(dir, 'project.json'), older, older);
    await sleep(2500);
    const copy = join(work, `Shared ${choice} mine`);
    if (choice === 'both') answerNextDialog(copy);
    await typeAndLeave(session, '.ag-client', 'Mine');

    const asked = await choiceDialog(session);
    expect(asked).toEqual({
      title: `“Shared ${choice}” was changed by another program`,
      message: 'project.json on disk is no longer the one you last saved, and you have unsaved changes here. Which do you want to keep?',
      choices: ['theirs:Keep theirs (reload)', 'both:Keep both (Save As…)', 'mine:Keep mine (overwrite)'],
    });
    if (choice === 'mine') writeFileSync(join(tmpdir(), 'nuv-safety-outside-change.png'), await session.screenshot());
    await choose(session, choice);
    if (choice === 'theirs') {
      await waitForSaveState(session, `Shared ${choice}・updated externally`);
      expect(await session.run(`return document.querySelector('.ag-client').textContent`)).toBe('Theirs');
      expect(readProject(dir).meta.client).toBe('Theirs');
    } else if (choice === 'mine') {
      await waitForSaveState(session, `Shared ${choice}・Saved`);
      expect(readProject(dir).meta.client).toBe('Mine');
    } else {
      await waitForSaveState(session, `${basename(copy)}・Saved`);
      expect(readProject(dir).meta.client).toBe('Theirs');
      expect(readProject(copy).meta.client).toBe('Mine');
    }
    // Settled: nothing asks again, and the file stays as chosen.
    await sleep(2500);
    expect(await session.run(`return !!document.querySelector('.nd-ask')`)).toBe(false);
    expect(readProject(dir).meta.client).toBe(choice === 'mine' ? 'Mine' : 'Theirs');
    await finish(session);
  });
});

describe('damaged and foreign project files', () => {
  const env = homeAt('home-damaged');

  it('refuses a project.json holding an array, and changes nothing', async () => {
    const dir = join(work, 'Array');
    mkdirSync(dir);
    const text = '[{"meta": {"title": "Not a project"}}]';
    writeFileSync(join(dir, 'project.json'), text);
    const session = await start(env);
    const before = await saveState(session);
    answerNextDialog(join(dir, 'project.json'));
    await session.click('#btn-hub');
    await session.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
    await session.click('.hub-overlay [data-hubopen]');
    expect(await session.answerAlert(true)).toBe(
      'Couldn’t open this file — pick the project.json inside the project folder.\n(not a NUV project: the top level of project.json is not an object)',
    );
    await sleep(3000);
    expect(await saveState(session)).toBe(before);
    expect(readFileSync(join(dir, 'project.json'), 'utf8')).toBe(text);
    expect(await session.run(`return localStorage.getItem('recentProjects')`)).toBeNull();
    await finish(session);
  });

  it('opens a project.json that starts with a byte-order mark, and keeps saving it', async () => {
    const dir = join(work, 'Windows');
    mkdirSync(dir);
    writeFileSync(join(dir, 'project.json'), '\uFEFF' + JSON.stringify({ meta: { title: 'Written on Windows' } }));
    const session = await start(env);
    await openProject(session, dir);
    expect(await titleShown(session)).toBe('Written on Windows');
    await typeAndLeave(session, '.ag-client', 'Agency');
    await waitForSaveState(session, 'Windows・Saved', 5000);
    const saved = readFileSync(join(dir, 'project.json'), 'utf8');
    expect(saved.startsWith('{')).toBe(true);
    expect([JSON.parse(saved).meta.title, JSON.parse(saved).meta.client]).toEqual(['Written on Windows', 'Agency']);
    await finish(session);
  });

  it('says why the last project cannot be reopened, keeps its row, and says "moved or deleted" only once it is gone', async () => {
    const dir = join(work, 'Broken');
    writeProject(dir, { meta: { title: 'Broken' } });
    let session = await start(env);
    await openProject(session, dir);
    await finish(session);
    writeFileSync(join(dir, 'project.json'), '{\n  "meta": {"title": "Broken"},\n  oops\n}');

    session = await start(env);
    expect(await choiceDialog(session)).toEqual({
      title: 'Couldn’t reopen the last project',
      message: '“Broken” couldn’t be opened: invalid JSON at line 3',
      choices: ['ok:OK'],
    });
    await choose(session, 'ok');
    await session.click('#btn-hub');
    await session.waitFor(`return document.querySelector('.hub-row[data-dir="${dir}"]')`);
    await session.click(`.hub-row[data-dir="${dir}"]`);
    expect(await session.answerAlert(true)).toBe('“Broken” couldn’t be opened: invalid JSON at line 3');
    await sleep(500);
    expect(await session.run(`return !!document.querySelector('.hub-row[data-dir="${dir}"]')`)).toBe(true);
    expect(readFileSync(join(dir, 'project.json'), 'utf8')).toContain('oops');

    rmSync(dir, { recursive: true });
    await session.click(`.hub-row[data-dir="${dir}"]`);
    expect(await session.answerAlert(true)).toBe('Couldn’t open this project — the folder may have been moved or deleted. Removed from the list.');
    await session.waitFor(`return !document.querySelector('.hub-row[data-dir="${dir}"]')`);
    await finish(session);
  });

  it('says once at start-up when the last project’s folder is gone', async () => {
    const env = homeAt('home-vanished');
    const dir = join(work, 'Vanished');
    writeProject(dir, { meta: { title: 'Vanished' } });
    let session = await start(env);
    await openProject(session, dir);
    await finish(session);
    rmSync(dir, { recursive: true });
    session = await start(env);
    expect((await choiceDialog(session)).message).toBe('The last project “Vanished” couldn’t be reopened — its folder was moved or deleted.');
    await choose(session, 'ok');
    await finish(session);
    session = await start(env);
    await sleep(3000);
    expect(await session.run(`return !!document.querySelector('.nd-ask')`)).toBe(false);
    await finish(session);
  });
});

describe('the open project’s folder disappears', () => {
  const env = homeAt('home-gone');

  it.each([
    ['here', 'saves there again once the producer has seen the warning'],
    ['saveAs', 'offers Save As into a new folder'],
  ])('%s: %s', async (choice) => {
    const dir = join(work, `Moving ${choice}`);
    writeProject(dir, { meta: { title: `Moving ${choice}` } });
    mkdirSync(join(dir, 'assets'));
    const session = await start(env);
    await openProject(session, dir);
    rmSync(dir, { recursive: true });
    await waitForSaveState(session, `Moving ${choice}・folder moved or deleted (click “Save Project”)`, 6000);

    // The autosave does not quietly make a new folder without the media.
    await typeAndLeave(session, '.ag-client', 'Edited after the move');
    await sleep(2000);
    expect(existsSync(dir)).toBe(false);
    expect(await saveState(session)).toBe(`Moving ${choice}・folder moved or deleted (click “Save Project”)`);

    const copy = join(work, `Moving ${choice} rescued`);
    await session.click('#btn-save');
    const asked = await choiceDialog(session);
    expect(asked).toEqual({
      title: 'The project folder is gone',
      message: `“${dir}” was moved or deleted. Saving there again writes only project.json back; the videos in assets don’t come back.`,
      choices: ['here:Save there again', 'saveAs:Save As…'],
    });
    if (choice === 'saveAs') answerNextDialog(copy);
    await choose(session, choice);
    if (choice === 'here') {
      await waitForSaveState(session, `Moving ${choice}・Saved`);
      expect(readProject(dir).meta.client).toBe('Edited after the move');
      expect(readdirSync(dir)).toEqual(['project.json']);
    } else {
      await waitForSaveState(session, `${basename(copy)}・Saved`);
      expect(readProject(copy).meta.client).toBe('Edited after the move');
      expect(existsSync(dir)).toBe(false);
    }
    await finish(session);
  });
});

describe('saving as onto a disk that fills up', () => {
  it('leaves no new folder behind and says why', async () => {
    const small = join(work, 'small-disk');
    mkdirSync(small);
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=512k', 'tmpfs', small]);
    mounted.push(small);
    const dir = join(work, 'Big media');
    writeProject(dir, { meta: { title: 'Big media' } });
    mkdirSync(join(dir, 'assets'));
    writeFileSync(join(dir, 'assets', 'a_small.mp4'), Buffer.alloc(100_000, 1));
    writeFileSync(join(dir, 'assets', 'b_large.mp4'), Buffer.alloc(2_000_000, 2));

    const session = await start(homeAt('home-full'));
    await openProject(session, dir);
    answerNextDialog(join(small, 'Big media copy'));
    await session.click('#btn-saveas');
    expect(await session.answerAlert(true)).toMatch(/^Save As failed: .*No space left on device/);
    expect(readdirSync(small)).toEqual([]);
    expect(await saveState(session)).toBe('Big media・Saved');
    expect(readProject(dir).meta.title).toBe('Big media');
    await finish(session);
  });
});

describe('the recent list after a slow save', () => {
  it('records the title that was saved, not the one typed while the save ran', async () => {
    const dir = join(work, 'Slow');
    writeProject(dir, { meta: { title: 'Slow' }, contacts: [{ role: 'Producer', name: 'P', phone: 'y'.repeat(30_000_000) }] });
    const session = await start(homeAt('home-recent'));
    await session.setScriptTimeout(120000);
    await openProject(session, dir);
    const recorded = await session.run<string[]>(
      `const titles = () => JSON.parse(localStorage.getItem('recentProjects')).map((r) => r.title + '@' + r.at);
       const field = document.getElementById('proj-name');
       field.focus(); field.textContent = 'Saved title'; field.blur();
       const before = titles()[0];
       document.getElementById('btn-save').click();
       // Typed while the host is still writing the large document.
       await new Promise((r) => setTimeout(r, 250));
       field.focus(); field.textContent = 'Typed later'; field.blur();
       const seen = [];
       const until = Date.now() + 60000;
       while (seen.length < 2 && Date.now() < until) {
         const now = titles()[0];
         if (now !== before && now !== seen.at(-1)) seen.push(now);
         await new Promise((r) => setTimeout(r, 2));
       }
       return seen.map((entry) => entry.split('@')[0]);`,
    );
    expect(recorded).toEqual(['Saved title', 'Typed later']);
    await waitForSaveState(session, 'Slow・Saved', 60000);
    expect(readProject(dir).meta.title).toBe('Typed later');
    await finish(session);
  });
});

describe('a folder where only project.json may be written', () => {
  it('saves in place, and the next save clears temporary files a killed save left', async () => {
    const dir = join(work, 'Shared drive');
    writeProject(dir, { meta: { title: 'Shared drive' } });
    const stale = join(dir, '.project.json.abcde12345.tmp');
    const fresh = join(dir, '.project.json.fghij67890.tmp');
    writeFileSync(stale, '{"half":');
    writeFileSync(fresh, '{"being written');
    const hourAgo = new Date(Date.now() - 3600_000);
    utimesSync(stale, hourAgo, hourAgo);

    const session = await start(homeAt('home-inplace'));
    await openProject(session, dir);
    await typeAndLeave(session, '.ag-client', 'First');
    await waitForSaveState(session, 'Shared drive・Saved', 5000);
    expect(readProject(dir).meta.client).toBe('First');
    // A temporary file a save may still be writing is left alone.
    expect(readdirSync(dir).sort()).toEqual(['.project.json.fghij67890.tmp', 'project.json']);

    freeze(dir);
    const inode = statSync(join(dir, 'project.json')).ino;
    await typeAndLeave(session, '.ag-client', 'Written in place');
    await sleep(1500);
    expect(await saveState(session)).toBe('Shared drive・Saved');
    expect(readProject(dir).meta.client).toBe('Written in place');
    expect(statSync(join(dir, 'project.json')).ino).toBe(inode);
    thaw(dir);
    await finish(session);
  });
});
