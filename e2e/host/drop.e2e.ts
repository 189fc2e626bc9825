import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchNuv, ROOT, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-drop-'));
let nuv: Session;
let source: ChildProcess | undefined;

const xdotool = (...args: string[]) => execFileSync('xdotool', args);
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function startDragSource(files: string[]): Promise<void> {
  source = spawn(resolve(ROOT, 'build/tests/nuv_drag_source'), ['1500', '100', ...files], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise<void>((done, fail) => {
    source!.stdout!.on('data', (chunk: Buffer) => chunk.toString().includes('ready') && done());
    source!.once('exit', () => fail(new Error('drag source exited')));
  });
  await sleep(300);
}

async function dragFromSourceTo(x: number, y: number): Promise<void> {
  xdotool('mousemove', '1600', '200');
  await sleep(100);
  xdotool('mousedown', '1');
  // A real hand moves in steps; GTK starts a drag only after the pointer travels.
  for (let i = 1; i <= 20; i++) {
    xdotool('mousemove', String(Math.round(1600 + ((x - 1600) * i) / 20)), String(Math.round(200 + ((y - 200) * i) / 20)));
    await sleep(40);
  }
  await sleep(300);
  xdotool('mouseup', '1');
}

beforeAll(async () => {
  nuv = await launchNuv();
});

afterAll(async () => {
  source?.kill();
  await nuv?.end();
});

it('hands a file dragged from the desktop to the page as a File, and does not navigate', async () => {
  const photo = join(work, '場景 1.png');
  const bytes = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');
  writeFileSync(photo, bytes);
  await nuv.run(`
    window.__dropped = null;
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', async (e) => {
      e.preventDefault();
      const files = Array.from(e.dataTransfer.files);
      window.__dropped = await Promise.all(files.map(async (f) => ({
        name: f.name, type: f.type, size: f.size, isFile: f instanceof File,
        head: Array.from(new Uint8Array(await f.arrayBuffer())).slice(0, 4),
      })));
    });
    return true;`);
  await startDragSource([photo]);
  await dragFromSourceTo(600, 400);
  const dropped = await nuv.waitFor<Array<Record<string, unknown>>>('return window.__dropped');
  expect(dropped).toEqual([{ name: '場景 1.png', type: 'image/png', size: bytes.length, isFile: true, head: [0x89, 0x50, 0x4e, 0x47] }]);
  expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
});
