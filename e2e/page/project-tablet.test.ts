// The tablet's project flows, which the desktop window cannot enter: projects
// live in the documents folder, are named in the page, listed from that folder
// and imported into it; an old projects folder moves there at start-up. The
// page runs under touch emulation with the real host commands behind it.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import type { Dialog, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { usePageRig } from './browser';

const nuv = resolve(import.meta.dirname, '../../build/nuv');
const httpBridge = resolve(import.meta.dirname, '../../build/tests/nuv_http_bridge');
const work = mkdtempSync(join(tmpdir(), 'nuv-tablet-'));
const home = join(work, 'home');
const answers = join(work, 'answers.jsonl');
const incoming = join(work, 'incoming');

const rig = usePageRig();
let host: ChildProcess;
let bridge: { url: string; token: string };
let documents: string;
let appData: string;

async function hostShell(name: string, args: unknown): Promise<unknown> {
  const response = await fetch(`${bridge.url}/__bridge/shell/${name}`, {
    method: 'POST',
    headers: { 'X-Nuv-Token': bridge.token, 'Content-Type': 'application/json', Origin: rig.server.url },
    body: JSON.stringify(args),
  });
  if (!response.ok) throw new Error(await response.text());
  return response.json();
}

async function packed(dir: string, dst: string): Promise<void> {
  await new Promise<void>((done, fail) => {
    const child = spawn(nuv, ['invoke', 'pack_project', JSON.stringify({ dir, dst })], { stdio: 'ignore' });
    child.once('exit', (code) => (code === 0 ? done() : fail(new Error(`pack_project exited with ${code}`))));
  });
}

function project(dir: string, title: string, mtimeSeconds?: number): void {
  mkdirSync(dir, { recursive: true });
  const file = join(dir, 'project.json');
  writeFileSync(file, JSON.stringify({ meta: { title } }, null, 2));
  if (mtimeSeconds !== undefined) utimesSync(file, mtimeSeconds, mtimeSeconds);
}

const readProject = (dir: string) => JSON.parse(readFileSync(join(dir, 'project.json'), 'utf8'));

/** The next native dialog answers this path (null: Cancel). */
function answerNextDialog(path: string | null): void {
  writeFileSync(answers, JSON.stringify(path) + '\n', { flag: 'a' });
}

/** Opens the page as a touch tablet with the host's bridge injected, as the tablet shell does. */
async function openTablet(storage: Record<string, string> = {}): Promise<Page> {
  const context = await rig.browser.newContext({ viewport: { width: 1240, height: 900 }, hasTouch: true });
  await context.addInitScript(
    ({ bridge, storage }) => {
      Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5, configurable: true });
      if (!sessionStorage.getItem('__seeded')) {
        sessionStorage.setItem('__seeded', '1');
        for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
      }
      const call = async (kind: string, name: string, args: unknown) => {
        const response = await fetch(`${bridge.url}/__bridge/${kind}/${name}`, {
          method: 'POST',
          headers: { 'X-Nuv-Token': bridge.token, 'Content-Type': 'application/json' },
          body: JSON.stringify(args ?? {}),
        });
        if (!response.ok) throw await response.text();
        return response.headers.get('X-Nuv-Answer') === 'bytes' ? response.arrayBuffer() : response.json();
      };
      (window as unknown as { __NUV_HOST__: unknown }).__NUV_HOST__ = Object.freeze({
        invoke: (name: string, args: unknown) => call('cmd', name, args),
        shell: (name: string, args: unknown) => call('shell', name, args),
      });
    },
    { bridge, storage },
  );
  const page = await context.newPage();
  page.setDefaultTimeout(10_000);
  await page.goto(`${rig.server.url}/?lang=en`);
  await page.waitForSelector('#app .topbar');
  return page;
}

/** Answers the page's next alert or confirmation and gives back its text. */
function nextDialog(page: Page, accept = true): Promise<string> {
  return new Promise((done) => {
    page.once('dialog', (dialog: Dialog) => {
      done(dialog.message());
      void (accept ? dialog.accept() : dialog.dismiss());
    });
  });
}

const rowDirs = (page: Page) => page.$$eval('.hub-overlay .hub-row', (rows) => rows.map((row) => (row as HTMLElement).dataset.dir));
const saveState = (page: Page) => page.textContent('#save-state');

beforeAll(async () => {
  mkdirSync(home, { recursive: true });
  mkdirSync(incoming, { recursive: true });
  writeFileSync(answers, '');
  host = spawn(httpBridge, [rig.server.url, '--dialog-answers', answers], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config') },
  });
  const firstLine = await new Promise<string>((done, fail) => {
    host.once('error', fail);
    host.once('exit', (code) => fail(new Error(`the test bridge exited with ${code}`)));
    createInterface({ input: host.stdout! }).once('line', done);
  });
  bridge = JSON.parse(firstLine);
  documents = ((await hostShell('resolve_dir', { directory: 6 })) as string).replace(/\/+$/, '');
  appData = ((await hostShell('resolve_dir', { directory: 14 })) as string).replace(/\/+$/, '');
});

afterAll(() => {
  host?.kill('SIGTERM');
});

describe('start-up on a tablet', () => {
  it('moves the old projects folder into the documents folder and reopens the project there', async () => {
    const old = join(appData, 'NUV案子');
    project(old, 'Moved along');
    const page = await openTablet({
      lastProjectDir: old,
      recentProjects: JSON.stringify([{ dir: old, title: 'Moved along', at: 1 }]),
    });
    await page.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Moved along');
    const moved = join(documents, 'NUV案子');
    expect(existsSync(join(moved, 'project.json'))).toBe(true);
    expect(existsSync(old)).toBe(false);
    expect(await saveState(page)).toBe('NUV案子・Saved');
    const memory = await page.evaluate(() => [localStorage.getItem('lastProjectDir'), JSON.parse(localStorage.getItem('recentProjects')!)[0].dir]);
    expect(memory).toEqual([moved, moved]);
    await page.waitForSelector('.hub-overlay', { state: 'detached' });
  });

  it('opens the hub listing the documents folder when there is nothing to reopen', async () => {
    project(join(documents, 'Alpha'), 'Alpha <img src=x onerror="document.title=1">', 2_000_000_000);
    writeFileSync(join(documents, 'notes.txt'), 'not a project');
    const source = join(work, 'beta source');
    project(source, 'Beta inside');
    await packed(source, join(documents, 'Beta.nuv'));
    utimesSync(join(documents, 'Beta.nuv'), 2_000_000_100, 2_000_000_100);

    const page = await openTablet();
    await page.waitForSelector('.hub-overlay .hub-row');
    expect(await page.textContent('.hub-overlay .hub-h')).toBe('Projects');
    expect(await page.$('[data-hubopen]')).toBeNull();
    expect(await page.textContent('[data-hubimport]')).toBe('Import project…');
    const dirs = await rowDirs(page);
    expect(dirs.slice(0, 2)).toEqual([join(documents, 'Beta.nuv'), join(documents, 'Alpha')]);

    const beta = page.locator(`.hub-row[data-dir="${join(documents, 'Beta.nuv')}"]`);
    expect(await beta.getAttribute('data-packed')).toBe('1');
    expect(await beta.locator('.hub-rpack').textContent()).toBe('Packed');
    expect(await beta.locator('.hub-rpath').textContent()).toBe('Packaged project — click to unpack and open');
    const alpha = page.locator(`.hub-row[data-dir="${join(documents, 'Alpha')}"]`);
    expect(await alpha.locator('.hub-rtitle').textContent()).toBe('Alpha <img src=x onerror="document.title=1">');
    expect(await alpha.locator('img').count()).toBe(0);
    expect(await alpha.locator('.hub-rpath').textContent()).toBe('Files ▸ NUV ▸ Alpha');
    expect(await page.$$('.hub-rx')).toHaveLength(0);

    // A tap on the package unpacks it beside itself, in the documents folder, and opens it.
    await beta.tap();
    await page.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Beta inside');
    await page.waitForSelector('.hub-overlay', { state: 'detached' });
    expect(readProject(join(documents, 'Beta')).meta.title).toBe('Beta inside');
    expect(await saveState(page)).toBe('Beta・Saved');
  });
});

describe('naming a project on a tablet', () => {
  it('asks again while the name is taken, and creates the project in the documents folder', async () => {
    const page = await openTablet();
    await page.waitForSelector('.hub-overlay .hub-row');
    await page.tap('[data-hubnew="ppm"]');
    await page.tap('.nd-aspect[data-aspect="4:3"]');
    await page.waitForSelector('.nd-prompt');
    expect(await page.textContent('.nd-prompt .nd-title')).toBe('Name the project (it will live in Files ▸ NUV)');
    expect(await page.inputValue('.nd-input')).toBe('Untitled project');

    await page.fill('.nd-input', 'Alpha');
    const taken = nextDialog(page);
    await page.tap('.nd-ok');
    expect(await taken).toBe('A project with this name already exists — pick another.');
    await page.waitForSelector('.nd-prompt');
    expect(await page.inputValue('.nd-input')).toBe('Alpha');
    expect(readProject(join(documents, 'Alpha')).meta.title).toMatch(/^Alpha </);

    await page.fill('.nd-input', 'Gamma');
    await page.tap('.nd-ok');
    await page.waitForFunction(() => document.getElementById('save-state')?.textContent === 'Gamma・Saved');
    const created = readProject(join(documents, 'Gamma'));
    expect([created.meta.title, created.aspect, created.mode]).toEqual(['Gamma', '4:3', 'ppm']);
    await page.waitForSelector('.hub-overlay', { state: 'detached' });
  });

  it('changes nothing when the name prompt is cancelled', async () => {
    const page = await openTablet();
    await page.waitForSelector('.hub-overlay .hub-row');
    const before = await rowDirs(page);
    await page.tap('[data-hubnew="schedule"]');
    await page.waitForSelector('.nd-prompt');
    expect(await page.inputValue('.nd-input')).toBe('Untitled call sheet');
    await page.tap('.nd-cancel');
    await page.waitForSelector('.nd-prompt', { state: 'detached' });
    expect(existsSync(join(documents, 'Untitled call sheet'))).toBe(false);
    expect(await rowDirs(page)).toEqual(before);
    expect(await saveState(page)).toBe('Not saved yet (click “Save Project” to pick a folder)');
  });

  it('saves as a copy under a new name, media included', async () => {
    const page = await openTablet({ lastProjectDir: join(documents, 'Gamma') });
    await page.waitForFunction(() => document.getElementById('save-state')?.textContent === 'Gamma・Saved');
    mkdirSync(join(documents, 'Gamma', 'assets'));
    writeFileSync(join(documents, 'Gamma', 'assets', 'clip_1.mp4'), 'video bytes');
    await page.tap('#btn-saveas');
    await page.waitForSelector('.nd-prompt');
    expect(await page.textContent('.nd-prompt .nd-title')).toBe('Save As: enter a new name (the whole project is copied)');
    expect(await page.inputValue('.nd-input')).toBe('Gamma copy');
    await page.tap('.nd-ok');
    await page.waitForFunction(() => document.getElementById('save-state')?.textContent === 'Gamma copy・Saved');
    expect(readFileSync(join(documents, 'Gamma copy', 'assets', 'clip_1.mp4'), 'utf8')).toBe('video bytes');
    expect(readProject(join(documents, 'Gamma copy')).meta.title).toBe('Gamma copy');
  });
});

describe('importing a package on a tablet', () => {
  it('unpacks a package from anywhere into the documents folder and opens it', async () => {
    const source = join(work, 'delta source');
    project(source, 'Delta inside');
    await packed(source, join(incoming, 'Delta.nuv'));
    const page = await openTablet();
    await page.waitForSelector('.hub-overlay .hub-row');
    answerNextDialog(join(incoming, 'Delta.nuv'));
    await page.tap('[data-hubimport]');
    await page.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Delta inside');
    expect(readProject(join(documents, 'Delta')).meta.title).toBe('Delta inside');
    expect(existsSync(join(incoming, 'Delta'))).toBe(false);
    await page.waitForSelector('.hub-overlay', { state: 'detached' });
  });

  it('says what failed and keeps the hub open when the file is not a package', async () => {
    writeFileSync(join(incoming, 'Broken.nuv'), 'not a zip archive');
    const page = await openTablet();
    await page.waitForSelector('.hub-overlay .hub-row');
    answerNextDialog(join(incoming, 'Broken.nuv'));
    const message = nextDialog(page);
    await page.tap('[data-hubimport]');
    const text = await message;
    // The host's own text is shown in the interface language.
    expect(text).toMatch(/^Import failed: Not a valid packed project: /);
    expect(text).toContain('\n(Fallback: save the .nuv into Files ▸ On My iPad ▸ NUV, then tap it on the Projects page to unpack)');
    await page.waitForSelector('.hub-overlay .hub-row');
    expect(existsSync(join(documents, 'Broken'))).toBe(false);
  });
});
