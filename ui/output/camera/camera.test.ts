import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { cutOrder, makeProject } from '../../core/test-fixtures';
import {
  autoPair,
  clearPairs,
  corruptDirectory,
  crc32,
  fieldExtras,
  lightPackageDocument,
  lightPackageFileName,
  lightPackageJson,
  newMatchState,
  nextUnpairedCut,
  notAPackage,
  pairWith,
  readZipEntries,
  scoutMatches,
  sortPackage,
  undoPair,
  unpair,
  writeStoredZip,
} from './index';

const scratch = mkdtempSync(join(tmpdir(), 'nuv-camera-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

const text = (bytes: Uint8Array | undefined) => new TextDecoder().decode(bytes);

describe('light package archive', () => {
  const data = new TextEncoder().encode('{\n  "title": "Café 咖啡"\n}');
  const zip = writeStoredZip('project.json', data);
  const view = new DataView(zip.buffer);
  const n = 12;
  const s = data.length;

  it('computes ZIP’s CRC-32', () => {
    expect(crc32(new TextEncoder().encode('123456789'))).toBe(0xcbf43926);
    expect(crc32(new Uint8Array())).toBe(0);
  });

  it('lays the one stored entry out byte for byte', () => {
    expect(zip.length).toBe(30 + n + s + 46 + n + 22);
    const central = 30 + n + s;
    const end = central + 46 + n;
    const fields: [number, 2 | 4, number][] = [
      [0, 4, 0x04034b50], [4, 2, 20], [6, 2, 0x0800], [8, 2, 0], [14, 4, crc32(data)], [18, 4, s], [22, 4, s], [26, 2, n], [28, 2, 0],
      [central, 4, 0x02014b50], [central + 4, 2, 20], [central + 6, 2, 20], [central + 8, 2, 0x0800], [central + 16, 4, crc32(data)],
      [central + 20, 4, s], [central + 24, 4, s], [central + 28, 2, n], [central + 42, 4, 0],
      [end, 4, 0x06054b50], [end + 8, 2, 1], [end + 10, 2, 1], [end + 12, 4, 46 + n], [end + 16, 4, central], [end + 20, 2, 0],
    ];
    for (const [offset, size, value] of fields) {
      expect([offset, size === 4 ? view.getUint32(offset, true) : view.getUint16(offset, true)]).toEqual([offset, value]);
    }
    expect(text(zip.subarray(30, 30 + n))).toBe('project.json');
    expect(text(zip.subarray(central + 46, central + 46 + n))).toBe('project.json');
  });

  it('is an ordinary ZIP file to unzip and Python', () => {
    const file = join(scratch, 'light.nuv');
    writeFileSync(file, zip);
    expect(execFileSync('unzip', ['-t', file]).toString()).toContain('No errors detected');
    const read = execFileSync('python3', ['-c', 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; sys.stdout.buffer.write(z.read("project.json"))', file]);
    expect(new Uint8Array(read)).toEqual(data);
  });

  it('reads back what it wrote', async () => {
    const entries = await readZipEntries(zip);
    expect([...entries.keys()]).toEqual(['project.json']);
    expect(entries.get('project.json')).toEqual(data);
  });
});

describe('reading camera packages', () => {
  it('reads stored and deflated entries and skips folders', async () => {
    const dir = join(scratch, 'pack');
    execFileSync('mkdir', ['-p', join(dir, 'photos')]);
    writeFileSync(join(dir, 'project.json'), JSON.stringify({ cuts: [{ id: 'c1', desc: 'x'.repeat(500) }] }));
    writeFileSync(join(dir, 'photos', 'a.txt'), 'stored');
    const file = join(scratch, 'camera.nuv');
    execFileSync('zip', ['-q', '-r', file, 'project.json', 'photos'], { cwd: dir });
    execFileSync('zip', ['-q', '-0', file, 'photos/a.txt'], { cwd: dir });
    const entries = await readZipEntries(new Uint8Array(readFileSync(file)));
    expect([...entries.keys()].sort()).toEqual(['photos/a.txt', 'project.json']);
    expect(JSON.parse(text(entries.get('project.json'))).cuts[0].desc).toHaveLength(500);
    expect(text(entries.get('photos/a.txt'))).toBe('stored');
  });

  it.each([
    ['no end record', new Uint8Array(100), notAPackage],
    ['too short for an end record', new Uint8Array(10), notAPackage],
    ['a directory entry without its signature', (() => {
      const zip = writeStoredZip('project.json', new Uint8Array([1, 2, 3]));
      zip[30 + 12 + 3] = 0; // the central header's first byte
      return zip;
    })(), corruptDirectory],
    ['a directory offset past the end', (() => {
      const zip = writeStoredZip('project.json', new Uint8Array([1, 2, 3]));
      new DataView(zip.buffer).setUint32(zip.length - 6, 0xffffff, true);
      return zip;
    })(), corruptDirectory],
  ])('refuses %s', async (_, bytes, message) => {
    await expect(readZipEntries(bytes)).rejects.toBe(message);
  });

  it('ends every damaged archive with an error or a result, never a hang', async () => {
    const base = writeStoredZip('project.json', new TextEncoder().encode(JSON.stringify({ cuts: [{ id: 'c1' }] })));
    let seed = 7;
    const random = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff);
    for (let trial = 0; trial < 400; trial++) {
      const bytes = trial % 5 === 0 ? new Uint8Array(Math.floor(random() * 200)).map(() => random() * 256) : base.slice();
      if (trial % 5 !== 0) for (let k = 0; k < 1 + trial % 4; k++) bytes[Math.floor(random() * bytes.length)] = Math.floor(random() * 256);
      const outcome = await readZipEntries(bytes).then(
        (entries) => entries instanceof Map,
        (error: unknown) => typeof error === 'string' ? [notAPackage, corruptDirectory].includes(error) : error instanceof Error,
      );
      expect(outcome).toBe(true);
    }
  });
});

describe('the reduced document', () => {
  const project = makeProject()
    .withCuts(12, 'f1', { vo: 'line', prompt: 'p', props: 'q', note: 'r', sec: 3 })
    .hidden(4, 9)
    .cutWith(1, { scoutRef: 'data:image/jpeg;base64,AA', scoutMeta: { focal: 35 } })
    .with({ meta: { title: 'A/B: "x"', client: 'Client', version: 3 } })
    .build();
  const doc = lightPackageDocument(project);

  it('keeps the visible cuts, reduced, with the keys in the order the phone reads', () => {
    expect(doc.cuts.map((cut) => cut.id)).toEqual(['c1', 'c2', 'c3', 'c5', 'c6', 'c7', 'c8', 'c10', 'c11', 'c12']);
    expect(Object.keys(doc)).toEqual(['meta', 'films', 'cuts', 'days', 'milestones', 'refPages', 'mode']);
    expect(Object.keys(doc.cuts[0]!)).toEqual(['id', 'groupId', 'filmId', 'shot', 'desc', 'vo', 'sup', 'imageRef', 'prompt', 'props', 'note', 'scoutRef', 'scoutMeta']);
    expect(Object.keys(doc.cuts[1]!)).toEqual(['id', 'groupId', 'filmId', 'shot', 'desc', 'vo', 'sup', 'imageRef', 'prompt', 'props', 'note']);
    expect(doc.cuts[1]).toMatchObject({ vo: 'line', prompt: '', props: '', note: '' });
    expect(doc.meta).toEqual({ title: 'A/B: "x"', client: 'Client', version: 3 });
  });

  it.each([
    ['16:9', undefined],
    ['9:16', '9:16'],
  ])('writes the aspect %s as %s', (aspect, written) => {
    const shaped = makeProject().withCuts(1).with({ aspect }).build();
    expect(lightPackageDocument(shaped).aspect).toBe(written);
    expect(text(lightPackageJson(shaped)).includes('"aspect"')).toBe(written !== undefined);
  });

  it('serialises with two-space indentation', () => {
    expect(text(lightPackageJson(project)).startsWith('{\n  "meta": {\n    "title"')).toBe(true);
  });

  it.each([
    ['A/B: "x"', 'A-B- -x-_分鏡.nuv'],
    ['', '分鏡_分鏡.nuv'],
    ['Trip <1>|2*?', 'Trip -1--2--_分鏡.nuv'],
  ])('names the file for the title %j', (title, name) => {
    expect(lightPackageFileName(title)).toBe(name);
  });
});

describe('sorting a camera package', () => {
  const project = makeProject().withFilms(2).withCuts(3, 'f1').withCuts(1, 'f2').build(); // c1..c3 in f1, c4 in f2
  const photo = (id: string, filmId = 'f1', extra: object = {}) => ({ id, filmId, scoutRef: `data:${id}`, ...extra });

  it('writes only scout photos when every cut is the project’s', () => {
    const sorting = sortPackage(project, { cuts: [photo('c1'), photo('c2', 'f1', { scoutMeta: { focal: 24 } }), { id: 'c3', filmId: 'f1' }] });
    expect(sorting.matched.map((cut) => cut.id)).toEqual(['c1', 'c2']);
    expect([sorting.fieldCuts, sorting.strayCuts]).toEqual([[], []]);
    expect(scoutMatches(sorting.matched)).toEqual([{ id: 'c1', scoutRef: 'data:c1' }, { id: 'c2', scoutRef: 'data:c2', scoutMeta: { focal: 24 } }]);
  });

  it('inserts a cut shot on location right after its package neighbour', () => {
    const sorting = sortPackage(project, { cuts: [photo('c1'), photo('new1'), photo('c2'), { id: 'z1', filmId: 'fX' }, { filmId: 'f1' }] });
    expect(sorting.cuts).toHaveLength(4); // the cut without an id is not looked at
    expect(sorting.fieldCuts.map((cut) => cut.id)).toEqual(['new1']);
    expect(sorting.strayCuts.map((cut) => cut.id)).toEqual(['z1']);
    const extras = fieldExtras(project, sorting);
    expect(extras.map(({ prevPkgId, headAnchorId }) => ({ prevPkgId, headAnchorId }))).toEqual([{ prevPkgId: 'c1', headAnchorId: 'c1' }]);

    const store = makeProject().withFilms(2).withCuts(3, 'f1').withCuts(1, 'f2').store();
    store.importScout(scoutMatches(sorting.matched), extras);
    expect(cutOrder(store.get())).toEqual(['c1', 'new1', 'c2', 'c3', 'c4']);
    expect(store.get().cuts[1]).toMatchObject({ id: 'new1', hidden: true });
  });

  it('reads a package without a cut list as having no shots', () => {
    expect(sortPackage(project, { cuts: 'nope' }).cuts).toEqual([]);
    expect(sortPackage(project, null).cuts).toEqual([]);
  });
});

describe('match board pairing', () => {
  const cuts = ['c1', 'c2', 'c3'];

  it('auto-pairs in order as far as both go', () => {
    const state = newMatchState(5, cuts);
    autoPair(state);
    expect(state.pairs).toEqual([{ photo: 0, cutId: 'c1' }, { photo: 1, cutId: 'c2' }, { photo: 2, cutId: 'c3' }]);
    expect(state.selected).toBe(3);
    expect(nextUnpairedCut(state)).toBeNull();
  });

  it('pairs, moves to the next unpaired photo, returns and undoes', () => {
    const state = newMatchState(3, cuts);
    state.selected = 2;
    pairWith(state, 'c2');
    expect(state.pairs).toEqual([{ photo: 2, cutId: 'c2' }]);
    expect(state.selected).toBe(0); // wraps round to the first unpaired
    pairWith(state, 'c1');
    expect(state.selected).toBe(1);
    unpair(state, 'c2');
    expect([state.pairs, state.history, state.selected]).toEqual([[{ photo: 0, cutId: 'c1' }], [{ photo: 0, cutId: 'c1' }], 2]);
    undoPair(state);
    expect([state.pairs, state.selected]).toEqual([[], 0]);
    expect(nextUnpairedCut(state)).toBe('c1');
  });

  it('without a usable selection a cell click only selects the first unpaired photo', () => {
    const state = newMatchState(2, cuts);
    autoPair(state); // both photos paired, nothing selected
    expect(state.selected).toBe(-1);
    unpair(state, 'c1');
    state.selected = 1; // already paired
    pairWith(state, 'c3');
    expect(state.pairs).toHaveLength(1);
    expect(state.selected).toBe(0);
    clearPairs(state);
    expect([state.pairs, state.history, state.selected]).toEqual([[], [], 0]);
  });
});
