// The main window as a user meets it: top bar, sidebar, status line, theme,
// cover and agenda, and the start parameters.
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject, tinyPng } from '../../ui/core/test-fixtures';
import { openDemo, statusText } from './helpers';

const twoFilms = makeProject().titled('Two films').withCuts(3).hidden(2).withFilms(2).withCuts(2, 'f2');
const withDay = makeProject()
  .titled('Shoot day')
  .withCuts(1)
  .with({
    days: [
      {
        id: 'd1',
        date: '2026-07-19',
        callTime: '07:30',
        rundown: [
          { id: 'b1', durMin: 30, type: 'call' },
          { id: 'b2', durMin: 90, type: 'shoot' },
        ],
      },
    ],
    contacts: [
      { role: 'Producer', name: 'Amy', phone: '1' },
      { role: 'Director', name: '   ', phone: '2' },
      { role: 'DP', name: 'Bo', phone: '3' },
    ],
    refPages: { tone: [{ id: 'r1', imageRef: null, title: 'a', note: '' }, { id: 'r2', imageRef: null, title: '', note: '' }] },
  });
const noDays = makeProject().titled('No days').withCuts(1).with({ days: [] });
const scheduleMode = makeProject().titled('Call sheet only').withCuts(2).with({ mode: 'schedule' });
const ownLogo = makeProject().titled('Own logo').withCuts(1).with({ meta: { title: 'Own logo', client: 'Acme', logo: tinyPng } });

const rig = usePageRig({
  demos: {
    'two-films': twoFilms.document(),
    'shoot-day': withDay.document(),
    'no-days': noDays.document(),
    'schedule-mode': scheduleMode.document(),
    'own-logo': ownLogo.document(),
  },
});

describe('top bar', () => {
  test('without the host bridge the project buttons are hidden and the rest is wired to what exists', async () => {
    const page = await rig.open('?lang=en');
    for (const id of ['btn-hub', 'btn-save', 'btn-saveas']) expect(await page.isHidden('#' + id), id).toBe(true);
    expect(await page.isVisible('#btn-theme')).toBe(true);
    expect(await page.getAttribute('#proj-name', 'title')).toBe('Click to rename');
    expect(await page.getAttribute('#proj-name', 'data-ph')).toBe('Project name');
    expect(await page.textContent('.topbar .tag')).toBe('PPM');
    // Undo and redo are touch-only buttons; a mouse-driven window has no use for them.
    expect(await page.isHidden('#btn-undo')).toBe(true);
  });

  test('the project name is saved on focus loss, trimmed, and shown on the agenda', async () => {
    const page = await rig.open('?lang=en&chap=agenda');
    await page.click('#proj-name');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('  Night Shoot  ');
    await page.click('#statusbar');
    expect(await page.textContent('.ag-title')).toBe('Night Shoot');
    expect(await page.textContent('#proj-name')).toBe('Night Shoot');
  });

  test('the theme toggles, persists under nuvTheme and survives a reload', async () => {
    const page = await rig.open('?lang=en');
    const root = () => page.evaluate(() => document.documentElement.dataset.theme);
    expect(await root()).toBe('light');
    expect(await page.textContent('#btn-theme')).toBe('Dark');
    await page.click('#btn-theme');
    expect(await root()).toBe('dark');
    expect(await page.textContent('#btn-theme')).toBe('Light');
    expect(await page.evaluate(() => localStorage.getItem('nuvTheme'))).toBe('dark');
    await page.reload();
    await page.waitForSelector('.topbar');
    expect(await root()).toBe('dark');
    await page.click('#btn-theme');
    expect(await page.evaluate(() => localStorage.getItem('nuvTheme'))).toBe('light');
  });
});

describe('theme palette and type', () => {
  const palette: [string, string, string][] = [
    ['--bg', '#efeee8', '#0c0c0e'],
    ['--card', '#ffffff', '#141416'],
    ['--ink', '#1f1e1d', '#f4f3f1'],
    ['--ink2', '#5f5e5a', '#bfbdb8'],
    ['--muted', '#8f8d87', '#928f8a'],
    ['--faint', '#b4b2aa', '#6a6863'],
    ['--line', 'rgba(0, 0, 0, .13)', 'rgba(255, 255, 255, .17)'],
    ['--line2', 'rgba(0, 0, 0, .07)', 'rgba(255, 255, 255, .09)'],
    ['--hover', '#f6f5f1', '#1c1c20'],
    ['--placeholder', '#e7e5dd', '#242428'],
    ['--vo', '#185fa5', '#5cabff'],
    ['--sup', '#3b6d11', '#ff9b45'],
  ];

  test('both themes carry the exact palette; light applies when nothing is stored', async () => {
    const light = await rig.open('?lang=en');
    const dark = await rig.open('?lang=en', { storage: { nuvTheme: 'dark' } });
    // Colours are compared as the browser resolves them, so #fff and #ffffff agree.
    const resolve = (page: typeof light, column: 1 | 2) =>
      page.evaluate(
        (rows) => {
          const probe = document.createElement('i');
          document.body.appendChild(probe);
          const color = (value: string) => {
            probe.style.color = value;
            return getComputedStyle(probe).color;
          };
          const result = rows.map(([name, expected]) => [color(`var(${name})`), color(expected)]);
          probe.remove();
          return result;
        },
        palette.map((row) => [row[0], row[column]]),
      );
    for (const [page, column] of [[light, 1], [dark, 2]] as const) {
      const pairs = await resolve(page, column);
      pairs.forEach(([actual, expected], i) => expect(actual, palette[i][0]).toBe(expected));
    }
  });

  test.each([
    ['zh', 'zh-Hant', '-apple-system, PingFang TC, Noto Sans TC, Helvetica Neue, Inter, system-ui, sans-serif', 'auto'],
    ['en', 'en', '-apple-system, Inter, Helvetica Neue, system-ui, sans-serif', 'auto'],
    ['ja', 'ja', '-apple-system, Hiragino Sans, Hiragino Kaku Gothic ProN, Yu Gothic, Noto Sans JP, system-ui, sans-serif', 'strict'],
  ])('the %s interface uses its own font stack', async (lang, docLang, stack, lineBreak) => {
    const page = await rig.open(`?lang=${lang}`);
    const style = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      font: getComputedStyle(document.body).fontFamily,
      lineBreak: getComputedStyle(document.body).lineBreak,
      size: getComputedStyle(document.body).fontSize,
    }));
    expect(style.lang).toBe(docLang);
    expect(style.font.replace(/"/g, '')).toBe(stack);
    expect(style.lineBreak).toBe(lineBreak);
    expect(style.size).toBe('15px');
  });
});

describe('sidebar and modes', () => {
  test('every chapter is listed in table order, the current one marked; a click switches chapter', async () => {
    const page = await rig.open('?lang=zh');
    const chapters = await page.$$eval('.chap', (els) => els.map((el) => [el.getAttribute('data-chapter'), el.querySelector('.chap-sub')?.textContent]));
    expect(chapters.map((c) => c[0])).toEqual(['agenda', 'tone', 'rhythm', 'storyboard', 'references', 'actor', 'wardrobe', 'setting', 'location', 'staff', 'schedule']);
    // Chinese shows the label under the English caption.
    expect(chapters[3][1]).toBe('分鏡');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('storyboard');
    await page.click('.chap[data-chapter="staff"]');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('staff');
    expect(await page.isVisible('#staff-area')).toBe(true);
    expect(await page.isHidden('#nuv-area')).toBe(true);
    expect(await page.isHidden('#inspector')).toBe(true);
  });

  test('schedule mode lists only storyboard and schedule; switching jumps there and back keeps the chapter', async () => {
    const page = await openDemo(rig, 'schedule-mode', 'Call sheet only');
    expect(await page.$$eval('.chap .chap-cap', (els) => els.map((el) => el.textContent))).toEqual(['STORYBOARD', 'SCHEDULE']);
    expect(await page.textContent('.mode-switch')).toBe('⇱ Expand to full PPM');
    expect(await page.getAttribute('.mode-switch', 'title')).toBe('Same project file — switch anytime');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('schedule');

    await page.click('.mode-switch');
    expect(await page.textContent('.mode-switch')).toBe('⇲ Schedule-only mode');
    expect(await page.$$eval('.chap', (els) => els.length)).toBe(11);
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('schedule');

    await page.click('.chap[data-chapter="storyboard"]');
    await page.click('.mode-switch');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('schedule');
  });
});

describe('status line', () => {
  test('agenda, storyboard, staff, schedule and reference pages each show their facts', async () => {
    const films = await openDemo(rig, 'two-films', 'Two films');
    // Hidden cuts count; the film name leads when there are several films.
    expect(await statusText(films)).toBe('STORYBOARD Version A 3 shots PAGES 1 Drag ⠿ to reorder · click text to edit · ⌘/Shift-click to multi-select');

    const page = await openDemo(rig, 'shoot-day', 'Shoot day');
    expect(await statusText(page)).toBe('STORYBOARD 1 shots PAGES 1 Drag ⠿ to reorder · click text to edit · ⌘/Shift-click to multi-select');
    const cases: [string, string][] = [
      ['agenda', 'PPM 10 chapters Pick a chapter on the left, or click an agenda item'],
      ['staff', 'CONTACTS Crew PEOPLE 2 Same list as the call sheet · phone numbers hidden here'],
      ['schedule', 'SHOOT DAY 2026-07-19 CALL 07:30 WRAP 09:30 Call sheet first · that day’s shooting schedule below'],
      ['tone', 'LOOK & FEEL ITEMS 2 Drop reference images + notes to align the client on look & feel'],
      ['location', 'LOCATIONS ITEMS 0 Drop reference images + notes to align the client on look & feel'],
    ];
    for (const [chapter, expected] of cases) {
      await page.click(`.chap[data-chapter="${chapter}"]`);
      expect(await statusText(page), chapter).toBe(expected);
    }

    const empty = await openDemo(rig, 'no-days', 'No days', '&chap=schedule');
    expect(await statusText(empty)).toBe('SHOOT DAY (TBD) CALL — WRAP — Call sheet first · that day’s shooting schedule below');
  });

  test('Chinese and Japanese show the sub-caption of a reference page beside its caption', async () => {
    const zh = await rig.open('?lang=zh&chap=actor');
    expect(await statusText(zh)).toMatch(/^ACTOR 演員 項目 \d+ 貼參考圖＋說明，向客戶對齊調性$/);
    const ja = await rig.open('?lang=ja&chap=actor');
    expect(await statusText(ja)).toMatch(/^ACTOR キャスト /);
  });

  test('a current chapter missing from the table renders as the agenda', async () => {
    const page = await rig.open('?lang=en&bench');
    await page.evaluate(() => globalThis.__nuvDebug!.store.setChapter('no-such-chapter'));
    expect(await page.isVisible('#agenda-area')).toBe(true);
    expect(await statusText(page)).toMatch(/^PPM 10 chapters/);
    expect(await page.$$eval('.chap.on', (els) => els.length)).toBe(0);
  });
});

describe('cover and agenda', () => {
  test('the agenda lists every chapter but the agenda, numbered, and an item opens its chapter', async () => {
    const page = await rig.open('?lang=en&chap=agenda');
    const items = await page.$$eval('.ag-item', (els) => els.map((el) => (el as HTMLElement).innerText.replace(/\s+/g, ' ').trim()));
    expect(items).toHaveLength(10);
    expect(items[0]).toBe('01 LOOK & FEEL');
    expect(items[9]).toBe('10 SCHEDULE');
    expect(await page.textContent('.agenda-page .ag-sub')).toContain('PPM — Pre-Production Meeting・Sample Productions');
    await page.click('.ag-item[data-chapter="references"]');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('references');
  });

  test('title and client are edited in place and saved trimmed when they lose focus', async () => {
    const page = await rig.open('?lang=en&chap=agenda&bench');
    await page.click('.ag-client');
    await page.keyboard.press('Control+A');
    await page.keyboard.type(' Studio North ');
    // Moving straight to the other field keeps the caret there, render or not.
    await page.click('.ag-title');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-meta'))).toBe('title');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Rain Check');
    await page.keyboard.press('Escape');
    const meta = await page.evaluate(() => globalThis.__nuvDebug!.store.get().meta);
    expect(meta.client).toBe('Studio North');
    expect(meta.title).toBe('Rain Check');
    expect(await page.textContent('#proj-name')).toBe('Rain Check');
  });

  test('the logo is replaced from a picked image, reset to the default, and the default logo is honoured', async () => {
    const defaultLogo = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==';
    const page = await rig.open('?lang=en&chap=agenda', { storage: { nuvDefaultLogo: defaultLogo } });
    const logoSrc = () => page.getAttribute('.cover-logo img', 'src');
    expect(await logoSrc()).toBe(defaultLogo);
    expect(await page.isVisible('[data-logoreset]')).toBe(false);
    expect(await page.getAttribute('.cover-logo', 'title')).toBe('Click to replace logo');

    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('.cover-logo')]);
    expect(await chooser.element().getAttribute('accept')).toBe('image/png,image/svg+xml,image/webp,image/jpeg');
    await chooser.setFiles({ name: 'logo.png', mimeType: 'image/png', buffer: Buffer.from(tinyPng.split(',')[1], 'base64') });
    await page.waitForFunction(() => document.querySelector('.cover-logo img')?.getAttribute('src')?.startsWith('data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIA'));
    expect(await page.textContent('[data-logoreset]')).toBe('Reset to default');

    await page.click('[data-logoreset]');
    expect(await logoSrc()).toBe(defaultLogo);
  });

  test('without any logo the built-in placeholder drawing is shown', async () => {
    const page = await openDemo(rig, 'own-logo', 'Own logo', '&chap=agenda');
    expect(await page.getAttribute('.cover-logo img', 'src')).toBe(tinyPng);
    await page.click('[data-logoreset]');
    const src = (await page.getAttribute('.cover-logo img', 'src'))!;
    expect(src.startsWith('data:image/svg+xml;charset=utf-8,')).toBe(true);
    const svg = decodeURIComponent(src.slice(src.indexOf(',') + 1));
    expect(svg).toContain('viewBox="0 0 200 120"');
    expect(svg).toContain('d="M62 78l22-26 16 19 12-13 26 20z"');
    expect(svg).toContain('stroke-dasharray="7 6"');
  });
});

describe('start parameters', () => {
  test('a demo replaces the project and chap picks the chapter', async () => {
    const page = await openDemo(rig, 'shoot-day', 'Shoot day', '&chap=schedule');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('schedule');
    expect(await page.isVisible('#schedule-view')).toBe(true);
  });

  test.each([
    ['a name with a path in it', '../package'],
    ['a name with a slash', 'shoot-day/x'],
    ['a missing sample (the host answers with the page)', 'no-such-sample'],
    ['an empty dot part', 'shoot-day..x'],
  ])('%s is ignored and the sample project stays', async (_, name) => {
    const page = await rig.open(`?lang=en&demo=${encodeURIComponent(name)}&chap=bogus`);
    await page.waitForTimeout(300);
    expect(await page.textContent('#proj-name')).toBe('Sample — Brand Film');
    expect(await page.getAttribute('.chap.on', 'data-chapter')).toBe('storyboard');
  });

  test('the first render is stamped for the start-up benchmark', async () => {
    const page = await rig.open('?lang=en');
    await page.waitForFunction(() => document.documentElement.dataset.firstRender);
    const stamp = Number(await page.evaluate(() => document.documentElement.dataset.firstRender));
    const now = await page.evaluate(() => performance.timeOrigin + performance.now());
    expect(stamp).toBeGreaterThan(now - 60_000);
    expect(stamp).toBeLessThanOrEqual(now);
  });
});
