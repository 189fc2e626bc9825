import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { DesktopDrag } from './desktop-drag';
import { launchNuv, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-drop-'));
let nuv: Session;
const desktop = new DesktopDrag();

beforeAll(async () => {
  nuv = await launchNuv();
});

afterAll(async () => {
  desktop.stop();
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
  await desktop.offer([photo]);
  await desktop.dropAt(600, 400);
  const dropped = await nuv.waitFor<Array<Record<string, unknown>>>('return window.__dropped');
  expect(dropped).toEqual([{ name: '場景 1.png', type: 'image/png', size: bytes.length, isFile: true, head: [0x89, 0x50, 0x4e, 0x47] }]);
  expect(await nuv.url()).toMatch(/^nuv:\/\/app\//);
});
