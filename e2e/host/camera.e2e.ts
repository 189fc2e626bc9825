// A scout pack from the phone, brought home in the real window: photos land
// in the scout slots of the cuts they were shot for, a cut shot on location
// slips in hidden, and a pack that matches nothing is paired on the match board.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchNuv, ROOT, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-camera-'));
const home = join(work, 'home');
const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
const answers = join(work, 'answers.jsonl');
const project = join(work, 'Scout');
let nuv: Session;

// A 4×3 grey JPEG: small, and a real picture the web view decodes.
const photo = (shade: string) => {
  const file = join(work, `${shade}.jpg`);
  execFileSync('convert', ['-size', '40x30', `xc:${shade}`, file]);
  return `data:image/jpeg;base64,${readFileSync(file).toString('base64')}`;
};

function writePack(name: string, doc: object, method: '-0' | '-6' = '-6'): string {
  const dir = join(work, `${name}-src`);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'project.json'), JSON.stringify(doc));
  const file = join(work, `${name}.nuv`);
  execFileSync('zip', ['-q', method, file, 'project.json'], { cwd: dir });
  return file;
}

const answerNextDialog = (path: string | null) => writeFileSync(answers, JSON.stringify(path) + '\n', { flag: 'a' });
const onDisk = () => JSON.parse(readFileSync(join(project, 'project.json'), 'utf8'));
const store = (s: Session) => s.run<{ cuts: { id: string; hidden?: boolean; scoutRef?: string; imageRef?: string | null }[] }>(`return JSON.parse(JSON.stringify(window.__nuvDebug.store.get()))`);

beforeAll(async () => {
  mkdirSync(project, { recursive: true });
  writeFileSync(
    join(project, 'project.json'),
    JSON.stringify({
      meta: { title: 'Scout', client: '', version: 1, logo: null },
      films: [{ id: 'f1', name: 'A路' }],
      cuts: ['c1', 'c2', 'c3'].map((id) => ({ id, groupId: `g-${id}`, filmId: 'f1', desc: `shot ${id}` })),
    }),
  );
  writeFileSync(answers, '');
  nuv = await launchNuv({ args: ['--dialog-answers', answers], env });
  // The debug hooks let the test read the store the page holds.
  await nuv.run(`location.search = '?lang=en&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`, 60000);
  answerNextDialog(join(project, 'project.json'));
  await nuv.click('#btn-hub');
  await nuv.waitFor(`return document.querySelector('.hub-overlay [data-hubopen]')`);
  await nuv.click('.hub-overlay [data-hubopen]');
  await nuv.waitFor(`return document.getElementById('proj-name').textContent === 'Scout'`);
  await nuv.click('.chap[data-chapter="storyboard"]');
  await nuv.waitFor(`return document.querySelector('[data-importscout]')`);
}, 60000);

afterAll(async () => {
  await nuv?.end();
  rmSync(work, { recursive: true, force: true });
});

describe('camera import in the real window', () => {
  it('puts matched photos in the scout slots and a location cut hidden after its neighbour', async () => {
    const pack = writePack('matched', {
      films: [{ id: 'f1' }],
      cuts: [
        { id: 'c1', filmId: 'f1', scoutRef: photo('gray30'), scoutMeta: { focal: 35 } },
        { id: 'loc1', groupId: 'g-c1', filmId: 'f1', desc: 'on location', scoutRef: photo('gray60') },
        { id: 'c3', filmId: 'f1', scoutRef: photo('gray80') },
      ],
    });
    answerNextDialog(pack);
    await nuv.click('[data-importscout]');
    expect(await nuv.answerAlert(true)).toContain('Scout pack: 3 scout photos, 2 matched to this project');
    expect(await nuv.answerAlert(true)).toContain('The pack has 1 shots this project doesn’t');
    expect(await nuv.answerAlert(true)).toBe('Done: 2 scout photos matched, 1 new shots inserted.');

    const cuts = (await store(nuv)).cuts;
    expect(cuts.map((cut) => cut.id)).toEqual(['c1', 'loc1', 'c2', 'c3']);
    expect(cuts[1]).toMatchObject({ hidden: true });
    expect(cuts.map((cut) => !!cut.scoutRef)).toEqual([true, true, false, true]);
    expect(cuts.every((cut) => !cut.imageRef)).toBe(true); // frames untouched
    // The new cut's group collided with the project's and got a fresh one.
    expect(await nuv.run(`return window.__nuvDebug.store.get().cuts[1].groupId !== 'g-c1'`)).toBe(true);
    // Autosave writes what the import did.
    await new Promise((r) => setTimeout(r, 2000));
    expect(onDisk().cuts.map((cut: { id: string }) => cut.id)).toEqual(['c1', 'loc1', 'c2', 'c3']);
  });

  it('pairs an unmatched pack by hand on the match board', async () => {
    const pack = writePack('field', { cuts: ['p1', 'p2'].map((id, i) => ({ id, filmId: 'zz', scoutRef: photo(i ? 'gray20' : 'gray90') })) }, '-0');
    answerNextDialog(pack);
    await nuv.click('[data-importscout]');
    await nuv.waitFor(`return document.querySelector('.cam-choices [data-choice="board"]')`);
    expect(await nuv.run(`return document.querySelector('.cam-choices .nd-sub').textContent`)).toContain('2 shots, 2 photos taken');
    await nuv.click('.cam-choices [data-choice="board"]');
    await nuv.waitFor(`return document.querySelectorAll('.mb-photo').length === 2`);
    await nuv.click('[data-mb="auto"]');
    expect(await nuv.run(`return document.querySelector('[data-mb="import"]').textContent`)).toBe('Import 2 pairs');
    await nuv.click('[data-cell="c2"]'); // return photo #2
    await nuv.click('[data-mb="import"]');
    // c1 holds the photo of the first import.
    expect(await nuv.answerAlert(true)).toBe('1 slots already have scout photos and will be replaced. Continue?');
    expect(await nuv.answerAlert(true)).toBe('Imported 1 pairs; 1 unpaired photos skipped.');
    expect(await nuv.run(`return document.querySelector('.mb-overlay') === null`)).toBe(true);
  });

  it('goes to the phone as a light package and comes back with its photos', async () => {
    // Out: the export dialog's "Export shots for ZODI", through the save dialog.
    const out = join(work, 'to-phone.nuv');
    answerNextDialog(out);
    await nuv.click('#btn-print');
    await nuv.waitFor(`return document.querySelector('.ex-overlay [data-ex="zodi"]')`);
    await nuv.click('.ex-overlay [data-ex="zodi"]');
    expect(await nuv.answerAlert(true)).toMatch(/^Shot pack exported \(3 shots, 0\.\d MB\)/);
    await nuv.run(`document.querySelector('.ex-overlay [data-ex="close"]').click(); return true;`);

    // An ordinary archive to other tools and to the host's own unpacking.
    expect(execFileSync('unzip', ['-t', out]).toString()).toContain('No errors detected');
    const unpacked = join(work, 'unpacked');
    mkdirSync(unpacked);
    execFileSync(join(ROOT, 'build/nuv'), ['invoke', 'unpack_project', JSON.stringify({ src: out, dstDir: unpacked })]);
    const sent = JSON.parse(readFileSync(join(unpacked, 'project.json'), 'utf8'));
    expect(sent.cuts.map((cut: { id: string }) => cut.id)).toEqual(['c1', 'c2', 'c3']); // the hidden location cut stays home
    // Scout photos already taken travel with their shots.
    expect(sent.cuts[0].scoutRef).toMatch(/^data:image\/jpeg;base64,/);

    // On location the phone puts a scout photo on two of the shots and packs it again.
    const phoneDir = join(work, 'phone');
    mkdirSync(phoneDir);
    const shot = photo('gray60');
    sent.cuts[1].scoutRef = shot;
    sent.cuts[2].scoutRef = shot;
    writeFileSync(join(phoneDir, 'project.json'), JSON.stringify(sent));
    const back = join(work, 'from-phone.nuv');
    execFileSync('zip', ['-q', '-6', back, 'project.json'], { cwd: phoneDir });

    // Home again: the photos land on the shots they were taken for.
    const before = await store(nuv);
    answerNextDialog(back);
    await nuv.click('[data-importscout]');
    expect(await nuv.answerAlert(true)).toContain('Scout pack: 3 scout photos, 3 matched to this project');
    const cuts = (await store(nuv)).cuts;
    expect(cuts.map((cut) => cut.id)).toEqual(before.cuts.map((cut) => cut.id));
    expect(cuts.find((cut) => cut.id === 'c2')!.scoutRef).toBe(shot);
    expect(cuts.find((cut) => cut.id === 'c3')!.scoutRef).toBe(shot);
    expect(cuts.find((cut) => cut.id === 'c1')!.scoutRef).toBe(before.cuts.find((cut) => cut.id === 'c1')!.scoutRef);
  });

  it('says what is wrong with a file that is not a package, and changes nothing', async () => {
    const before = await store(nuv);
    const bogus = join(work, 'bogus.nuv');
    writeFileSync(bogus, 'not a zip at all');
    answerNextDialog(bogus);
    await nuv.click('[data-importscout]');
    expect(await nuv.answerAlert(true)).toBe('Scout import failed: Not a valid .nuv file');
    expect(await store(nuv)).toEqual(before);
  });
});
