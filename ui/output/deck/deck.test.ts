// The deck is checked as written: each test builds a real deck, unzips it and
// reads the slides' XML back (positions in EMU, text runs, links, media).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deckChapters, initLanguage, type Lang, type ProjectStore } from '../../core';
import { makeProject, tinyPng, type ProjectBuilder } from '../../core/test-fixtures';
import { coverBox } from './cover';
import { buildDeck, type DeckOptions } from './index';
import { near, readDeck, type Shape, type Slide } from './deck-reader.test-helper';

// The first deck of the file also loads the presentation library.
vi.setConfig({ testTimeout: 30_000 });

function allChapters(store: ProjectStore): string[] {
  return deckChapters(store.get()).map((row) => row.id);
}

async function deckOf(store: ProjectStore, options: Partial<DeckOptions> = {}) {
  const base64 = await buildDeck(store, { ids: allChapters(store), withTitles: false, ...options });
  return readDeck(base64);
}

const header = (slide: Slide) => slide.shapes[0].text;
const withText = (slide: Slide, text: string) => slide.shapes.filter((s) => s.text === text);
const ofKind = (slide: Slide, kind: Shape['kind']) => slide.shapes.filter((s) => s.kind === kind);

function inLanguage(lang: Lang) {
  beforeEach(() => void initLanguage({ lang }));
  afterEach(() => void initLanguage({ lang: 'zh' }));
}

describe('deck order and titles', () => {
  inLanguage('en');
  const project = () =>
    makeProject()
      .titled('Brand film')
      .with({ meta: { title: 'Brand film', client: 'Acme', version: 1, logo: null } })
      .withCuts(2)
      .withRefItem('tone', { title: 'Warm' })
      .withMilestone('2026-07-01', '2026-07-03');

  it('without titles the first slide is the first content slide', async () => {
    const store = project().store();
    const { slides } = await deckOf(store, { withTitles: false });
    expect(slides.map(header)).toEqual(['LOOK & FEEL', 'STORYBOARD · Page 1/1', 'SCHEDULE']);
  });

  it('with titles: the title slide with every agenda row, then a numbered divider before each chapter', async () => {
    const store = project().store();
    // In Node no logo can be drawn, so there is no cover slide: the title slide comes first.
    const { slides } = await deckOf(store, { withTitles: true, ids: ['storyboard', 'schedule'] });
    const title = slides[0];
    expect(title.texts.slice(0, 2)).toEqual(['Brand film', 'PPM — Pre-Production Meeting ・ Acme']);
    const rows = title.shapes.slice(2);
    expect(rows.map((s) => s.text)).toEqual(['01   LOOK & FEEL', '02   STORYBOARD', '03   SCHEDULE']);
    rows.forEach((row, k) => expect(near(row.y, 2.25 + 0.34 * k)).toBe(true));
    expect(rows[0].runs[0]).toMatchObject({ face: 'Courier New', size: 10, color: '8f8d87' });
    // Dividers keep the agenda's numbering even when a chapter is left out.
    expect(slides.slice(1).map((s) => s.texts[0])).toEqual(['02', 'STORYBOARD · Page 1/1', '03', 'SCHEDULE']);
    expect(slides[1].shapes[1]).toMatchObject({ text: 'STORYBOARD', x: 0, w: 10 });
  });

  it('reports a progress text per chapter and names the deck', async () => {
    const texts: string[] = [];
    const store = project().store();
    const { parts } = await deckOf(store, { onProgress: (text) => texts.push(text) });
    expect(texts).toEqual(['Assembling PPTX… LOOK & FEEL', 'Assembling PPTX… STORYBOARD', 'Assembling PPTX… SCHEDULE']);
    const core = parts.get('docProps/core.xml')!.toString();
    expect(core).toContain('<dc:title>Brand film</dc:title>');
    expect(core).toContain('<dc:creator>NUV</dc:creator>');
    expect(parts.get('ppt/presentation.xml')!.toString()).toContain('<p:sldSz cx="9144000" cy="5143500"');
  });
});

describe('cover logo', () => {
  it.each([
    // The built-in placeholder (200 × 120) is held by its height, a wide logo by its width.
    [200, 120, { x: 3.25, y: 1.7625, w: 3.5, h: 2.1 }],
    [1200, 400, { x: 3.2, y: 2.2125, w: 3.6, h: 1.2 }],
    [50, 50, { x: 3.95, y: 1.7625, w: 2.1, h: 2.1 }],
  ])('a %i × %i logo fills 3.6 × 2.1 in at most, centred', (w, h, box) => {
    const got = coverBox(w, h);
    for (const key of ['x', 'y', 'w', 'h'] as const) expect(got[key]).toBeCloseTo(box[key], 9);
  });
});

describe('storyboard slides', () => {
  inLanguage('en');

  it('nine visible cuts make Page 1/2 and Page 2/2; hidden cuts never appear', async () => {
    const store = makeProject().withCuts(10).hidden(4).store();
    const { slides } = await deckOf(store);
    expect(slides.map(header)).toEqual(['STORYBOARD · Page 1/2', 'STORYBOARD · Page 2/2']);
    const descs = slides.flatMap((s) => s.texts.filter((t) => t.startsWith('f1 cut')));
    expect(descs).not.toContain('f1 cut 4');
    expect(descs).toHaveLength(9);
    expect(withText(slides[1], 'SHOT 09')).toHaveLength(1);
  });

  it.each([
    ['en', 1, ['STORYBOARD · Page 1/1']],
    ['en', 2, ['STORYBOARD · Version A · Page 1/1', 'STORYBOARD · Version B · Page 1/1']],
    ['zh', 1, ['STORYBOARD · 分鏡 · 頁 1/1']],
  ] as const)('headers in %s with %i film(s)', async (lang, films, expected) => {
    initLanguage({ lang });
    const builder = makeProject().withFilms(films).withCuts(8);
    if (films === 2) builder.withCuts(1, 'f2');
    const { slides } = await deckOf(builder.store());
    expect(slides.map(header)).toEqual(expected);
  });

  it.each([
    ['16:9', 2.11, 1.186875],
    ['4:3', 1.596667, 1.1975],
    ['3:2', 1.79625, 1.1975],
    ['21:9', 2.11, 0.904286],
  ])('%s pictures are %f × %f, centred in the column', async (aspect, w, h) => {
    const builder = makeProject().withCuts(6, 'f1', { imageRef: tinyPng }).cutWith(6, { imageRef: null });
    if (aspect !== '16:9') builder.with({ aspect });
    const { slides } = await deckOf(builder.store());
    const pictures = ofKind(slides[0], 'picture');
    expect(pictures).toHaveLength(5);
    expect(Math.abs(pictures[0].w - w) < 1e-5 && Math.abs(pictures[0].h - h) < 1e-5).toBe(true);
    expect(near(pictures[0].x, 0.45 + (2.11 - pictures[0].w) / 2)).toBe(true);
    expect(near(pictures[0].y, 0.93)).toBe(true);
    // The fifth cut opens the second row, the sixth (no picture) gets the placeholder box.
    expect(near(pictures[4].y, 0.72 + 2.3275 + 0.21)).toBe(true);
    const placeholder = ofKind(slides[0], 'rect')[0];
    expect(placeholder).toMatchObject({ fill: 'f4f3ee' });
    expect(near(placeholder.x, 0.45 + 2.33 + (2.11 - w) / 2)).toBe(true);
  });

  it.each([
    ['16:9', true, false],
    ['16:9', false, true],
    ['4:3', true, false],
    ['21:9', true, true],
  ])('%s with VO %s shows SUPER: %s', async (aspect, withVo, superShown) => {
    const fields = { desc: 'A very long description '.repeat(20), vo: withVo ? 'Hello there' : '', sup: 'ON SCREEN' };
    const builder = makeProject().withCuts(1, 'f1', fields);
    if (aspect !== '16:9') builder.with({ aspect });
    const { slides } = await deckOf(builder.store());
    const texts = slides[0].texts;
    expect(texts).toContain(fields.desc);
    expect(texts.includes('VO Hello there')).toBe(withVo);
    expect(texts.includes('SUPER ON SCREEN')).toBe(superShown);
    const vo = withText(slides[0], 'VO Hello there')[0];
    if (vo) expect(vo.runs.map((r) => [r.size, r.color, r.bold])).toEqual([[7, '185fa5', true], [8, '185fa5', false]]);
  });

  it.each([
    [false, 4, 2.155, 1.85625, 3.3],
    [true, 6, 1.383333, 1.383333, 2.459259],
  ])('9:16 with dense %s: %i cuts a slide', async (dense, perSlide, colW, w, h) => {
    const store = makeProject().with({ aspect: '9:16' }).withCuts(7, 'f1', { imageRef: tinyPng }).store();
    store.portraitDense = dense;
    const { slides } = await deckOf(store);
    expect(slides.map(header)).toEqual(['STORYBOARD · Page 1/2', 'STORYBOARD · Page 2/2']);
    const pictures = ofKind(slides[0], 'picture');
    expect(pictures).toHaveLength(perSlide);
    expect(Math.abs(pictures[1].w - w) < 1e-5 && Math.abs(pictures[1].h - h) < 1e-5).toBe(true);
    expect(near(pictures[1].x, 0.45 + colW + 0.16 + (colW - w) / 2)).toBe(true);
    expect(near(pictures[1].y, 0.93)).toBe(true);
  });

  it('the meta line follows the shot and seconds switches', async () => {
    const store = makeProject().withCuts(1, 'f1', { shot: 'CU', sec: 3.5 }).store();
    store.showShot = true;
    store.showSec = true;
    let { slides } = await deckOf(store);
    const meta = withText(slides[0], 'CU ・ 3.5s')[0];
    expect(meta).toBeDefined();
    expect(meta.runs[0]).toMatchObject({ size: 7, color: '8f8d87', face: 'Arial' });
    store.showShot = false;
    ({ slides } = await deckOf(store));
    expect(slides[0].texts).toContain('3.5s');
  });
});

describe('reference slides', () => {
  inLanguage('en');

  it.each([
    [1, 1, 6.6],
    [2, 1, 2.5244444444444443],
  ])('rhythm with %i item(s) gives %i slide(s) with %f-wide media', async (count, slideCount, w) => {
    const builder = makeProject();
    for (let i = 0; i < count; i++) builder.withRefItem('rhythm', { title: `Beat ${i + 1}`, imageRef: tinyPng });
    const { slides } = await deckOf(builder.store());
    expect(slides).toHaveLength(slideCount);
    const pictures = ofKind(slides[0], 'picture');
    expect(pictures).toHaveLength(count);
    expect(Math.abs(pictures[0].w - w) < 1e-5).toBe(true);
  });

  it('a references item: picture linked to its video, the link line, and the referenced shots beside it', async () => {
    const url = 'https://video.test/watch?v=1&t=2';
    const store = makeProject()
      .withCuts(3, 'f1', { imageRef: tinyPng })
      .withRefItem('references', { title: 'Look', note: 'Like this', imageRef: tinyPng, videoUrl: url, cutRefs: ['c3', 'c1', 'gone'] })
      .store();
    const { slides } = await deckOf(store, { ids: ['references'] });
    const [slide] = slides;
    expect(slide.texts).toEqual(['REFERENCES', 'Look', 'Like this', 'Ref CUT 01、CUT 03', '▶ Video link', 'REF SHOT', 'CUT 01', 'CUT 03']);
    const [poster, first, second] = ofKind(slide, 'picture');
    expect(poster).toMatchObject({ links: [url], tooltip: 'Play video' });
    expect(near(poster.w, 5.9) && near(poster.h, (5.9 * 9) / 16)).toBe(true);
    expect(withText(slide, '▶ Video link')[0]).toMatchObject({ links: [url] });
    expect(withText(slide, '▶ Video link')[0].runs[0]).toMatchObject({ color: '185fa5' });
    expect(near(first.x, 6.7) && near(second.x, 6.7 + 1.5) && near(first.y, 1.04)).toBe(true);
    // Links are written as well-formed XML (a raw & would make the file unreadable).
    const rels = [...slide.rels.values()].filter((r) => r.type === 'hyperlink');
    expect(rels.map((r) => r.target)).toEqual([url, url]);
  });

  it('talent shows four portraits a slide; a fifth starts the next slide', async () => {
    const builder = makeProject();
    for (let i = 0; i < 5; i++) builder.withRefItem('actor', { title: `Actor ${i + 1}`, imageRef: tinyPng, portrait: true });
    const { slides } = await deckOf(builder.store());
    expect(slides.map((s) => ofKind(s, 'picture').length)).toEqual([4, 1]);
    const [p] = ofKind(slides[0], 'picture');
    expect(near(p.w, 1.603125) && near(p.h, 2.85) && near(p.x, 0.45 + (2.0875 - 1.603125) / 2)).toBe(true);
    expect(near(withText(slides[0], 'Actor 1')[0].y, 3.67)).toBe(true);
  });
});

describe('embedded videos', () => {
  inLanguage('en');
  const mp4 = new Uint8Array([0, 0, 0, 24, 0x66, 0x74, 0x79, 0x70, 1, 2, 3, 4]);
  let calls: Record<string, unknown>[] = [];
  let answer: () => Promise<unknown>;
  beforeEach(() => {
    calls = [];
    globalThis.__NUV_HOST__ = {
      invoke: async (name, args) => {
        calls.push({ name, ...(args as object) });
        return answer();
      },
      shell: async () => null,
    };
  });
  afterEach(() => {
    delete globalThis.__NUV_HOST__;
  });

  const store = (fields: Record<string, unknown> = {}) =>
    makeProject()
      .withRefItem('references', { title: 'Clip', imageRef: tinyPng, videoFile: 'assets/clip.mov', videoUrl: 'https://v.test/1', ...fields })
      .store();

  it('embeds the converted MP4 with the poster as cover, trimmed as the item says', async () => {
    answer = async () => mp4.slice().buffer;
    const texts: string[] = [];
    const { slides, parts } = await deckOf(store({ trimStart: 1.5, trimEnd: 4 }), { projectDir: '/p', onProgress: (t) => texts.push(t) });
    expect(calls).toEqual([{ name: 'video_for_embed', dir: '/p', rel: 'assets/clip.mov', maxMb: 60, trimStart: 1.5, trimEnd: 4 }]);
    expect(texts.slice(1)).toEqual([
      'Processing video… Clip (large files auto-convert to 720p, this can take a while)',
      'Embedding video… Clip',
    ]);
    const [video] = ofKind(slides[0], 'video');
    expect(near(video.w, 5.9)).toBe(true);
    const media = `ppt/${video.media!.replace('../', '')}`;
    expect(media).toMatch(/\.mp4$/);
    expect([...parts.get(media)!]).toEqual([...mp4]);
    expect(ofKind(slides[0], 'picture')).toHaveLength(0);
  });

  it('asks for the whole video when only one trim point is set', async () => {
    answer = async () => mp4.slice().buffer;
    await deckOf(store({ trimStart: 2 }), { projectDir: '/p' });
    expect(calls[0]).toMatchObject({ trimStart: null, trimEnd: null });
  });

  it.each([
    ['the conversion fails', async () => Promise.reject('轉檔失敗')],
    ['the answer is empty', async () => new ArrayBuffer(0)],
    ['the answer is over 150 MiB', async () => new ArrayBuffer(150 * 1024 * 1024 + 1)],
  ])('falls back to the linked poster when %s', async (_, make) => {
    answer = make;
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { slides } = await deckOf(store(), { projectDir: '/p' });
    quiet.mockRestore();
    expect(ofKind(slides[0], 'video')).toHaveLength(0);
    expect(ofKind(slides[0], 'picture')[0]).toMatchObject({ links: ['https://v.test/1'] });
  });

  it('does not ask the host without a project folder', async () => {
    answer = async () => mp4.slice().buffer;
    const { slides } = await deckOf(store(), { projectDir: null });
    expect(calls).toEqual([]);
    expect(ofKind(slides[0], 'picture')).toHaveLength(1);
  });
});

// The whole way a local video travels: the real host converts and trims it,
// the deck embeds what it answered. Needs the built host (build/nuv).
describe('embedded video from the host', () => {
  inLanguage('en');
  const host = process.env.NUV_HOST_BIN ?? resolve(__dirname, '../../../build/nuv');
  let dir = '';
  afterEach(() => {
    delete globalThis.__NUV_HOST__;
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it.skipIf(!existsSync(host))('holds an MP4 of the trimmed length', async () => {
    dir = mkdtempSync(join(tmpdir(), 'nuv-deck-'));
    writeFileSync(join(dir, 'project.json'), '{}');
    mkdirSync(join(dir, 'assets'));
    execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=duration=6:size=320x180:rate=25', '-pix_fmt', 'yuv420p', join(dir, 'assets/clip.mp4')]);
    globalThis.__NUV_HOST__ = {
      invoke: async (name, args) => {
        const bytes = execFileSync(host, ['invoke', name, JSON.stringify(args)], { maxBuffer: 200 * 1024 * 1024 });
        return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      },
      shell: async () => null,
    };
    const store = makeProject().withRefItem('rhythm', { title: 'Clip', imageRef: tinyPng, videoFile: 'assets/clip.mp4', trimStart: 1.5, trimEnd: 4 }).store();
    const { slides, parts } = await deckOf(store, { projectDir: dir });
    const [video] = ofKind(slides[0], 'video');
    expect(video).toBeDefined();
    const embedded = join(dir, 'embedded.mp4');
    writeFileSync(embedded, parts.get(`ppt/${video.media!.replace('../', '')}`)!);
    const seconds = Number(execFileSync('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', embedded]).toString());
    expect(Math.abs(seconds - 2.5)).toBeLessThan(0.15);
  });
});

describe('schedule slides', () => {
  inLanguage('en');
  const schedule = (build: (b: ProjectBuilder) => ProjectBuilder) => build(makeProject().titled('Shoot')).store();

  it('milestones: bars over the shared span; a row without a valid end keeps label and track only', async () => {
    const store = schedule((b) =>
      b.withMilestone('2026-07-01', '2026-07-02', { color: '#185fa5' }).withMilestone('2026-07-04', '').withMilestone('2026-07-03', '2026-07-04'),
    );
    const { slides } = await deckOf(store);
    const [slide] = slides;
    expect(slide.texts).toEqual(['SCHEDULE', 'item 1', '7/1–7/2', 'item 2', 'item 3', '7/3–7/4']);
    const bars = ofKind(slide, 'roundRect');
    expect(bars).toHaveLength(2);
    // Span: 7/1 to 7/5, four days over 6.05 in.
    expect(near(bars[0].x, 2.35) && near(bars[0].w, 3.025) && bars[0].fill === '185fa5').toBe(true);
    expect(near(bars[1].x, 2.35 + 3.025) && near(bars[1].w, 3.025) && bars[1].fill === '2b2a27').toBe(true);
    expect(ofKind(slide, 'rect').map((s) => near(s.y, 0.87 + 0.42 * ofKind(slide, 'rect').indexOf(s) + 0.03))).toEqual([true, true, true]);
  });

  it('a call sheet shows 14 of 15 call groups in two columns of seven', async () => {
    const store = schedule((b) => b.withDay({ date: '2026-07-19', callGroups: 15, blocks: [30, 90] }));
    const { slides } = await deckOf(store);
    const sheet = slides.find((s) => header(s) === 'SCHEDULE · Call Sheet · Day 1')!;
    const groups = sheet.shapes.filter((s) => /^group \d+$/.test(s.text));
    expect(groups.map((g) => g.text)).toEqual(Array.from({ length: 14 }, (_, i) => `group ${i + 1}`));
    expect(near(groups[7].x, 5.25) && near(groups[7].y, 2.95) && near(groups[6].y, 2.95 + 0.36 * 6)).toBe(true);
    expect(ofKind(sheet, 'line')).toHaveLength(14);
    expect(sheet.texts).toContain('10:00');
    expect(sheet.texts).toContain('Shoot　CALL SHEET');
  });

  it('info cells share the width; the tax ID adds a fourth; the contact line lists those on call', async () => {
    const store = schedule((b) =>
      b
        .with({ meta: { title: 'Shoot', client: 'Acme', taxId: '12345678', version: 1, logo: null } })
        .withCrew({ role: 'Producer', name: 'Ann', phone: '0911' }, { role: 'Driver', name: 'Bo', phone: '0922', onCall: false })
        .withDay(),
    );
    const { slides } = await deckOf(store);
    const sheet = slides.find((s) => header(s).startsWith('SCHEDULE · Call Sheet'))!;
    const cells = ofKind(sheet, 'rect').filter((s) => near(s.h, 0.8));
    const w = (9.1 - 0.36) / 4;
    expect(cells.map((c) => near(c.w, w))).toEqual([true, true, true, true]);
    expect(near(cells[3].x, 0.45 + 3 * (w + 0.12))).toBe(true);
    expect(sheet.texts).toEqual(expect.arrayContaining(['Call', '08:00', 'Est. wrap', '—', 'Production', 'Acme', 'Tax ID', '12345678']));
    expect(sheet.texts).toContain('Contacts　Producer Ann　0911　　');
  });

  it('rundown: four blocks a slide with rules between them, up to five thumbnails, the parking picture', async () => {
    const store = schedule((b) =>
      b
        .withCuts(7, 'f1', { imageRef: tinyPng })
        .withDay({ date: '2026-07-19', callTime: '07:30', blocks: [30, 90, 60, 30, 45] })
        .blockWith(1, { cutIds: ['gone', 'c1', 'c2', 'c3', 'c4', 'c5', 'c6'], loc: 'Studio', props: 'Cups', parkImage: tinyPng }),
    );
    const { slides } = await deckOf(store, { ids: ['schedule'] });
    const rundown = slides.filter((s) => header(s) === 'SCHEDULE · Rundown · Day 1 · 2026-07-19');
    expect(rundown).toHaveLength(2);
    const [first, second] = rundown;
    expect(first.texts.slice(1, 4)).toEqual(['07:30–08:00', 'Shoot', 'block 1']);
    expect(second.texts.slice(1, 4)).toEqual(['11:00–11:45', 'Shoot', 'block 5']);
    expect(ofKind(first, 'line')).toHaveLength(3);
    expect(ofKind(second, 'line')).toHaveLength(0);
    const thumbs = ofKind(first, 'picture').filter((p) => near(p.w, 0.78));
    expect(thumbs).toHaveLength(5);
    expect(near(thumbs[4].x, 2.05 + 4 * 0.86) && near(thumbs[0].y, 0.72 + 0.36)).toBe(true);
    expect(first.texts).toEqual(expect.arrayContaining(['01', '05', 'Location Studio', 'Props Cups', 'Parking']));
    expect(first.texts).not.toContain('06');
    const location = withText(first, 'Location Studio')[0];
    const props = withText(first, 'Props Cups')[0];
    expect(near(location.w, 2.15) && near(location.y, 0.72) && near(props.y, 1.0)).toBe(true);
    const park = ofKind(first, 'picture').find((p) => near(p.x, 8.45))!;
    expect(near(park.w, 1.1) && near(park.h, 0.61875)).toBe(true);
  });
});

describe('staff slide', () => {
  inLanguage('en');

  it('24 named contacts fill two columns of 12, the twelfth row at 5.67 in; the 25th is left out', async () => {
    const crew = Array.from({ length: 25 }, (_, i) => ({ role: i === 24 ? 'Caterer' : 'Gaffer', name: `Person ${i + 1}`, phone: '0900' }));
    const store = makeProject().withCrew({ role: 'Director', name: 'Dee', ig: 'dee.films' }, ...crew, { role: 'Producer', name: '  ' }).with({ staffInDeck: true }).store();
    const { slides } = await deckOf(store);
    const [slide] = slides;
    expect(header(slide)).toBe('CONTACTS');
    const names = slide.shapes.filter((s) => s.runs[0]?.size === 12);
    expect(names).toHaveLength(24);
    // Role order first: the director heads the list.
    expect(names[0].text).toBe('Dee　@dee.films');
    const left = names.filter((s) => near(s.x, 0.45 + 1.548));
    const right = names.filter((s) => near(s.x, 5.25 + 1.548));
    expect([left.length, right.length]).toEqual([12, 12]);
    expect(near(left[11].y, 5.67) && near(right[11].y, 5.67)).toBe(true);
    expect(slide.texts).not.toContain('Person 24');
    expect(slide.texts.join('|')).not.toContain('0900');
  });

  it('shows the canonical role with its English name under it', async () => {
    const store = makeProject().withCrew({ role: '導演', name: 'Dee' }).with({ staffInDeck: true }).store();
    const { slides } = await deckOf(store);
    expect(slides[0].texts).toEqual(['CONTACTS', '導演', 'Director', 'Dee']);
  });
});

describe('text faces', () => {
  it.each([
    ['zh', 'PingFang TC'],
    ['en', 'Arial'],
    ['ja', 'Yu Gothic'],
  ] as const)('%s uses %s', async (lang, face) => {
    initLanguage({ lang });
    try {
      const { slides } = await deckOf(makeProject().withCuts(1).store());
      expect(slides[0].shapes[0].runs[0].face).toBe(face);
    } finally {
      initLanguage({ lang: 'zh' });
    }
  });
});
