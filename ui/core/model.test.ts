import fc from 'fast-check';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initLanguage } from './i18n';
import { deckChapters, newId, normalizeProject, refItemHasContent, type Project } from './model';
import { newProject } from './new-project';
import { cutLabels } from './numbering';
import { sampleProject } from './sample-project';
import { makeProject } from './test-fixtures';

afterEach(() => {
  initLanguage({ lang: 'zh' });
  vi.useRealTimers();
});

const projectKeys = ['meta', 'contacts', 'films', 'cuts', 'days', 'milestones', 'refPages', 'hiddenChapters', 'mode'];

describe('normalizeProject', () => {
  it('fills an empty document with every default', () => {
    const p = normalizeProject({});
    expect(Object.keys(p)).toEqual(projectKeys);
    expect(p.meta).toEqual({ title: '未命名案子', client: '', version: 1, logo: null });
    expect(p.contacts).toEqual([
      { role: '製片', name: '示意製片', phone: '0900-000-000' },
      { role: '監製', name: '示意監製', phone: '0900-000-000' },
      { role: '導演', name: '示意導演', phone: '0900-000-000' },
    ]);
    expect(p.films).toHaveLength(1);
    expect(p.films[0]).toEqual({ id: expect.stringMatching(/^f/), name: 'A路' });
    expect([p.cuts, p.days, p.milestones, p.hiddenChapters, p.refPages, p.mode]).toEqual([[], [], [], [], {}, 'ppm']);
  });

  it.each([null, undefined, 42, 'text', [], true])('treats %j as an empty document', (input) => {
    const p = normalizeProject(input);
    expect(Object.keys(p)).toEqual(projectKeys);
    expect(p.meta.title).toBe('未命名案子');
  });

  type Case = { name: string; input: Record<string, unknown>; read: (p: Project) => unknown; expected: unknown };
  const cases: Case[] = [
    { name: 'an empty contacts list stays empty', input: { contacts: [] }, read: (p) => p.contacts, expected: [] },
    { name: 'contacts that are not a list become the placeholders', input: { contacts: 'x' }, read: (p) => p.contacts.length, expected: 3 },
    {
      name: 'contact extras survive only with a value',
      input: { contacts: [{ name: 'A', ig: '', onCall: true, taxi: 1 }, { ig: 'bo', onCall: false }, { onCall: 'no' }] },
      read: (p) => p.contacts,
      expected: [
        { role: '', name: 'A', phone: '' },
        { role: '', name: '', phone: '', ig: 'bo', onCall: false },
        { role: '', name: '', phone: '' },
      ],
    },
    { name: 'an empty taxId is dropped', input: { meta: { taxId: '' } }, read: (p) => 'taxId' in p.meta, expected: false },
    { name: 'a taxId is kept in place', input: { meta: { taxId: '123', logo: 'data:x', title: 'T' } }, read: (p) => Object.keys(p.meta), expected: ['title', 'client', 'taxId', 'version', 'logo'] },
    {
      name: 'a cut naming no film moves to the first film',
      input: { films: [{ id: 'f1' }, { id: 'f2' }], cuts: [{ id: 'c1', filmId: 'nope' }, { id: 'c2', filmId: 'f2' }, { id: 'c3', filmId: '' }] },
      read: (p) => p.cuts.map((c) => c.filmId),
      expected: ['f1', 'f2', 'f1'],
    },
    { name: 'films without names are named by position', input: { films: [{ id: 'x' }, null, { name: 'Mine' }] }, read: (p) => p.films.map((f) => f.name), expected: ['A路', 'B路', 'Mine'] },
    { name: 'a block of 4 minutes becomes 30', input: { days: [{ rundown: [{ durMin: 4 }] }] }, read: (p) => p.days[0].rundown[0].durMin, expected: 30 },
    { name: 'a block of 5 minutes stays', input: { days: [{ rundown: [{ durMin: 5 }] }] }, read: (p) => p.days[0].rundown[0].durMin, expected: 5 },
    { name: 'a block length in text becomes 30', input: { days: [{ rundown: [{ durMin: '45' }] }] }, read: (p) => p.days[0].rundown[0].durMin, expected: 30 },
    { name: 'a Chinese block type maps to its type', input: { days: [{ rundown: [{ type: '拍攝' }] }] }, read: (p) => p.days[0].rundown[0].type, expected: 'shoot' },
    { name: 'an unknown block type is other', input: { days: [{ rundown: [{ type: 'lunch' }] }] }, read: (p) => p.days[0].rundown[0].type, expected: 'other' },
    { name: 'cutIds that are not a list become empty', input: { days: [{ rundown: [{ cutIds: 'c1' }] }] }, read: (p) => p.days[0].rundown[0].cutIds, expected: [] },
    { name: 'an aspect of 16:9 is dropped', input: { aspect: '16:9' }, read: (p) => 'aspect' in p, expected: false },
    { name: 'an aspect of 1:1 is dropped', input: { aspect: '1:1' }, read: (p) => 'aspect' in p, expected: false },
    { name: 'an aspect of 9:16 stays', input: { aspect: '9:16' }, read: (p) => p.aspect, expected: '9:16' },
    { name: 'staffInDeck stays only when exactly true', input: { staffInDeck: 'yes' }, read: (p) => 'staffInDeck' in p, expected: false },
    { name: 'a mode of Schedule is ppm', input: { mode: 'Schedule' }, read: (p) => p.mode, expected: 'ppm' },
    { name: 'a mode of schedule stays', input: { mode: 'schedule' }, read: (p) => p.mode, expected: 'schedule' },
    { name: 'hidden chapters keep only strings', input: { hiddenChapters: ['tone', 3, null, 'staff'] }, read: (p) => p.hiddenChapters, expected: ['tone', 'staff'] },
    {
      name: 'seconds survive only as positive numbers',
      input: { cuts: [{ sec: 0 }, { sec: -2 }, { sec: '3' }, { sec: 2.5 }] },
      read: (p) => p.cuts.map((c) => c.sec),
      expected: [undefined, undefined, undefined, 2.5],
    },
    { name: 'hidden false is dropped and 1 becomes true', input: { cuts: [{ hidden: false }, { hidden: 1 }] }, read: (p) => p.cuts.map((c) => ('hidden' in c ? c.hidden : 'absent')), expected: ['absent', true] },
    { name: 'empty scout data is dropped', input: { cuts: [{ scoutRef: null, scoutMeta: null }] }, read: (p) => Object.keys(p.cuts[0]).filter((k) => k.startsWith('scout')), expected: [] },
    { name: 'a milestone without end ends on its start', input: { milestones: [{ start: '2026-05-01' }] }, read: (p) => p.milestones[0].end, expected: '2026-05-01' },
    { name: 'a milestone colour is copied as found', input: { milestones: [{ color: '#185fa5' }, {}] }, read: (p) => p.milestones.map((m) => m.color), expected: ['#185fa5', undefined] },
    { name: 'notes keep only text', input: { days: [{ notes: ['a', 2, 'b'] }] }, read: (p) => p.days[0].notes, expected: ['a', 'b'] },
    { name: 'notes with no text leave no key', input: { days: [{ notes: [1, null] }] }, read: (p) => 'notes' in p.days[0], expected: false },
    { name: 'an empty vehicle list leaves no key', input: { days: [{ vehicles: [] }] }, read: (p) => 'vehicles' in p.days[0], expected: false },
    {
      name: 'vehicles get their defaults and only text passengers',
      input: { days: [{ vehicles: [{ id: 'v1', plate: 'AB-1', passengers: ['Amy', 5, 'Bo'] }] }] },
      read: (p) => p.days[0].vehicles,
      expected: [{ id: 'v1', label: '', plate: 'AB-1', driver: '', driverPhone: '', passengers: ['Amy', 'Bo'] }],
    },
    { name: 'no day is invented', input: { days: null }, read: (p) => p.days, expected: [] },
    { name: 'reference pages that are a list become empty', input: { refPages: [1, 2] }, read: (p) => p.refPages, expected: {} },
    {
      name: 'reference items are carried untouched',
      input: { refPages: { tone: [{ id: 'r1', title: 5, extra: { deep: [1] } }], custom: 'x' } },
      read: (p) => p.refPages,
      expected: { tone: [{ id: 'r1', title: 5, extra: { deep: [1] } }], custom: 'x' },
    },
  ];

  it.each(cases)('$name', ({ input, read, expected }) => {
    expect(read(normalizeProject(input))).toEqual(expected);
  });

  it('gives a null list element a record of defaults', () => {
    const p = normalizeProject({ cuts: [null], days: [{ rundown: [null], callGroups: [null] }], milestones: [null], contacts: [null] });
    expect(p.cuts[0]).toMatchObject({ shot: '', desc: '', imageRef: null, sketch: null, filmId: p.films[0].id });
    expect(p.cuts[0].id).toMatch(/^c/);
    expect(p.cuts[0].groupId).toMatch(/^g/);
    expect(p.days[0]).toMatchObject({ date: '', callTime: '08:00', callGroups: [{ label: '', time: '', loc: '' }] });
    expect(p.days[0].rundown[0]).toMatchObject({ durMin: 30, type: 'other', parkImage: null, cutIds: [] });
    expect(p.milestones[0]).toMatchObject({ label: '', start: '', end: '' });
    expect(p.contacts[0]).toEqual({ role: '', name: '', phone: '' });
  });

  it('moves every cut to the one new film when the film list is empty', () => {
    const p = normalizeProject({ films: [], cuts: [{ id: 'c1', filmId: 'f1' }, { id: 'c2' }] });
    expect(p.films).toEqual([{ id: expect.stringMatching(/^f/), name: 'A路' }]);
    expect(p.cuts.map((c) => c.filmId)).toEqual([p.films[0].id, p.films[0].id]);
  });

  it('drops unknown keys at every level but keeps sketch, scout data and reference items as they are', () => {
    const sketch = { scene: [{ tool: 'pen', pts: [[1, 2, 0.5]] }], figure: [], custom: true };
    const p = normalizeProject({
      junk: 1,
      meta: { title: 'T', junk: 1 },
      cuts: [{ id: 'c1', junk: 1, sketch, scoutRef: 'data:s', scoutMeta: { focal: 35, system: 's35', lens: 'x' } }],
      days: [{ id: 'd1', junk: 1, callGroups: [{ label: 'A', junk: 1 }], rundown: [{ id: 'b1', junk: 1 }], vehicles: [{ junk: 1 }] }],
      milestones: [{ id: 'm1', junk: 1 }],
      films: [{ id: 'f1', junk: 1 }],
      contacts: [{ junk: 1 }],
    });
    expect(JSON.stringify(p)).not.toContain('junk');
    expect(Object.keys(p.cuts[0])).toEqual([
      'id', 'groupId', 'filmId', 'shot', 'desc', 'vo', 'sup', 'imageRef', 'sketch', 'prompt', 'props', 'note', 'scoutRef', 'scoutMeta',
    ]);
    expect(p.cuts[0].sketch).toEqual(sketch);
    expect(p.cuts[0].scoutMeta).toEqual({ focal: 35, system: 's35', lens: 'x' });
    expect(Object.keys(p.days[0].rundown[0])).toEqual(['id', 'durMin', 'type', 'title', 'loc', 'mapUrl', 'park', 'parkImage', 'props', 'cutIds', 'note']);
  });

  it('never changes its argument and shares no editable list with it', () => {
    const input = {
      cuts: [{ id: 'c1', hidden: 0 }],
      days: [{ rundown: [{ cutIds: ['c1'] }], notes: ['n'] }],
      refPages: { tone: [{ id: 'r1', title: '', note: '', imageRef: null }] },
    };
    const before = JSON.stringify(input);
    const p = normalizeProject(input);
    expect(JSON.stringify(input)).toBe(before);
    expect(p.days[0].rundown[0].cutIds).not.toBe(input.days[0].rundown[0].cutIds);
    expect(p.refPages.tone).not.toBe(input.refPages.tone);
    expect(p.days[0].notes).not.toBe(input.days[0].notes);
  });

  it('keeps a "__proto__" page id an ordinary key', () => {
    const p = normalizeProject(JSON.parse('{"refPages":{"__proto__":{"polluted":true},"tone":[]}}'));
    expect(Object.getPrototypeOf(p.refPages)).toBe(Object.prototype);
    expect((p.refPages as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.keys(p.refPages)).toEqual(['__proto__', 'tone']);
  });

  it('copies free-form values nested far deeper than the call stack allows', () => {
    // A hand-made document can nest without limit; JSON.parse accepts it.
    const depth = 100_000;
    const nested = (leaf: unknown) => {
      let value: unknown = leaf;
      for (let i = 0; i < depth; i++) value = i % 2 ? { next: value } : [value];
      return value;
    };
    const input = { cuts: [{ id: 'c1', scoutMeta: { focal: 35, extra: nested('bottom') } }], refPages: { tone: [{ id: 'r1', more: nested(7) }] } };
    const p = normalizeProject(input);
    let reached: unknown = (p.cuts[0].scoutMeta as Record<string, unknown>).extra;
    let original: unknown = input.cuts[0].scoutMeta.extra;
    let shared = 0;
    for (let i = depth - 1; i >= 0; i--) {
      if (reached === original) shared++;
      reached = i % 2 ? (reached as { next: unknown }).next : (reached as unknown[])[0];
      original = i % 2 ? (original as { next: unknown }).next : (original as unknown[])[0];
    }
    expect([shared, reached]).toEqual([0, 'bottom']);
    expect((p.refPages.tone[0] as unknown) === input.refPages.tone[0]).toBe(false);
  });
});

// Project-shaped JSON with random values in every slot, so that the deeper
// rules get exercised and not only the top-level fallbacks.
const anyJson = fc.jsonValue({ maxDepth: 3 });
const maybe = <T>(arb: fc.Arbitrary<T>) => fc.oneof(arb, anyJson);
const textish = fc.oneof(fc.string({ maxLength: 6 }), fc.constantFrom('A', 'f1', 'c1', 'g1', '', '拍攝', 'meal', '16:9', '9:16', 'schedule'));
const record = (keys: string[]) => fc.dictionary(fc.constantFrom(...keys, 'junk'), maybe(textish), { maxKeys: keys.length });
const projectShaped = fc.record(
  {
    meta: maybe(record(['title', 'client', 'taxId', 'version', 'logo'])),
    contacts: maybe(fc.array(maybe(record(['role', 'name', 'phone', 'ig', 'onCall'])), { maxLength: 3 })),
    films: maybe(fc.array(maybe(record(['id', 'name'])), { maxLength: 3 })),
    cuts: maybe(fc.array(maybe(record(['id', 'groupId', 'filmId', 'shot', 'sec', 'hidden', 'scoutRef', 'scoutMeta', 'sketch'])), { maxLength: 4 })),
    days: maybe(
      fc.array(
        maybe(
          fc.record(
            {
              id: maybe(textish),
              callTime: maybe(textish),
              callGroups: maybe(fc.array(maybe(record(['label', 'time', 'loc'])), { maxLength: 2 })),
              rundown: maybe(fc.array(maybe(record(['id', 'durMin', 'type', 'title', 'cutIds', 'parkImage'])), { maxLength: 3 })),
              vehicles: maybe(fc.array(maybe(record(['id', 'plate', 'passengers'])), { maxLength: 2 })),
              notes: maybe(fc.array(maybe(textish), { maxLength: 3 })),
            },
            { requiredKeys: [] },
          ),
        ),
        { maxLength: 2 },
      ),
    ),
    milestones: maybe(fc.array(maybe(record(['id', 'label', 'start', 'end', 'color'])), { maxLength: 3 })),
    refPages: anyJson,
    hiddenChapters: maybe(fc.array(maybe(textish), { maxLength: 3 })),
    mode: maybe(textish),
    aspect: maybe(textish),
    staffInDeck: anyJson,
  },
  { requiredKeys: [] },
);

function isComplete(p: Project): boolean {
  const keysOk = Object.keys(p).slice(0, projectKeys.length).join() === projectKeys.join();
  const listsOk = [p.contacts, p.films, p.cuts, p.days, p.milestones, p.hiddenChapters].every(Array.isArray);
  const filmIds = new Set(p.films.map((f) => f.id));
  return (
    keysOk &&
    listsOk &&
    p.films.length > 0 &&
    typeof p.meta === 'object' &&
    typeof p.refPages === 'object' &&
    !Array.isArray(p.refPages) &&
    (p.mode === 'ppm' || p.mode === 'schedule') &&
    p.cuts.every((c) => filmIds.has(c.filmId) && c.id != null && c.groupId != null && (c.sec === undefined || c.sec > 0)) &&
    p.days.every((d) => Array.isArray(d.callGroups) && d.rundown.every((b) => b.durMin >= 5 && Array.isArray(b.cutIds)))
  );
}

describe('normalizeProject on any input', () => {
  it.each([
    ['random JSON', fc.jsonValue()],
    ['project-shaped JSON', projectShaped],
  ])('never throws, always completes and is stable on %s', (_name, arbitrary) => {
    fc.assert(
      // Inputs are what a parser hands over, so -0 and the like are already gone.
      fc.property(arbitrary.map((value) => JSON.parse(JSON.stringify(value)) as unknown), (input) => {
        const once = normalizeProject(input);
        expect(isComplete(once)).toBe(true);
        // What a save and a reopen do: the document reads back the same.
        expect(normalizeProject(JSON.parse(JSON.stringify(once)))).toEqual(once);
        expect(normalizeProject(once)).toEqual(once);
      }),
      { numRuns: 400 },
    );
  });
});

describe('newId', () => {
  it('writes the prefix, the time in base 36 and the counter', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-01-01T00:00:00Z'));
    const a = newId();
    const b = newId('g');
    const n = Number(/^cmjuohs00(\d+)$/.exec(a)?.[1]);
    expect(n).toBeGreaterThan(0);
    expect(b).toBe(`gmjuohs00${n + 1}`);
  });

  it('makes different ids within one millisecond', () => {
    vi.useFakeTimers();
    const ids = Array.from({ length: 50 }, () => newId('b'));
    expect(new Set(ids).size).toBe(50);
  });
});

describe('refItemHasContent', () => {
  const blank = { id: 'r', imageRef: null, title: '', note: '' };
  it.each([
    [{}, false],
    [{ title: '   ', note: '\n' }, false],
    [{ imageRef: 'data:image/jpeg;base64,xx' }, true],
    [{ title: ' T ' }, true],
    [{ note: 'n' }, true],
    [{ videoFile: 'assets/a.mp4' }, true],
    [{ videoUrl: 'https://example.com' }, true],
    [{ cutRefs: [] }, false],
    [{ cutRefs: ['c1'] }, true],
    [{ title: 5, note: null }, false],
  ])('%j has content: %s', (fields, expected) => {
    expect(refItemHasContent({ ...blank, ...fields } as never)).toBe(expected);
  });
});

describe('deckChapters', () => {
  const ids = (p: Project, includeHidden?: boolean) => deckChapters(p, includeHidden).map((c) => c.id);

  it.each([
    { name: 'an empty project has nothing to show', fixture: makeProject(), expected: [] },
    { name: 'hidden cuts still make a storyboard', fixture: makeProject().withCuts(1).hidden(1), expected: ['storyboard'] },
    { name: 'a shoot day alone makes a schedule', fixture: makeProject().withDay(), expected: ['schedule'] },
    { name: 'a milestone alone makes a schedule', fixture: makeProject().withMilestone('2026-01-01'), expected: ['schedule'] },
    { name: 'contacts need the crew switch', fixture: makeProject().withContacts('Amy'), expected: [] },
    { name: 'named contacts with the crew switch make a crew page', fixture: makeProject().withContacts('Amy').with({ staffInDeck: true }), expected: ['staff'] },
    { name: 'blank names do not count as crew', fixture: makeProject().withContacts('  ').with({ staffInDeck: true }), expected: [] },
    { name: 'an empty reference item is no content', fixture: makeProject().withRefItem('tone'), expected: [] },
    {
      name: 'reference pages with content keep chapter order',
      fixture: makeProject().withRefItem('location', { title: 'Park' }).withRefItem('tone', { note: 'n' }).withCuts(1),
      expected: ['tone', 'storyboard', 'location'],
    },
  ])('$name', ({ fixture, expected }) => {
    expect(ids(fixture.build())).toEqual(expected);
  });

  it('leaves hidden chapters out unless asked for them', () => {
    const p = makeProject().withCuts(1).withDay().with({ hiddenChapters: ['storyboard', 'agenda'] }).build();
    expect(ids(p)).toEqual(['schedule']);
    expect(ids(p, true)).toEqual(['storyboard', 'schedule']);
  });
});

describe('newProject', () => {
  it('builds the new-project document in the interface language', () => {
    initLanguage({ lang: 'en' });
    const p = newProject({ aspect: '9:16' });
    expect(p.meta).toEqual({ title: 'Untitled project', client: '', version: 1, logo: null });
    expect(p.films).toEqual([{ id: expect.stringMatching(/^f/), name: 'Version A' }]);
    expect(p.contacts.map((c) => [c.role, c.name, c.phone])).toEqual([
      ['Producer', '', ''],
      ['Executive Producer', '', ''],
      ['Director', '', ''],
    ]);
    expect(p.days).toEqual([{ id: expect.stringMatching(/^d/), date: '', callTime: '08:00', callGroups: [], rundown: [] }]);
    expect(p.aspect).toBe('9:16');
    expect([p.cuts, p.milestones, p.refPages, p.mode]).toEqual([[], [], {}, 'ppm']);
  });

  it('keeps a given title and leaves 16:9 out of the document', () => {
    const p = newProject({ title: '通告', aspect: '16:9' });
    expect(p.meta.title).toBe('通告');
    expect('aspect' in p).toBe(false);
    expect(p.films[0].name).toBe('A路');
  });
});

describe('sampleProject', () => {
  /** Everything but the words. */
  function shape(p: Project) {
    return {
      films: p.films.length,
      cuts: p.cuts.map((c) => [c.id, c.groupId, c.shot, Boolean(c.desc), Boolean(c.vo), Boolean(c.sup)]),
      contacts: p.contacts.length,
      days: p.days.map((d) => [d.id, d.date, d.callTime, d.callGroups.map((g) => g.time), d.rundown.map((b) => [b.id, b.type, b.durMin, b.cutIds])]),
      milestones: p.milestones.map((m) => [m.start, m.end]),
      refPages: Object.fromEntries(Object.entries(p.refPages).map(([page, items]) => [page, items.map((i) => [i.id, Boolean(i.title), i.cutRefs ?? null, i.imageRef])])),
    };
  }

  it('builds the English sample as described', () => {
    const p = sampleProject('en');
    expect(p.meta).toMatchObject({ title: 'Sample — Brand Film', client: 'Sample Productions' });
    expect(p.films).toEqual([{ id: 'f1', name: 'Version A' }]);
    expect(p.contacts.map((c) => c.role)).toEqual(['Producer', 'Executive Producer', 'Director']);
    const labels = cutLabels(p.cuts, p.films);
    expect(p.cuts.map((c) => `${labels.get(c.id)!.label} ${c.shot}`)).toEqual(['01 W', '02 M', '03 M', '04 CU', '05-1 M', '05-2 CU', '06 W', '07 W']);
    expect(p.cuts.every((c) => c.desc && c.vo)).toBe(true);
    expect(p.cuts.map((c) => Boolean(c.sup))).toEqual([true, true, true, false, false, false, false, false]);
    const [day] = p.days;
    expect([day.date, day.callTime]).toEqual(['2026-07-19', '07:30']);
    expect(day.callGroups.map((g) => `${g.label} ${g.time}`)).toEqual([
      'Production 07:00',
      'Hair & Makeup 07:00',
      "Director's team 07:30",
      'Camera · Lighting · Sound 07:30',
      'Talent 08:30',
    ]);
    expect(day.rundown.map((b) => [b.id, b.type, b.durMin, b.title, b.cutIds])).toEqual([
      ['b1', 'call', 30, 'Crew call · load gear', []],
      ['b2', 'move', 30, 'Travel to Location A', []],
      ['b3', 'shoot', 90, 'Location A: exterior day', ['c1', 'c7', 'c8']],
      ['b4', 'move', 60, 'Move + setup | Location B', []],
      ['b5', 'meal', 60, 'Crew lunch', []],
      ['b6', 'shoot', 90, 'Location B: interiors', ['c2', 'c3', 'c4']],
      ['b7', 'shoot', 60, 'Location B: pickups & close-ups', ['c5', 'c6']],
      ['b8', 'other', 30, 'Wrap · gear check', []],
    ]);
    expect(p.milestones.map((m) => [m.label, m.start, m.end])).toEqual([
      ['Shoot', '2026-07-19', '2026-07-19'],
      ['A copy', '2026-07-22', '2026-07-24'],
      ['Client feedback', '2026-07-25', '2026-07-27'],
      ['B copy', '2026-07-28', '2026-07-31'],
      ['Client feedback', '2026-08-01', '2026-08-03'],
      ['Final', '2026-08-06', '2026-08-07'],
    ]);
    expect(Object.fromEntries(Object.entries(p.refPages).map(([k, v]) => [k, v.length]))).toEqual({
      tone: 4, rhythm: 1, references: 1, actor: 1, wardrobe: 1, setting: 1, location: 1,
    });
    expect(p.refPages.references[0].cutRefs).toEqual(['c3', 'c4']);
    expect(JSON.stringify(p)).not.toContain('data:');
    expect(deckChapters(p).map((c) => c.id)).toEqual(['tone', 'rhythm', 'storyboard', 'references', 'actor', 'wardrobe', 'setting', 'location', 'schedule']);
  });

  it('mirrors the English sample row for row in Japanese and Chinese', () => {
    const en = shape(sampleProject('en'));
    expect(shape(sampleProject('ja'))).toEqual(en);
    expect(shape(sampleProject('zh'))).toEqual(en);
  });

  it('gives the Japanese sample 30 planned seconds and no seconds elsewhere', () => {
    expect(sampleProject('ja').cuts.map((c) => c.sec)).toEqual([3, 4, 3, 3.5, 4, 4, 4, 4.5]);
    expect(sampleProject('en').cuts.some((c) => 'sec' in c)).toBe(false);
  });

  it('gives the Chinese sample one fresh film A路 holding every cut', () => {
    const p = sampleProject('zh');
    expect(p.films).toHaveLength(1);
    expect(p.films[0].name).toBe('A路');
    expect(p.films[0].id).not.toBe('f1');
    expect(p.cuts.every((c) => c.filmId === p.films[0].id)).toBe(true);
    expect(p.meta.title).toMatch(/[\u4e00-\u9fff]/);
  });

  it('follows the interface language and hands out independent copies', () => {
    initLanguage({ lang: 'ja' });
    const a = sampleProject();
    const b = sampleProject();
    expect(a.films[0].name).toBe('A案');
    a.days[0].rundown[0].cutIds.push('c1');
    a.refPages.tone[0].title = 'changed';
    expect(b.days[0].rundown[0].cutIds).toEqual([]);
    expect(b.refPages.tone[0].title).not.toBe('changed');
  });
});
