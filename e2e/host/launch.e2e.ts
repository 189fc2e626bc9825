// Starting NUV as the desktop does: with a project named on the command line,
// a second start handing its file to the window already open, the window's
// icon and class, and a plain message for an argument NUV cannot open.
import { execFileSync, spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { launchNuv, NUV } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-launch-'));
const home = join(work, 'home');
const env = {
  HOME: home,
  XDG_DATA_HOME: join(home, '.local/share'),
  XDG_CONFIG_HOME: join(home, '.config'),
  XDG_CACHE_HOME: join(home, '.cache'),
  // The web view's software renderer writes a shader cache that can outlive the
  // window by a moment; none is written, so the throwaway home can always go.
  MESA_SHADER_CACHE_DISABLE: 'true',
};
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function writeProject(dir: string, title: string): string {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'project.json'), JSON.stringify({ meta: { title }, cuts: [] }, null, 2));
  return join(dir, 'project.json');
}

async function until<T>(what: string, probe: () => T | undefined | null | false, timeoutMs = 30_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 }));

describe('arguments NUV cannot open', () => {
  writeProject(join(work, 'args', 'Trip'), 'Trip');
  writeFileSync(join(work, 'args', 'notes.txt'), 'x');
  mkdirSync(join(work, 'args', 'Empty'));

  it.each([
    ['a missing file', join(work, 'args', 'missing.nuv'), 'no such file or folder'],
    ['a text file', join(work, 'args', 'notes.txt'), 'NUV opens a packaged project (.nuv) or the project.json of a project folder'],
    ['a folder without a project', join(work, 'args', 'Empty'), 'holds no project.json'],
  ])('%s is explained, without the usage text and without opening a window', (_, argument, reason) => {
    const result = spawnSync(NUV, [argument], { encoding: 'utf8', env: { ...process.env, ...env }, timeout: 20_000 });
    expect(result.status).toBe(2);
    expect(result.stderr).toContain(`cannot open "${argument}"`);
    expect(result.stderr).toContain(reason);
    expect(result.stderr).not.toContain('usage:');
  });
});

describe('a project named on the command line', () => {
  it('opens in the window at start-up', async () => {
    const document = writeProject(join(work, 'cli', 'Beach Spot'), 'Beach Spot');
    const nuv = await launchNuv({ args: [document], env });
    try {
      await nuv.waitFor(`return document.getElementById('proj-name').textContent === 'Beach Spot'`);
      expect(await nuv.run<string>(`return document.getElementById('save-state').textContent`)).toContain('Beach Spot');
    } finally {
      await nuv.end();
    }
  });
});

describe('the web process', () => {
  /** The environments of the web processes started for this test's home. */
  function webProcessEnvironments(ownHome: string): Map<string, string>[] {
    const found: Map<string, string>[] = [];
    for (const pid of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
      try {
        if (!readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')) continue;
        const pairs = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').filter(Boolean);
        const vars = new Map(pairs.map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]));
        if (vars.get('HOME') === ownHome) found.push(vars);
      } catch {
        // the process ended while we looked
      }
    }
    return found;
  }

  // The C library (2.36 here) reads its tunables in place, cutting the text
  // at the first ':', so the process's environment shows only the first one;
  // the whole setting is composed (and tested) in `with_tunables`.
  it.each([
    ['nothing set', '', 'glibc.malloc.hugetlb=1'],
    ['a tunable of the user', 'glibc.malloc.check=0', 'glibc.malloc.check=0'],
  ])('starts on the C library allocator in huge pages, with %s before', async (name, given, first) => {
    const ownHome = join(work, `memory-${name.replace(/ /g, '-')}`);
    const nuv = await launchNuv({ env: { ...env, HOME: ownHome, GLIBC_TUNABLES: given } });
    try {
      const web = await until('the web process', () => webProcessEnvironments(ownHome)[0]);
      expect(web.get('Malloc')).toBe('1');
      expect(web.get('GLIBC_TUNABLES')?.split(':')[0]).toBe(first);
    } finally {
      await nuv.end();
    }
  });
});

describe('one NUV per user', () => {
  // A bus of this test's own, so a producer's running NUV never receives the test's files.
  let bus: ChildProcess | undefined;
  let first: ChildProcess | undefined;

  afterAll(async () => {
    // A quit from the desktop lets the page save first: wait for the window to go
    // before its folder is removed, and end it outright if it hangs.
    if (first && first.exitCode === null && first.signalCode === null) {
      const gone = new Promise((resolve) => first!.once('exit', resolve));
      first.kill('SIGTERM');
      await Promise.race([gone, sleep(10_000)]);
      if (first.exitCode === null && first.signalCode === null) first.kill('SIGKILL');
    }
    bus?.kill('SIGTERM');
  });

  async function privateBus(): Promise<string> {
    bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    bus.stdout!.on('data', (chunk) => (text += String(chunk)));
    return until('the session bus', () => text.includes('\n') && text.trim(), 10_000);
  }

  it('a second start opens its package in the running window, which shows the NUV icon', async () => {
    const address = await privateBus();
    const runEnv = { ...process.env, ...env, DBUS_SESSION_BUS_ADDRESS: address };
    const hasOwner = () =>
      execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
        '--method', 'org.freedesktop.DBus.NameHasOwner', 'studio.nuv.desktop'], { env: runEnv, encoding: 'utf8' }).includes('true');

    first = spawn(NUV, [], { env: runEnv, stdio: 'ignore' });
    await until('the first NUV to own its name', hasOwner);
    const visibleWindows = () =>
      spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^NUV$'], { encoding: 'utf8' }).stdout.trim().split('\n').filter(Boolean);
    // Exactly one: a window of an earlier test may take a moment to go.
    const [window] = await until('the one NUV window', () => {
      const windows = visibleWindows();
      return windows.length === 1 && windows;
    });

    const source = join(work, 'single', 'source');
    writeProject(source, 'Handed Over');
    const packages = join(work, 'single', 'inbox');
    mkdirSync(packages, { recursive: true });
    const nuvPackage = join(packages, 'Handed Over.nuv');
    execFileSync(NUV, ['invoke', 'pack_project', JSON.stringify({ dir: source, dst: nuvPackage })]);

    const second = spawnSync(NUV, [nuvPackage], { env: runEnv, encoding: 'utf8', timeout: 30_000 });
    expect(second.status, second.stderr).toBe(0);
    // The running window unpacks it beside the package, as the hub's open does.
    await until('the package to be opened', () => existsSync(join(packages, 'Handed Over', 'project.json')), 60_000);
    expect(first.exitCode).toBeNull();
    expect(visibleWindows()).toEqual([window]);

    const properties = execFileSync('xprop', ['-id', window, 'WM_CLASS', '_NET_WM_ICON'], { encoding: 'utf8', maxBuffer: 64 << 20 });
    expect(properties).toContain('WM_CLASS(STRING) = "studio.nuv.desktop"');
    const sizes = [...properties.matchAll(/Icon \((\d+) x (\d+)\)/g)].map((m) => `${m[1]}x${m[2]}`);
    expect(sizes).toEqual(expect.arrayContaining(['16x16', '32x32', '48x48', '128x128']));
  });
});
