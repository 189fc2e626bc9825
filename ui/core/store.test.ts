import fc from 'fast-check';
import { afterEach, describe, expect, it } from 'vitest';
import { memoryStorage, quietEnvironment, setEnvironment } from './env';
import { initLanguage, type Lang } from './i18n';
import type { Project } from './model';
import { cutLabels } from './numbering';
import { parseSeconds, ProjectStore, splitPassengers } from './store';
import { cutOrder, makeProject } from './test-fixtures';

afterEach(() => {
  setEnvironment(quietEnvironment());
  initLanguage({ lang: 'zh' });
});

/** Counts what the store told its listeners. */
function watch(store: ProjectStore) {
  const calls: string[] = [];
  store.subscribe(() => calls.push('render'));
  store.onMutate(() => calls.push('change'));
  return {
    calls,
    reset: () => void (calls.length = 0),
    steps: () => store.undoStack.length,
  };
}

const labels = (store: ProjectStore) => {
  const p = store.get();
  const map = cutLabels(p.cuts, p.films);
  return p.cuts.map((c) => map.get(c.id)!.label);
};

describe('ProjectStore: construction and display flags', () => {
  it('starts on the first day and film with a quiet environment', () => {
    const store = makeProject().withCuts(2).withDay().withDay().store();
    expect([store.currentDayId, store.currentFilmId, store.currentChapter]).toEqual(['d1', 'f1', 'storyboard']);
    expect([store.selectedId, store.selectedIds, store.touchSelect, store.portraitDense, store.scoutMode]).toEqual([null, [], false, true, false]);
    expect(makeProject().store().currentDayId).toBe('');
  });

  it.each<{ lang: Lang; stored: Record<string, string>; expected: [boolean, boolean, boolean] }>([
    { lang: 'zh', stored: {}, expected: [false, false, false] },
    { lang: 'en', stored: {}, expected: [false, false, false] },
    { lang: 'ja', stored: {}, expected: [true, true, false] },
    { lang: 'ja', stored: { nuvShowShot: '0', nuvShowSec: 'yes', nuvShowVo: '1' }, expected: [false, false, true] },
    { lang: 'zh', stored: { nuvShowShot: '1', nuvShowSec: '1' }, expected: [true, true, false] },
  ])('in $lang with $stored shows shot, sec, VO = $expected', ({ lang, stored, expected }) => {
    setEnvironment(quietEnvironment({ storage: memoryStorage(stored) }));
    initLanguage({ lang });
    const store = makeProject().store();
    expect([store.showShot, store.showSec, store.showVoScript]).toEqual(expected);
  });

  it('remembers display switches as "1" and "0"', () => {
    const storage = memoryStorage();
    setEnvironment(quietEnvironment({ storage }));
    const store = makeProject().store();
    const w = watch(store);
    store.setShowShot(true);
    store.setShowSec(false);
    store.setShowVoScript(true);
    expect([storage.getItem('nuvShowShot'), storage.getItem('nuvShowSec'), storage.getItem('nuvShowVo')]).toEqual(['1', '0', '1']);
    expect(w.calls).toEqual(['render', 'render', 'render']);
    expect(w.steps()).toBe(0);
  });

  it('falls back to the defaults when storage refuses access', () => {
    const refusing = { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('denied'); }, removeItem: () => undefined };
    setEnvironment(quietEnvironment({ storage: refusing }));
    const store = makeProject().store();
    expect(store.showShot).toBe(false);
    expect(() => store.setShowShot(true)).not.toThrow();
    expect(store.showShot).toBe(true);
  });
});

describe('ProjectStore: kinds of operation', () => {
  type Case = { name: string; run: (s: ProjectStore) => void; calls: string[]; steps: number };
  const cases: Case[] = [
    { name: 'a commit renders, then saves', run: (s) => s.setImage('c1', 'data:image/png;base64,AA'), calls: ['render', 'change'], steps: 1 },
    { name: 'a text edit saves without rendering', run: (s) => s.editField('c1', 'desc', 'new'), calls: ['change'], steps: 1 },
    { name: 'a direct edit renders, then saves', run: (s) => s.editMeta('title', 'New'), calls: ['render', 'change'], steps: 1 },
    { name: 'a view change only renders', run: (s) => s.select('c1'), calls: ['render'], steps: 0 },
    { name: 'a silent toggle does nothing visible', run: (s) => s.toggleSelect('c1', true), calls: [], steps: 0 },
    { name: 'an unchanged text records nothing', run: (s) => s.editField('c1', 'desc', 'f1 cut 1'), calls: [], steps: 0 },
    { name: 'a text edit of a missing cut records nothing', run: (s) => s.editField('zz', 'desc', 'x'), calls: [], steps: 0 },
    { name: 'an unchanged picture records nothing', run: (s) => s.setImage('c1', null), calls: [], steps: 0 },
    { name: 'deleting the last film is refused', run: (s) => s.deleteFilm('f1'), calls: [], steps: 0 },
    { name: 'a blank film name only re-renders', run: (s) => s.renameFilm('f1', '   '), calls: ['render'], steps: 0 },
    { name: 'an unchanged title records nothing', run: (s) => s.editMeta('title', 'Fixture project'), calls: [], steps: 0 },
    { name: 'the same mode records nothing', run: (s) => s.setMode('ppm'), calls: [], steps: 0 },
    { name: 'grouping a whole shot again records nothing', run: (s) => s.groupCuts(['c2', 'c3']), calls: [], steps: 0 },
    { name: 'a bad call time only re-renders', run: (s) => s.setDayCallTime('25:00'), calls: ['render'], steps: 0 },
    { name: 'dropping a group on itself records nothing', run: (s) => s.moveGroup('c2', 'c3'), calls: [], steps: 0 },
    { name: 'undo with no history does nothing', run: (s) => s.undo(), calls: [], steps: 0 },
  ];

  it.each(cases)('$name', ({ run, calls, steps }) => {
    const store = makeProject().withCuts(3).grouped(2, 3).withDay({ blocks: [30] }).store();
    const w = watch(store);
    const before = structuredClone(store.get());
    run(store);
    expect(w.calls).toEqual(calls);
    expect(w.steps()).toBe(steps);
    if (steps === 0) expect(store.get()).toStrictEqual(before);
  });

  it('always records a step when a chapter is hidden or shown', () => {
    const store = makeProject().store();
    store.toggleChapterHidden('tone');
    store.toggleChapterHidden('staff');
    store.toggleChapterHidden('tone');
    expect(store.get().hiddenChapters).toEqual(['staff']);
    expect(store.undoStack).toHaveLength(3);
  });

  it('still tells the autosave when a render listener fails, then reports the failure', () => {
    const store = makeProject().withCuts(1).store();
    const seen: string[] = [];
    store.subscribe(() => {
      throw new Error('render broke');
    });
    store.subscribe(() => seen.push('second render'));
    store.onMutate(() => seen.push('autosave'));
    expect(() => store.setImage('c1', 'data:x')).toThrow('render broke');
    expect(seen).toEqual(['second render', 'autosave']);
    expect(store.get().cuts[0].imageRef).toBe('data:x');
  });

  it('leaves the document as it was when a change fails halfway', () => {
    const store = makeProject().withCuts(3).store();
    const before = structuredClone(store.get());
    const w = watch(store);
    expect(() =>
      store.commit((p) => {
        p.cuts.pop();
        throw new Error('broken mutator');
      }),
    ).toThrow('broken mutator');
    expect(store.get()).toStrictEqual(before);
    expect(w.calls).toEqual([]);
    expect(w.steps()).toBe(0);
  });

  it('loads a project without an undo step or an autosave', () => {
    const store = makeProject().withCuts(2).withDay().store();
    store.addCutAfter('c1');
    store.undo();
    store.setChapter('tone');
    store.scoutMode = true;
    const w = watch(store);
    const next = makeProject().withFilms(2).withDay().withDay().with({ mode: 'schedule' }).build();
    next.days.reverse();
    store.replaceProject(next);
    expect(store.get()).toBe(next);
    expect([store.canUndo(), store.canRedo(), store.selectedId, store.selectedIds]).toEqual([false, false, null, []]);
    expect([store.currentDayId, store.currentFilmId, store.currentChapter, store.scoutMode]).toEqual(['d2', 'f1', 'schedule', true]);
    expect(w.calls).toEqual(['render']);
  });

  it('keeps the chapter when the loaded project is a full PPM', () => {
    const store = makeProject().store();
    store.setChapter('tone');
    store.replaceProject(makeProject().build());
    expect(store.currentChapter).toBe('tone');
  });
});

describe('ProjectStore: history', () => {
  it('restores a deleted cut after an add and two undos, and redoes both', () => {
    const store = makeProject().withCuts(3).store();
    const original = structuredClone(store.get());
    store.deleteCut('c2');
    const afterDelete = structuredClone(store.get());
    store.addCutAfter('c3');
    const afterAdd = structuredClone(store.get());
    store.undo();
    store.undo();
    expect(store.get()).toStrictEqual(original);
    expect(store.canUndo()).toBe(false);
    store.redo();
    expect(store.get()).toStrictEqual(afterDelete);
    store.redo();
    expect(store.get()).toStrictEqual(afterAdd);
    expect(store.canRedo()).toBe(false);
  });

  it('keeps 50 steps: after 51 commits the 51st undo does nothing', () => {
    const store = makeProject().withCuts(1).store();
    for (let i = 1; i <= 51; i++) store.editField('c1', 'desc', `take ${i}`);
    let undone = 0;
    while (store.canUndo()) {
      store.undo();
      undone++;
    }
    expect(undone).toBe(50);
    expect(store.get().cuts[0].desc).toBe('take 1');
    const w = watch(store);
    store.undo();
    expect(w.calls).toEqual([]);
    expect(store.redoStack.length + store.undoStack.length).toBe(50);
  });

  it.each<[string, (s: ProjectStore) => void]>([
    ['a commit', (s) => s.setHidden('c1', true)],
    ['a text edit', (s) => s.editField('c1', 'vo', 'hello')],
    ['a direct edit', (s) => s.setLogo('data:logo')],
  ])('drops the redo history on %s', (_name, run) => {
    const store = makeProject().withCuts(2).store();
    store.addCutAfter('c1');
    store.undo();
    expect(store.canRedo()).toBe(true);
    run(store);
    expect(store.canRedo()).toBe(false);
  });

  it('clears the selection on undo and redo and keeps the other view state', () => {
    const store = makeProject().withCuts(2).withDay().store();
    store.addDay();
    const newDay = store.currentDayId;
    store.select('c1');
    store.undo();
    expect([store.selectedId, store.selectedIds]).toEqual([null, []]);
    expect(store.currentDayId).toBe(newDay);
    expect(store.currentDay()).toBeUndefined();
  });

  it('shares sketch records and strings with snapshots but copies every record', () => {
    const sketch = { scene: [{ tool: 'pen', pts: [[1, 2, 0.5]] }], figure: [] };
    const store = makeProject().withCuts(2).cutWith(1, { sketch, scoutMeta: { focal: 35 } }).withDay({ blocks: [30] }).withRefItem('tone', { title: 't' }).store();
    const live = store.get();
    store.editField('c2', 'desc', 'changed');
    const snap = store.undoStack[0];
    expect(snap.cuts[0].sketch).toBe(live.cuts[0].sketch);
    expect(snap.cuts[0]).not.toBe(live.cuts[0]);
    expect(snap.cuts[0].scoutMeta).not.toBe(live.cuts[0].scoutMeta);
    expect(snap.cuts).not.toBe(live.cuts);
    expect(snap.days[0].rundown[0]).not.toBe(live.days[0].rundown[0]);
    expect(snap.days[0].rundown[0].cutIds).not.toBe(live.days[0].rundown[0].cutIds);
    expect(snap.refPages.tone[0]).not.toBe(live.refPages.tone[0]);
    expect(snap.meta).not.toBe(live.meta);
    expect(snap.cuts[1].desc).toBe('f1 cut 2');
  });

  it('keeps the key order of the document through undo', () => {
    const store = makeProject().withCuts(2).cutWith(1, { sec: 3, hidden: true }).store();
    const keys = Object.keys(store.get().cuts[0]);
    store.setHidden('c1', false);
    store.undo();
    expect(Object.keys(store.get().cuts[0])).toEqual(keys);
  });
});

describe('ProjectStore: cuts', () => {
  it('groups the second and fifth of five cuts, moving the fifth to third place', () => {
    const store = makeProject().withCuts(5).store();
    store.groupCuts(['c2', 'c5']);
    expect(cutOrder(store.get())).toEqual(['c1', 'c2', 'c5', 'c3', 'c4']);
    expect(labels(store)).toEqual(['01', '02-1', '02-2', '03', '04']);
  });

  it('refuses to group fewer than two existing cuts', () => {
    const store = makeProject().withCuts(3).store();
    store.groupCuts(['c1']);
    store.groupCuts(['c1', 'nope']);
    store.groupCuts(['c1', 'c1']);
    expect(store.canUndo()).toBe(false);
  });

  it('leaves the rest of an old group together when some members leave it', () => {
    const store = makeProject().withCuts(4).grouped(1, 2, 3).store();
    store.groupCuts(['c3', 'c4']);
    expect(labels(store)).toEqual(['01-1', '01-2', '02-1', '02-2']);
  });

  it.each([
    { name: 'a top group dropped on the last cut goes after that cut’s group', dragged: 'c1', target: 'c5', order: ['c3', 'c4', 'c5', 'c1', 'c2'] },
    { name: 'a lower group dropped on the first cut goes before that cut’s group', dragged: 'c5', target: 'c2', order: ['c4', 'c5', 'c1', 'c2', 'c3'] },
    { name: 'a single cut dropped on its follower swaps with it', dragged: 'c3', target: 'c4', order: ['c1', 'c2', 'c4', 'c5', 'c3'] },
  ])('$name', ({ dragged, target, order }) => {
    const store = makeProject().withCuts(5).grouped(1, 2).grouped(4, 5).store();
    store.moveGroup(dragged, target);
    expect(cutOrder(store.get())).toEqual(order);
  });

  it.each([
    { name: 'after the whole shot when given its first member', fixture: makeProject().withCuts(4).grouped(1, 2, 3), after: 'c1', expected: 3 },
    { name: 'after the last cut of the current film when given nothing', fixture: makeProject().withFilms(2).withCuts(2, 'f1').withCuts(2, 'f2'), after: null, expected: 2 },
    { name: 'after the last cut of the film when the cut is gone', fixture: makeProject().withCuts(2), after: 'gone', expected: 2 },
    { name: 'at the end when the film has no cuts', fixture: makeProject().withFilms(2).withCuts(2, 'f2'), after: null, expected: 2 },
  ])('adds a blank cut $name', ({ fixture, after, expected }) => {
    const store = fixture.store();
    const id = store.addCutAfter(after);
    const p = store.get();
    const at = p.cuts.findIndex((c) => c.id === id);
    expect(at).toBe(expected);
    expect(p.cuts[at]).toEqual({
      id, groupId: expect.stringMatching(/^g/), filmId: 'f1', shot: '', desc: '', vo: '', sup: '', imageRef: null, prompt: '', props: '', note: '',
    });
    expect([store.selectedId, store.selectedIds]).toEqual([id, [id]]);
  });

  it('adds a cut to the film of the cut it follows', () => {
    const store = makeProject().withFilms(2).withCuts(1, 'f1').withCuts(1, 'f2').store();
    const id = store.addCutAfter('c2');
    expect(store.get().cuts.find((c) => c.id === id)!.filmId).toBe('f2');
  });

  it('duplicates a cut after its shot, sharing the sketch and copying the rest', () => {
    const sketch = { scene: [], figure: [] };
    const store = makeProject().withCuts(3).grouped(1, 2).cutWith(1, { sketch, sec: 2, hidden: true, scoutRef: 'data:s', note: 'n' }).store();
    const id = store.duplicateCut('c1')!;
    const p = store.get();
    expect(cutOrder(p)).toEqual(['c1', 'c2', id, 'c3']);
    const copy = p.cuts[2];
    expect(copy).toEqual({ ...p.cuts[0], id, groupId: expect.not.stringMatching(p.cuts[0].groupId) });
    expect(copy.sketch).toEqual(sketch);
    expect(copy.sketch).toBe(p.cuts[0].sketch);
    expect(store.selectedId).toBe(id);
    expect(store.duplicateCut('nope')).toBeUndefined();
  });

  it('never deletes the last cut', () => {
    const store = makeProject().withCuts(2).store();
    store.deleteCuts(['c1', 'c2']);
    expect(cutOrder(store.get())).toEqual(['c1', 'c2']);
    store.deleteCut('c1');
    store.deleteCut('c2');
    expect(cutOrder(store.get())).toEqual(['c2']);
    expect(store.undoStack).toHaveLength(1);
  });

  it.each<[string, (s: ProjectStore) => boolean]>([
    ['deleteCut', (s) => s.deleteCut('c1')],
    ['deleteCuts', (s) => s.deleteCuts(['c1'])],
  ])('%s removes one cut where a hand-made document gives two the same id', (_name, remove) => {
    // Film f1 holds two cuts both called c1; film f2 holds c3.
    const store = makeProject().withFilms(2).withCuts(2, 'f1').cutWith(2, { id: 'c1', desc: 'twin' }).withCuts(1, 'f2').store();
    expect(remove(store)).toBe(true);
    expect(store.get().cuts.map((c) => [c.id, c.filmId, c.desc])).toEqual([
      ['c1', 'f1', 'twin'],
      ['c3', 'f2', 'f2 cut 1'],
    ]);
    expect(store.undoStack).toHaveLength(1);
  });

  it('never leaves a project without cuts when every cut shares one id', () => {
    const store = makeProject().withCuts(2).cutWith(2, { id: 'c1' }).store();
    expect(store.deleteCut('c1')).toBe(true);
    expect(store.deleteCut('c1')).toBe(false);
    expect(store.deleteCuts(['c1'])).toBe(false);
    expect(cutOrder(store.get())).toEqual(['c1']);
  });

  it('deletes several cuts at once and clears the selection', () => {
    const store = makeProject().withCuts(4).store();
    store.select('c2');
    store.deleteCuts(['c2', 'c3', 'missing']);
    expect(cutOrder(store.get())).toEqual(['c1', 'c4']);
    expect(store.selectedIds).toEqual([]);
  });

  it('adds a further shot of a continuous shot after its last member', () => {
    const store = makeProject().withCuts(4).grouped(2, 3).store();
    const id = store.addSubShot('c2')!;
    expect(cutOrder(store.get())).toEqual(['c1', 'c2', 'c3', id, 'c4']);
    expect(labels(store)).toEqual(['01', '02-1', '02-2', '02-3', '03']);
  });

  it('dissolves a continuous shot into single shots', () => {
    const store = makeProject().withCuts(3).grouped(1, 2, 3).store();
    store.dissolveGroup('c2');
    expect(labels(store)).toEqual(['01', '02', '03']);
    store.dissolveGroup('c2');
    expect(store.undoStack).toHaveLength(1);
  });

  it('appends one cut per picture to the current film', () => {
    const store = makeProject().withFilms(2).withCuts(1, 'f1').withCuts(1, 'f2').store();
    store.setFilm('f2');
    const ids = store.addCutsFromImages(['data:a', 'data:b']);
    const p = store.get();
    expect(cutOrder(p)).toEqual(['c1', 'c2', ...ids]);
    expect(p.cuts.slice(2).map((c) => [c.filmId, c.imageRef])).toEqual([['f2', 'data:a'], ['f2', 'data:b']]);
    expect(new Set(p.cuts.map((c) => c.groupId)).size).toBe(4);
  });

  it('hides and shows cuts, leaving no hidden key behind', () => {
    const store = makeProject().withCuts(3).store();
    store.setHidden('c1', true);
    store.setHidden('c2', true);
    expect(labels(store)).toEqual(['隱藏', '隱藏', '01']);
    store.showCuts(['c1', 'c2']);
    expect(store.get().cuts.some((c) => 'hidden' in c)).toBe(false);
    store.showCuts(['c1']);
    expect(store.undoStack).toHaveLength(3);
  });

  it('sets a sketch and its picture in one step', () => {
    const store = makeProject().withCuts(1).store();
    const sketch = { scene: [], figure: [] };
    store.setCutSketch('c1', sketch, 'data:png');
    store.setCutSketch('c1', sketch, 'data:png');
    expect(store.get().cuts[0]).toMatchObject({ sketch, imageRef: 'data:png' });
    expect(store.undoStack).toHaveLength(1);
  });

  it.each([
    ['３．５秒', 3.5],
    ['4', 4],
    ['1.2.3', 1.2],
    ['1.15', 1.2],
    ['2.25s', 2.3],
    ['.5', 0.5],
    ['0.05', 0.1],
    ['0', undefined],
    ['0.04', undefined],
    ['abc', undefined],
    ['', undefined],
    ['-3', 3],
  ])('reads the seconds %j as %s', (text, expected) => {
    expect(parseSeconds(text)).toBe(expected);
    const store = makeProject().withCuts(1).cutWith(1, { sec: 9 }).store();
    store.editSec('c1', text);
    expect(store.get().cuts[0].sec).toBe(expected);
    expect('sec' in store.get().cuts[0]).toBe(expected !== undefined);
  });

  it('records no step for seconds that do not change', () => {
    const store = makeProject().withCuts(1).store();
    store.editSec('c1', 'none');
    store.editSec('c1', '2');
    store.editSec('c1', '2.0');
    expect(store.undoStack).toHaveLength(1);
  });
});

describe('ProjectStore: selection', () => {
  it('selects a range only within the film of the clicked cut', () => {
    const store = makeProject().withFilms(2).withCuts(2, 'f1').withCuts(1, 'f2').withCuts(1, 'f1').withCuts(2, 'f2').hidden(5).store();
    store.select('c1');
    store.selectRange('c5');
    expect(store.selectedIds).toEqual(['c3', 'c5']);
    expect(store.selectedId).toBe('c5');
  });

  it('falls back to a single selection when the range has no start', () => {
    const store = makeProject().withCuts(3).store();
    store.selectRange('c2');
    expect([store.selectedId, store.selectedIds]).toEqual(['c2', ['c2']]);
  });

  it('toggles cuts in and out in the order they were added', () => {
    const store = makeProject().withCuts(3).store();
    store.touchSelect = true;
    store.toggleSelect('c3');
    store.toggleSelect('c1');
    expect([store.selectedId, store.selectedIds]).toEqual(['c1', ['c3', 'c1']]);
    expect([store.isSelected('c3'), store.isSelected('c2')]).toEqual([true, false]);
    store.toggleSelect('c1');
    store.toggleSelect('c3');
    expect([store.selectedId, store.selectedIds, store.touchSelect]).toEqual([null, [], false]);
  });

  it('reads a lone primary selection when the list is empty', () => {
    const store = makeProject().withCuts(2).store();
    store.selectedId = 'c2';
    expect([store.isSelected('c2'), store.isSelected('c1')]).toEqual([true, false]);
  });

  it('clears the selection and touch mode when switching films', () => {
    const store = makeProject().withFilms(2).withCuts(1).store();
    store.touchSelect = true;
    store.select('c1');
    store.setFilm('f2');
    expect([store.currentFilmId, store.selectedId, store.touchSelect]).toEqual(['f2', null, false]);
  });
});

describe('ProjectStore: films', () => {
  it('names added films by their letter in the interface language', () => {
    initLanguage({ lang: 'en' });
    const store = makeProject().withCuts(1).store();
    const id = store.addFilm();
    expect(store.get().films.map((f) => f.name)).toEqual(['Version A', 'Version B']);
    expect(store.currentFilmId).toBe(id);
    expect(store.currentFilm().id).toBe(id);
  });

  it('renames with the trimmed name', () => {
    const store = makeProject().store();
    store.renameFilm('f1', '  Director’s cut ');
    expect(store.get().films[0].name).toBe('Director’s cut');
    store.renameFilm('f1', 'Director’s cut');
    expect(store.undoStack).toHaveLength(1);
  });

  it('deletes a film with its cuts and forgets them in blocks and references', () => {
    const store = makeProject()
      .withFilms(2)
      .withCuts(2, 'f1')
      .withCuts(2, 'f2')
      .withDay({ blocks: [30] })
      .blockWith(1, { cutIds: ['c1', 'c3', 'c4', 'gone'] })
      .withRefItem('references', { cutRefs: ['c4', 'c2'] })
      .store();
    store.setFilm('f2');
    store.select('c3');
    store.deleteFilm('f2');
    const p = store.get();
    expect(p.films.map((f) => f.id)).toEqual(['f1']);
    expect(cutOrder(p)).toEqual(['c1', 'c2']);
    expect(p.days[0].rundown[0].cutIds).toEqual(['c1', 'gone']);
    expect(p.refPages.references[0].cutRefs).toEqual(['c2']);
    expect([store.currentFilmId, store.selectedId]).toEqual(['f1', null]);
  });

  it('falls back to the first film when the current one is gone', () => {
    const store = makeProject().withFilms(2).store();
    store.setFilm('f2');
    store.addFilm();
    store.undo();
    expect(store.currentFilm().id).toBe('f1');
  });

  describe('importAsNewFilm', () => {
    it('adds one film per package film in package order, then the rest', () => {
      initLanguage({ lang: 'en' });
      const store = makeProject().withCuts(2).store();
      const result = store.importAsNewFilm(
        [{ id: 'pf2' }, { id: 'pf1' }, { id: 'empty' }],
        [
          { id: 'x1', filmId: 'pf1', desc: 'one' },
          { id: 'x2', filmId: 'pf2', desc: 'two', imageRef: 'data:img', scoutRef: 'data:scout', scoutMeta: { focal: 24 } },
          { id: 'x3', desc: 'loose', scoutRef: 'data:only-scout' },
        ],
      );
      const p = store.get();
      expect(result).toEqual({ films: 3, cuts: 3, firstFid: p.films[1].id });
      expect(p.films.slice(1).map((f) => f.name)).toEqual(['Version B', 'Version C', 'Version D']);
      expect(p.cuts.slice(2).map((c) => [c.id, c.filmId, c.desc])).toEqual([
        ['x2', p.films[1].id, 'two'],
        ['x1', p.films[2].id, 'one'],
        ['x3', p.films[3].id, 'loose'],
      ]);
      expect(p.cuts[2]).toMatchObject({ imageRef: 'data:img', scoutRef: 'data:scout', scoutMeta: { focal: 24 }, sketch: null, prompt: '', props: '', note: '' });
      expect(p.cuts[4].imageRef).toBe('data:only-scout');
      expect('scoutRef' in p.cuts[4]).toBe(false);
      expect(store.currentFilmId).toBe(result.firstFid);
      expect(store.undoStack).toHaveLength(1);
    });

    it('renames ids and groups the project already uses, keeping shots together', () => {
      const store = makeProject().withCuts(2).store();
      store.importAsNewFilm([], [
        { id: 'c1', groupId: 'g1' },
        { id: 'c2', groupId: 'g1' },
        { id: 'n3', groupId: 'g2' },
        { id: 'n4' },
      ]);
      const added = store.get().cuts.slice(2);
      expect(added[0].id).not.toBe('c1');
      expect(added[1].id).not.toBe('c2');
      expect(added[2].id).toBe('n3');
      expect(added[0].groupId).toBe(added[1].groupId);
      expect(added[0].groupId).not.toBe('g1');
      expect(added[2].groupId).not.toBe('g2');
      expect(added[2].groupId).not.toBe(added[0].groupId);
      expect(added[3].groupId).toBe('n4');
      expect(labels(store)).toEqual(['A-01', 'A-02', 'B-01-1', 'B-01-2', 'B-02', 'B-03']);
    });

    it('stops film letters at Z', () => {
      const store = makeProject().withFilms(26).store();
      store.importAsNewFilm([], [{ id: 'z1' }]);
      expect(store.get().films[26].name).toBe('Z路');
    });

    it('adds nothing and records nothing for an empty package', () => {
      const store = makeProject().store();
      expect(store.importAsNewFilm([{ id: 'p' }], [])).toEqual({ films: 0, cuts: 0, firstFid: '' });
      expect(store.canUndo()).toBe(false);
    });
  });
});

describe('ProjectStore: scouting photos', () => {
  it('inserts an extra anchored on the first cut of film B at the start of film B, hidden', () => {
    const store = makeProject().withFilms(2).withCuts(2, 'f1').withCuts(2, 'f2').store();
    store.importScout([], [{ cut: { id: 'p9', desc: 'extra' }, headAnchorId: 'c3' }]);
    const p = store.get();
    expect(cutOrder(p)).toEqual(['c1', 'c2', 'p9', 'c3', 'c4']);
    expect(p.cuts[2]).toMatchObject({ filmId: 'f2', hidden: true, desc: 'extra', sketch: null });
    expect(labels(store)).toEqual(['A-01', 'A-02', '隱藏', 'B-01', 'B-02']);
    expect(store.scoutMode).toBe(true);
  });

  it('attaches matched photos and chains extras behind each other in one step', () => {
    const store = makeProject().withFilms(2).withCuts(2, 'f1').withCuts(1, 'f2').cutWith(2, { scoutMeta: { focal: 50 } }).store();
    const w = watch(store);
    store.importScout(
      [
        { id: 'c1', scoutRef: 'data:s1', scoutMeta: { focal: 24, system: 's35' } },
        { id: 'c2', scoutRef: 'data:s2' },
        { id: 'gone', scoutRef: 'data:s3' },
      ],
      [
        { cut: { id: 'c1', desc: 'after c2' }, prevPkgId: 'c2' },
        { cut: { id: 'p2', desc: 'after the renamed one', scoutRef: 'data:x' }, prevPkgId: 'c1' },
        { cut: { id: 'p3' }, prevPkgId: 'nowhere', headAnchorId: 'nowhere' },
        { cut: { id: 'p4' } },
      ],
    );
    const p = store.get();
    const renamed = p.cuts[3].id;
    expect(renamed).not.toBe('c1');
    expect(cutOrder(p)).toEqual(['p3', 'c1', 'c2', renamed, 'p2', 'c3', 'p4']);
    expect(p.cuts[1]).toMatchObject({ scoutRef: 'data:s1', scoutMeta: { focal: 24, system: 's35' } });
    expect(p.cuts[2]).toMatchObject({ scoutRef: 'data:s2', scoutMeta: { focal: 50 } });
    expect(p.cuts[4]).toMatchObject({ filmId: 'f1', scoutRef: 'data:x', hidden: true });
    expect(p.cuts[0].filmId).toBe('f1');
    expect(p.cuts[6].filmId).toBe('f1');
    expect(w.steps()).toBe(1);
    expect(w.calls).toEqual(['render', 'change']);
  });

  it('turns scout view off once the last photo is cleared', () => {
    const store = makeProject().withCuts(2).cutWith(1, { scoutRef: 'data:a', scoutMeta: { focal: 1 } }).cutWith(2, { scoutRef: 'data:b' }).store();
    store.setScoutMode(true);
    store.clearScout('c1');
    expect(store.scoutMode).toBe(true);
    expect(Object.keys(store.get().cuts[0]).some((k) => k.startsWith('scout'))).toBe(false);
    store.clearScoutMany(['c2', 'c1']);
    expect(store.scoutMode).toBe(false);
    store.setScoutMode(true);
    store.clearAllScout();
    expect(store.scoutMode).toBe(false);
    expect(store.undoStack).toHaveLength(2);
  });

  it('drops camera data when a photo is picked by hand', () => {
    const store = makeProject().withCuts(1).cutWith(1, { scoutRef: 'data:a', scoutMeta: { focal: 1 } }).store();
    store.setScoutImage('c1', 'data:a');
    expect(store.get().cuts[0]).toMatchObject({ scoutRef: 'data:a' });
    expect('scoutMeta' in store.get().cuts[0]).toBe(false);
  });
});

describe('ProjectStore: shoot days', () => {
  it.each([
    ['7:5', '08:00'],
    ['24:00', '08:00'],
    ['7:05', '07:05'],
    ['23:59', '23:59'],
    ['12:60', '08:00'],
    ['７:05', '08:00'],
  ])('takes the call time %j as %s', (text, stored) => {
    const store = makeProject().withDay().store();
    store.setDayCallTime(text);
    expect(store.get().days[0].callTime).toBe(stored);
    expect(store.canUndo()).toBe(stored !== '08:00');
  });

  it('copies the first day’s shape into a new day, without cuts, pictures, date, vehicles or notes', () => {
    const store = makeProject()
      .withDay({ date: '2026-07-19', callTime: '06:30', blocks: [30, 60, 90], callGroups: 2 })
      .blockWith(1, { cutIds: ['c1'], parkImage: 'data:map', loc: 'Studio' })
      .dayWith({ vehicles: [{ id: 'v1', plate: 'X' }], notes: ['bring ID'] })
      .store();
    const id = store.addDay();
    const [first, added] = store.get().days;
    expect(store.currentDayId).toBe(id);
    expect(added.date).toBe('');
    expect(added.callTime).toBe('06:30');
    expect(added.callGroups).toEqual(first.callGroups);
    expect(added.callGroups[0]).not.toBe(first.callGroups[0]);
    expect(added.rundown.map((b) => [b.durMin, b.cutIds, b.parkImage])).toEqual([[30, [], null], [60, [], null], [90, [], null]]);
    expect(added.rundown[0].loc).toBe('Studio');
    expect(new Set([...first.rundown, ...added.rundown].map((b) => b.id)).size).toBe(6);
    expect('vehicles' in added || 'notes' in added).toBe(false);
  });

  it('starts the first day with one call block', () => {
    initLanguage({ lang: 'en' });
    const store = makeProject().store();
    store.addDay();
    const [day] = store.get().days;
    expect(day).toMatchObject({ date: '', callTime: '08:00', callGroups: [] });
    expect(day.rundown).toEqual([
      { id: expect.stringMatching(/^b/), durMin: 30, type: 'call', title: 'Call', loc: '', mapUrl: '', park: '', parkImage: null, props: '', cutIds: [], note: '' },
    ]);
  });

  it('never deletes the last day, and moves to the first day when the current one goes', () => {
    const store = makeProject().withDay().withDay().store();
    store.setDay('d2');
    store.deleteDay('d2');
    expect(store.currentDayId).toBe('d1');
    store.deleteDay('d1');
    expect(store.get().days).toHaveLength(1);
  });

  it.each([
    { after: 'b1', order: ['b1', 'new', 'b2'] },
    { after: null, order: ['b1', 'b2', 'new'] },
    { after: 'gone', order: ['new', 'b1', 'b2'] },
  ])('places a new block after $after', ({ after, order }) => {
    initLanguage({ lang: 'en' });
    const store = makeProject().withDay({ blocks: [30, 30] }).store();
    const id = store.addBlockAfter(after)!;
    const rundown = store.get().days[0].rundown;
    expect(rundown.map((b) => (b.id === id ? 'new' : b.id))).toEqual(order);
    expect(rundown.find((b) => b.id === id)).toEqual({ id, durMin: 30, type: 'shoot', title: 'New block', loc: '', mapUrl: '', park: '', props: '', cutIds: [], note: '' });
  });

  it.each([
    { from: 'b1', to: 'b3', order: ['b2', 'b3', 'b1', 'b4'] },
    { from: 'b4', to: 'b2', order: ['b1', 'b4', 'b2', 'b3'] },
    { from: 'b1', to: 'b1', order: ['b1', 'b2', 'b3', 'b4'] },
    { from: 'b1', to: 'zz', order: ['b1', 'b2', 'b3', 'b4'] },
  ])('moves block $from onto $to', ({ from, to, order }) => {
    const store = makeProject().withDay({ blocks: [30, 30, 30, 30] }).store();
    store.moveBlock(from, to);
    expect(store.get().days[0].rundown.map((b) => b.id)).toEqual(order);
    expect(store.canUndo()).toBe(from !== to && to !== 'zz');
  });

  it('keeps blocks at least 5 minutes long and cycles their type', () => {
    const store = makeProject().withDay({ blocks: [30] }).blockWith(1, { type: 'other' }).store();
    store.adjustBlockDuration('b1', -100);
    expect(store.get().days[0].rundown[0].durMin).toBe(5);
    store.adjustBlockDuration('b1', -15);
    expect(store.undoStack).toHaveLength(1);
    store.cycleBlockType('b1');
    expect(store.get().days[0].rundown[0].type).toBe('call');
    store.cycleBlockType('b1');
    expect(store.get().days[0].rundown[0].type).toBe('shoot');
  });

  it('adds cuts to a block of any day in storyboard order, dropping deleted ones', () => {
    const store = makeProject().withCuts(4).withDay({ blocks: [30] }).withDay({ blocks: [30] }).blockWith(1, { cutIds: ['c3', 'gone'] }).store();
    store.assignCutsToBlock('b2', ['c4', 'c1', 'c3', 'nope']);
    expect(store.get().days[1].rundown[0].cutIds).toEqual(['c1', 'c3', 'c4']);
    store.assignCutsToBlock('b2', ['c1']);
    expect(store.undoStack).toHaveLength(1);
  });

  it('does nothing to the rundown without a current day', () => {
    const store = makeProject().withDay({ blocks: [30] }).store();
    store.setDay('elsewhere');
    store.addBlockAfter(null);
    store.addCallGroup();
    store.addVehicle();
    store.addNote();
    store.deleteBlock('b1');
    expect(store.canUndo()).toBe(false);
  });
});

describe('ProjectStore: call sheet', () => {
  it('splits passengers at commas and spaces, and a repeat records nothing', () => {
    const store = makeProject().withDay().store();
    store.addVehicle();
    store.editVehicle(0, 'passengers', 'Amy, Bo、 Cy');
    expect(store.get().days[0].vehicles![0].passengers).toEqual(['Amy', 'Bo', 'Cy']);
    store.editVehicle(0, 'passengers', 'Amy，Bo Cy');
    expect(store.undoStack).toHaveLength(2);
    expect(splitPassengers(' ,, ')).toEqual([]);
  });

  it('removes the vehicle and note lists when they empty', () => {
    const store = makeProject().withDay().store();
    store.addVehicle();
    store.addNote();
    store.editNote(0, 'bring ID');
    expect(store.get().days[0].notes).toEqual(['bring ID']);
    store.deleteVehicle(0);
    store.deleteNote(0);
    expect(Object.keys(store.get().days[0])).toEqual(['id', 'date', 'callTime', 'callGroups', 'rundown']);
  });

  it('moves call groups by index', () => {
    const store = makeProject().withDay({ callGroups: 3 }).store();
    store.moveCallGroup(0, 2);
    expect(store.get().days[0].callGroups.map((g) => g.label)).toEqual(['group 2', 'group 3', 'group 1']);
    store.moveCallGroup(0, 5);
    store.deleteCallGroup(7);
    store.editCallGroup(0, 'loc', 'Gate B');
    expect(store.get().days[0].callGroups[0].loc).toBe('Gate B');
    expect(store.undoStack).toHaveLength(2);
  });
});

describe('ProjectStore: contacts', () => {
  it.each([
    ['@@handle ', 'handle'],
    ['  @name', 'name'],
    ['@', undefined],
    ['', undefined],
  ])('stores the handle %j as %s', (typed, stored) => {
    const store = makeProject().withContacts('Amy').store();
    store.editContact(0, 'ig', 'old');
    store.editContact(0, 'ig', typed);
    expect(store.get().contacts[0].ig).toBe(stored);
    expect('ig' in store.get().contacts[0]).toBe(stored !== undefined);
  });

  it('keeps onCall only when off and staffInDeck only when on', () => {
    const store = makeProject().store();
    store.addContact('導演', false);
    store.addContact();
    expect(store.get().contacts).toEqual([{ role: '導演', name: '', phone: '', onCall: false }, { role: '', name: '', phone: '' }]);
    store.setContactOnCall(0, true);
    store.setStaffInDeck(true);
    store.setStaffInDeck(false);
    expect('onCall' in store.get().contacts[0] || 'staffInDeck' in store.get()).toBe(false);
  });
});

describe('ProjectStore: reference pages', () => {
  it('adds, moves and deletes items on a page', () => {
    const store = makeProject().store();
    const a = store.addRefItem('tone')!;
    const b = store.addRefItem('tone')!;
    expect(store.get().refPages.tone[0]).toEqual({ id: a, imageRef: null, title: '', note: '' });
    store.moveRefItem('tone', a, b);
    expect(store.get().refPages.tone.map((i) => i.id)).toEqual([b, a]);
    store.deleteRefItem('tone', b);
    expect(store.get().refPages.tone.map((i) => i.id)).toEqual([a]);
    expect(store.addRefItem('__proto__')).toBeUndefined();
  });

  it('sets and clears a video’s trim range', () => {
    const store = makeProject().withRefItem('rhythm').store();
    const id = store.get().refPages.rhythm[0].id;
    store.setRefVideoFile('rhythm', id, 'assets/a.mp4', 'data:poster', 1, 4, true);
    expect(store.get().refPages.rhythm[0]).toMatchObject({ videoFile: 'assets/a.mp4', imageRef: 'data:poster', trimStart: 1, trimEnd: 4, portrait: true });
    store.setRefVideoFile('rhythm', id, 'assets/b.mp4');
    const item = store.get().refPages.rhythm[0];
    expect(item).toMatchObject({ videoFile: 'assets/b.mp4', imageRef: 'data:poster', portrait: true });
    expect('trimStart' in item || 'trimEnd' in item).toBe(false);
  });

  it('edits text fields and cut links', () => {
    const store = makeProject().withRefItem('references').store();
    const id = store.get().refPages.references[0].id;
    store.editRefField('references', id, 'videoUrl', '');
    store.editRefField('references', id, 'title', 'Look');
    store.setRefCuts('references', id, ['c2', 'c1']);
    store.setRefImage('references', id, 'data:i');
    expect(store.get().refPages.references[0]).toMatchObject({ title: 'Look', cutRefs: ['c2', 'c1'], imageRef: 'data:i' });
    expect('portrait' in store.get().refPages.references[0]).toBe(false);
    expect(store.undoStack).toHaveLength(3);
  });
});

describe('ProjectStore: milestones', () => {
  it('starts a new milestone where the last one ends, else on the first shoot day', () => {
    initLanguage({ lang: 'en' });
    const store = makeProject().withDay({ date: '2026-07-19' }).store();
    store.addMilestone();
    store.setMilestoneDate(store.get().milestones[0].id, 'end', '2026-07-21');
    store.addMilestone();
    expect(store.get().milestones.map((m) => [m.label, m.start, m.end])).toEqual([
      ['New item', '2026-07-19', '2026-07-21'],
      ['New item', '2026-07-21', '2026-07-21'],
    ]);
  });

  it.each([
    { mode: 'end', days: -10, start: '2026-05-01', end: '2026-05-01', expected: ['2026-05-01', '2026-05-01'] },
    { mode: 'move', days: 3, start: '2026-05-30', end: '2026-06-01', expected: ['2026-06-02', '2026-06-04'] },
    { mode: 'start', days: 5, start: '2026-05-01', end: '2026-05-03', expected: ['2026-05-03', '2026-05-03'] },
    { mode: 'start', days: -1, start: '2026-03-01', end: '2026-03-03', expected: ['2026-02-28', '2026-03-03'] },
    { mode: 'end', days: 2, start: '2026-05-01', end: '2026-05-01', expected: ['2026-05-01', '2026-05-03'] },
  ])('shifts a bar by $days days in mode $mode', ({ mode, days, start, end, expected }) => {
    const store = makeProject().withMilestone(start, end).store();
    store.shiftMilestone('m1', days, mode);
    const m = store.get().milestones[0];
    expect([m.start, m.end]).toEqual(expected);
  });

  it('refuses a shift of no days or of a bar without dates', () => {
    const store = makeProject().withMilestone('2026-05-01').withMilestone('').store();
    store.shiftMilestone('m1', 0, 'move');
    store.shiftMilestone('m2', 3, 'move');
    expect(store.canUndo()).toBe(false);
  });

  it('keeps the end from falling before the start and swaps neighbours', () => {
    const store = makeProject().withMilestone('2026-05-10', '2026-05-12').withMilestone('2026-06-01').store();
    store.setMilestoneDate('m1', 'end', '2026-05-01');
    expect(store.get().milestones[0].end).toBe('2026-05-10');
    store.moveMilestone('m1', 1);
    expect(store.get().milestones.map((m) => m.id)).toEqual(['m2', 'm1']);
    store.moveMilestone('m1', 1);
    store.setMilestoneColor('m1', '#185fa5');
    store.editMilestoneLabel('m1', 'Grade');
    expect(store.get().milestones[1]).toMatchObject({ color: '#185fa5', label: 'Grade' });
    expect(store.undoStack).toHaveLength(4);
  });
});

describe('ProjectStore: mode and meta', () => {
  it('switches to the schedule chapter with the schedule mode', () => {
    const store = makeProject().store();
    store.setMode('schedule');
    expect([store.get().mode, store.currentChapter]).toEqual(['schedule', 'schedule']);
  });

  it('stores an empty tax id as typed', () => {
    const store = makeProject().store();
    store.editMeta('taxId', '');
    expect(store.get().meta.taxId).toBe('');
  });
});

// Any sequence of operations, undone step by step, gives back exactly each
// earlier document, and redone gives back each later one; an operation
// records a step exactly when it changes the document.
describe('ProjectStore: undo and redo restore exactly', () => {
  const cutId = fc.constantFrom('c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'nope');
  const blockId = fc.constantFrom('b1', 'b2', 'b3', 'nope');
  const text = fc.constantFrom('', 'x', 'Amy, Bo', '３．５', '7:05', '25:00', '@cam', 'data:image/jpeg;base64,AAAA');
  const index = fc.integer({ min: -1, max: 3 });
  const op = fc.oneof(
    fc.tuple(fc.constant('addCutAfter'), fc.option(cutId, { nil: null })),
    fc.tuple(fc.constant('duplicateCut'), cutId),
    fc.tuple(fc.constant('deleteCut'), cutId),
    fc.tuple(fc.constant('deleteCuts'), fc.array(cutId, { maxLength: 3 })),
    fc.tuple(fc.constant('addSubShot'), cutId),
    fc.tuple(fc.constant('groupCuts'), fc.array(cutId, { maxLength: 3 })),
    fc.tuple(fc.constant('dissolveGroup'), cutId),
    fc.tuple(fc.constant('moveGroup'), cutId, cutId),
    fc.tuple(fc.constant('setImage'), cutId, text),
    fc.tuple(fc.constant('setHidden'), cutId, fc.boolean()),
    fc.tuple(fc.constant('editField'), cutId, fc.constantFrom('desc', 'vo'), text),
    fc.tuple(fc.constant('editSec'), cutId, text),
    fc.tuple(fc.constant('addFilm')),
    fc.tuple(fc.constant('deleteFilm'), fc.constantFrom('f1', 'f2')),
    fc.tuple(fc.constant('renameFilm'), fc.constantFrom('f1', 'f2'), text),
    fc.tuple(fc.constant('addDay')),
    fc.tuple(fc.constant('setDayCallTime'), text),
    fc.tuple(fc.constant('addBlockAfter'), fc.option(blockId, { nil: null })),
    fc.tuple(fc.constant('moveBlock'), blockId, blockId),
    fc.tuple(fc.constant('assignCutsToBlock'), blockId, fc.array(cutId, { maxLength: 3 })),
    fc.tuple(fc.constant('editBlockField'), blockId, fc.constant('title'), text),
    fc.tuple(fc.constant('addVehicle')),
    fc.tuple(fc.constant('editVehicle'), index, fc.constant('passengers'), text),
    fc.tuple(fc.constant('addNote')),
    fc.tuple(fc.constant('deleteNote'), index),
    fc.tuple(fc.constant('editContact'), index, fc.constantFrom('ig', 'name'), text),
    fc.tuple(fc.constant('addRefItem'), fc.constantFrom('tone', 'actor')),
    fc.tuple(fc.constant('addMilestone')),
    fc.tuple(fc.constant('shiftMilestone'), fc.constantFrom('m1', 'm2'), fc.integer({ min: -3, max: 3 }), fc.constantFrom('move', 'end', 'start')),
    fc.tuple(fc.constant('importScout'), fc.constant([{ id: 'c2', scoutRef: 'data:s' }]), fc.constant([{ cut: { id: 'c1' }, prevPkgId: 'c3' }])),
    fc.tuple(fc.constant('setMode'), fc.constantFrom('ppm', 'schedule')),
    fc.tuple(fc.constant('toggleChapterHidden'), fc.constantFrom('tone', 'staff')),
    fc.tuple(fc.constant('select'), fc.option(cutId, { nil: null })),
  );

  it('for any sequence of operations', () => {
    fc.assert(
      fc.property(fc.array(op, { maxLength: 30 }), (ops) => {
        const store = makeProject()
          .withFilms(2)
          .withCuts(3, 'f1')
          .grouped(2, 3)
          .withCuts(3, 'f2')
          .cutWith(4, { sketch: { scene: [], figure: [] } })
          .withDay({ blocks: [30, 60, 90], date: '2026-07-19' })
          .withMilestone('2026-07-01', '2026-07-03')
          .withContacts('Amy')
          .store();
        let touched = 0;
        store.onMutate(() => touched++);
        const states: Project[] = [structuredClone(store.get())];
        for (const [name, ...args] of ops) {
          const before = touched;
          const report = (store as unknown as Record<string, (...a: unknown[]) => unknown>)[name](...args);
          // Each document operation tells its caller whether it recorded a
          // step: a flag, or the new id (undefined when nothing was made).
          if (name !== 'select') expect(typeof report === 'boolean' ? report : report !== undefined).toBe(touched > before);
          if (touched > before) {
            expect(touched).toBe(before + 1);
            // A recorded step is a real change: no-ops record nothing.
            expect(store.get()).not.toStrictEqual(states[states.length - 1]);
            states.push(structuredClone(store.get()));
          } else {
            expect(store.get()).toStrictEqual(states[states.length - 1]);
          }
        }
        expect(store.undoStack).toHaveLength(states.length - 1);
        for (let i = states.length - 2; i >= 0; i--) {
          store.undo();
          expect(store.get()).toStrictEqual(states[i]);
        }
        for (let i = 1; i < states.length; i++) {
          store.redo();
          expect(store.get()).toStrictEqual(states[i]);
        }
      }),
      { numRuns: 150 },
    );
  });
});
