import { execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchNuv, NUV, PageRejection, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-e2e-'));
const answers = join(work, 'answers.jsonl');
let nuv: Session;

// Deterministic bytes, so the page can check every byte without a copy of the file.
const patternByte = (i: number) => (i * 31 + (i >>> 8)) & 255;

beforeAll(async () => {
  writeFileSync(answers, `${JSON.stringify(join(work, 'chosen.png'))}\nnull\n`);
  nuv = await launchNuv({ args: ['--dialog-answers', answers] });
});

afterAll(async () => {
  await nuv?.end();
});

describe('the bridge in the real window', () => {
  it('is present in the app page', async () => {
    expect(await nuv.run("return typeof window.__NUV_HOST__ === 'object'")).toBe(true);
    expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
  });

  it('saves and loads a project through the commands', async () => {
    const dir = join(work, 'Trip 旅行');
    const contents = JSON.stringify({ meta: { title: '海邊 "Trip"' } }, null, 2);
    const loaded = await nuv.run<string>(
      `const [dir, contents] = args;
       if (await __NUV_HOST__.invoke('save_project', { dir, contents }) !== null) throw 'save answered a value';
       return __NUV_HOST__.invoke('load_project', { dir });`,
      dir,
      contents,
    );
    expect(loaded).toBe(contents);
    expect(readFileSync(join(dir, 'project.json'), 'utf8')).toBe(contents);
  });

  it('hands 100 MB of file bytes to the page as an ArrayBuffer, unchanged', async () => {
    const size = 100 * 1024 * 1024;
    const bytes = Buffer.alloc(size);
    for (let i = 0; i < size; i++) bytes[i] = patternByte(i);
    const path = join(work, 'big.bin');
    writeFileSync(path, bytes);
    const report = await nuv.run<{ isBuffer: boolean; length: number; firstBad: number }>(
      `const buffer = await __NUV_HOST__.invoke('read_file', { path: args[0] });
       const view = new Uint8Array(buffer);
       let firstBad = -1;
       for (let i = 0; i < view.length; i++) {
         if (view[i] !== ((i * 31 + (i >>> 8)) & 255)) { firstBad = i; break; }
       }
       return { isBuffer: buffer instanceof ArrayBuffer, length: buffer.byteLength, firstBad };`,
      path,
    );
    expect(report).toEqual({ isBuffer: true, length: size, firstBad: -1 });
  });

  it('hands a large byte answer over as shared memory and a small one through the scheme, and keeps the way hidden', async () => {
    const big = join(work, 'two-mb.bin');
    writeFileSync(big, Buffer.alloc(2 * 1024 * 1024, 7));
    const small = join(work, 'small.bin');
    writeFileSync(small, Buffer.alloc(1000, 7));
    const report = await nuv.run<{ ways: (string | null)[]; lengths: number[]; hidden: boolean }>(
      `const ways = [];
       const original = window.fetch;
       window.fetch = async function () {
         const response = await original.apply(this, arguments);
         ways.push(response.headers.get('X-Nuv-Memory') === null ? 'scheme' : 'memory');
         return response;
       };
       try {
         const lengths = [];
         for (const path of args) lengths.push((await __NUV_HOST__.invoke('read_file', { path })).byteLength);
         return { ways, lengths, hidden: !('__nuvTakeMemoryAnswer' in window) };
       } finally {
         window.fetch = original;
       }`,
      big,
      small,
    );
    expect(report).toEqual({ ways: ['memory', 'scheme'], lengths: [2 * 1024 * 1024, 1000], hidden: true });
  });

  it('reads an empty file as an empty ArrayBuffer', async () => {
    const path = join(work, 'empty.bin');
    writeFileSync(path, '');
    const length = await nuv.run<number>(
      `const b = await __NUV_HOST__.invoke('read_file', { path: args[0] }); return b instanceof ArrayBuffer ? b.byteLength : -1;`,
      path,
    );
    expect(length).toBe(0);
  });

  it.each([
    ['a command error is the error text itself', `return __NUV_HOST__.invoke('read_file', { path: '/no/such/file' })`, /^讀取 \/no\/such\/file 失敗：/],
    ['an unknown command rejects', `return __NUV_HOST__.invoke('format_disk', {})`, /format_disk/],
    ['a mistyped argument is refused before the command runs', `return __NUV_HOST__.invoke('save_file', { path: 1, b64: '' })`, /`path`/],
    ['an unknown shell call rejects', `return __NUV_HOST__.shell('format_disk', {})`, /format_disk/],
    ['a command is not reachable as a shell call', `return __NUV_HOST__.shell('read_file', { path: '/etc/hostname' })`, /read_file/],
    ['a shell call decodes its arguments like a command', `return __NUV_HOST__.shell('open_url', { url: 5 })`, /`url`.*open_url/],
  ])('%s', async (_name, body, pattern) => {
    const rejection = await nuv.run(body).then(
      () => null,
      (error: unknown) => error,
    );
    expect(rejection).toBeInstanceOf(PageRejection);
    expect((rejection as PageRejection).kind).toBe('string');
    expect((rejection as PageRejection).value).toMatch(pattern);
  });

  it('answers native dialogs through the launch seam and logs what was asked', async () => {
    const chosen = await nuv.run(
      `return __NUV_HOST__.shell('dialog_open', { options: { title: 'Pick', filters: [{ name: 'Images', extensions: ['png', 'jpg'] }], defaultPath: 'a.png' } })`,
    );
    expect(chosen).toBe(join(work, 'chosen.png'));
    const cancelled = await nuv.run(`return __NUV_HOST__.shell('dialog_save', { options: { title: 'Save' } })`);
    expect(cancelled).toBeNull();
    const log = readFileSync(`${answers}.log`, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    expect(log.slice(0, 2)).toEqual([
      { kind: 'open', title: 'Pick', filters: [{ name: 'Images', extensions: ['png', 'jpg'] }], defaultPath: 'a.png', directory: false },
      { kind: 'save', title: 'Save', filters: [], defaultPath: null, directory: false },
    ]);
  });

  it('resolves the standard directories to absolute paths', async () => {
    const dirs = await nuv.run<string[]>(
      `return Promise.all([14, 16, 6].map((directory) => __NUV_HOST__.shell('resolve_dir', { directory })))`,
    );
    expect(dirs).toHaveLength(3);
    for (const dir of dirs) expect(dir.startsWith('/')).toBe(true);
  });
});

describe('what the page cannot do', () => {
  it('cannot navigate the view away from the app', async () => {
    await nuv.run(`location.href = 'https://example.invalid/'; return true;`);
    await new Promise((r) => setTimeout(r, 500));
    await nuv.run(`location.href = 'file:///etc/passwd'; return true;`);
    await new Promise((r) => setTimeout(r, 500));
    expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
    expect(await nuv.run("return typeof window.__NUV_HOST__")).toBe('object');
  });

  it('reaches the bridge only with the secret of its own top frame', async () => {
    const status = await nuv.run<number>(
      `const r = await fetch('/__bridge/cmd/read_file', { method: 'POST', body: JSON.stringify({ path: '/etc/hostname' }) });
       return r.status;`,
    );
    expect(status).toBe(403);
    const inFrame = await nuv.run<string>(
      `const frame = document.createElement('iframe');
       frame.sandbox = 'allow-scripts';
       frame.srcdoc = '<script>parent.postMessage(typeof window.__NUV_HOST__ + "/" + (function(){ try { return typeof parent.__NUV_HOST__; } catch (e) { return "blocked"; } })(), "*")<\\/script>';
       const answer = new Promise((resolve) => addEventListener('message', (e) => resolve(e.data), { once: true }));
       document.body.append(frame);
       const value = await answer;
       frame.remove();
       return value;`,
    );
    expect(inFrame).toBe('undefined/blocked');
  });

  it('sends a clicked web link to the system browser instead', async () => {
    await nuv.run(
      `const a = document.createElement('a'); a.id = 'ext'; a.href = 'https://example.invalid/page'; a.textContent = 'link';
       document.body.append(a); return true;`,
    );
    await nuv.click('#ext');
    await new Promise((r) => setTimeout(r, 500));
    expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
    const log = existsSync(`${answers}.log`) ? readFileSync(`${answers}.log`, 'utf8') : '';
    expect(log).toContain('"target":"https://example.invalid/page"');
  });
});

describe('the window', () => {
  it('opens at 1280 × 860 and cannot be made smaller than 900 × 600', async () => {
    const initial = await nuv.windowRect();
    expect([initial.width, initial.height]).toEqual([1280, 860]);
    const rect = await nuv.setWindowRect({ width: 500, height: 400 });
    const after = await nuv.windowRect();
    expect(after.width).toBeGreaterThanOrEqual(900);
    expect(after.height).toBeGreaterThanOrEqual(600);
    expect(rect.width).toBeGreaterThanOrEqual(900);
  });
});

describe('a window without its web process module', () => {
  it('still hands large byte answers over whole, through the scheme', async () => {
    // The executable alone in a folder: no web-process/ beside it.
    const alone = join(mkdtempSync(join(tmpdir(), 'nuv-alone-')), 'nuv');
    copyFileSync(NUV, alone);
    chmodSync(alone, 0o755);
    const size = 3 * 1024 * 1024 + 5;
    const bytes = Buffer.alloc(size);
    for (let i = 0; i < size; i++) bytes[i] = patternByte(i);
    const path = join(work, 'alone.bin');
    writeFileSync(path, bytes);
    const other = await launchNuv({ binary: alone });
    try {
      const report = await other.run<{ way: string; length: number; firstBad: number }>(
        `let way = '';
         const original = window.fetch;
         window.fetch = async function () {
           const response = await original.apply(this, arguments);
           way = response.headers.get('X-Nuv-Memory') === null ? 'scheme' : 'memory';
           return response;
         };
         try {
           const view = new Uint8Array(await __NUV_HOST__.invoke('read_file', { path: args[0] }));
           let firstBad = -1;
           for (let i = 0; i < view.length; i++) {
             if (view[i] !== ((i * 31 + (i >>> 8)) & 255)) { firstBad = i; break; }
           }
           return { way, length: view.length, firstBad };
         } finally {
           window.fetch = original;
         }`,
        path,
      );
      expect(report).toEqual({ way: 'scheme', length: size, firstBad: -1 });
    } finally {
      await other.end();
    }
  });
});

describe('automation', () => {
  it('ends the app when the WebDriver session ends', async () => {
    const second = await launchNuv();
    const before = nuvProcesses();
    await second.end();
    const until = Date.now() + 10_000;
    while (Date.now() < until && nuvProcesses().length >= before.length) await new Promise((r) => setTimeout(r, 200));
    expect(nuvProcesses().length).toBe(before.length - 1);
  });
});

function nuvProcesses(): string[] {
  try {
    return execFileSync('pgrep', ['-f', `${NUV} --automation`], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
}
