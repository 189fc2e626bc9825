// A project of many frames in the real window: opening says it is busy, and
// the autosave writes exactly the document's text even when the producer
// keeps editing while the write is being made.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchNuv, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-large-'));
const home = join(work, 'home');
const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
const answers = join(work, 'answers.jsonl');
const dir = join(work, 'Large');
const file = join(dir, 'project.json');
const cuts = 60;
let nuv: Session;
let image = '';

const onDisk = () => readFileSync(file, 'utf8');
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

beforeAll(async () => {
  mkdirSync(dir, { recursive: true });
  const frame = join(work, 'frame.jpg');
  execFileSync('convert', ['-size', '1600x900', '-seed', '3', 'plasma:fractal', '-quality', '60', frame]);
  image = `data:image/jpeg;base64,${readFileSync(frame).toString('base64')}`;
  const project = {
    meta: { title: 'Large', client: '', version: 1, logo: null },
    films: [{ id: 'f1', name: 'Version A' }],
    // Line breaks, quotes and other scripts in the texts: the write escapes them piece by piece.
    cuts: Array.from({ length: cuts }, (_, i) => ({ id: `c${i + 1}`, groupId: `g${i + 1}`, filmId: 'f1', desc: `Shot ${i + 1}\n"wide" 咖啡 😀`, imageRef: image })),
  };
  writeFileSync(file, JSON.stringify(project, null, 2));
  writeFileSync(answers, JSON.stringify(file) + '\n');
  nuv = await launchNuv({ args: ['--dialog-answers', answers], env });
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`, 60000);
}, 120000);

afterAll(async () => {
  await nuv?.end();
  rmSync(work, { recursive: true, force: true });
});

describe('a project of many frames', () => {
  it('shows that it is loading while it opens', async () => {
    await nuv.click('#btn-hub');
    await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
    // The host answers every request at least half a second late while the
    // project opens, so opening takes longer than a moment however fast the
    // machine reads it.
    await nuv.run(
      `window.__busy = [];
       new MutationObserver(() => { const sign = document.querySelector('.nuv-busy'); if (sign) window.__busy.push(sign.textContent); })
         .observe(document.body, { childList: true });
       window.__fetch = window.fetch;
       window.fetch = async (...request) => {
         const answer = await window.__fetch(...request);
         if (String(request[0]).includes('/__bridge/')) await new Promise((resolve) => setTimeout(resolve, 500));
         return answer;
       };
       document.querySelector('.hub-overlay [data-hubopen]').click();
       return true;`,
    );
    await nuv.waitFor(`return document.getElementById('proj-name').textContent === 'Large'`, 60000);
    await nuv.run(`window.fetch = window.__fetch; return true;`);
    expect(await nuv.run(`return window.__busy`)).toContain('Loading…');
    // Its pictures, read apart from the rest of the text, are back in their places whole.
    expect(
      await nuv.run(`const cuts = __nuvDebug.store.get().cuts; return [cuts.length, cuts.every((cut) => cut.imageRef === args[0]), cuts[1].desc];`, image),
    ).toEqual([cuts, true, 'Shot 2\n"wide" 咖啡 😀']);
    // Gone once the project is open.
    await nuv.waitFor(`return document.querySelector('.nuv-busy') === null`);
  });

  it('writes exactly the document, with edits made during a write kept for the next one', async () => {
    await nuv.run(`__nuvDebug.store.editField('c1', 'desc', 'First edit'); return true;`);
    // The autosave starts 800 ms after the edit; a second edit lands while it writes.
    await sleep(850);
    await nuv.run(`__nuvDebug.store.editField('c${cuts}', 'desc', 'Edit during the write\\n"quoted"'); return true;`);
    await nuv.waitFor(`return document.getElementById('save-state').textContent === 'Large・Saved'`, 60000);
    const saved = onDisk();
    expect(saved).toBe(await nuv.run<string>(`return JSON.stringify(__nuvDebug.store.get(), null, 2)`));
    const document = JSON.parse(saved);
    expect(document.cuts).toHaveLength(cuts);
    expect([document.cuts[0].desc, document.cuts[cuts - 1].desc]).toEqual(['First edit', 'Edit during the write\n"quoted"']);
    expect(document.cuts[1].desc).toBe('Shot 2\n"wide" 咖啡 😀');
  });
});
