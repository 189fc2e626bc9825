// The storyboard as a user meets it: pages, markers, film tabs, switches, the
// VO script, selection by click, the toolbar, and in-place editing.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject, tinyPng } from '../../ui/core/test-fixtures';
import { cardByDesc, cutDescs, cutNumbers, documentOf, openDemo, statusText, toolbarButtons, toolbarText } from './helpers';

const demos = {
  'all-hidden': makeProject().titled('All hidden').withCuts(3).hidden(1, 2, 3).document(),
  'hidden-runs': makeProject().titled('Hidden runs').withCuts(6).hidden(1, 2, 3, 5).withScout(5).document(),
  portrait: makeProject().titled('Portrait').withCuts(13).with({ aspect: '9:16' }).document(),
  board: makeProject()
    .titled('Board')
    .withCuts(6)
    .grouped(1, 2)
    .withVo('line one', '', 'line three', '', '', '')
    .withSeconds(3, 4, undefined, 5)
    .document(),
  films: makeProject().titled('Films').withCuts(2).withFilms(2).withCuts(3, 'f2').document(),
  frames: makeProject().titled('Frames').withCuts(4).document(),
  long: makeProject().titled('Long').withCuts(20).document(),
  'hidden-mate': makeProject().titled('Hidden mate').withCuts(3).grouped(1, 2).hidden(2).document(),
  scout: makeProject()
    .titled('Scout')
    .withCuts(3)
    .withScout(1, { focal: 35, system: 's35' })
    .withScout(2, { focal: 50, system: 'ff' })
    .document(),
  'scout-films': makeProject().titled('Scout films').withFilms(2).withCuts(2).withScout(1).withCuts(2, 'f2').document(),
  'nine-hidden': makeProject().titled('Nine hidden').withCuts(9).hidden(5).document(),
  'bad-frames': (() => {
    const doc = makeProject().titled('Bad frames').withCuts(2).document();
    const cuts = doc.cuts as { imageRef?: unknown }[];
    cuts[0].imageRef = 'javascript:alert(1)';
    cuts[1].imageRef = 'data:image/png;base64,bm90IGEgcGljdHVyZQ==';
    return doc;
  })(),
};

const rig = usePageRig({ demos });

const pageLabels = (page: Page) => page.$$eval('#nuv-area .page-label', (els) => els.map((el) => el.textContent));
const selectedDescs = (page: Page) => page.$$eval('#nuv-area .cut.sel [data-field="desc"]', (els) => els.map((el) => el.textContent));
const focusedField = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return el?.dataset.field ? `${el.closest('.cut')?.querySelector('[data-field="desc"]')?.textContent}:${el.dataset.field}` : null;
  });

describe('pages and markers', () => {
  test('a film whose cuts are all hidden shows one page of empty slots and no marker', async () => {
    const page = await openDemo(rig, 'all-hidden', 'All hidden');
    expect(await page.$$eval('#nuv-area .page', (els) => els.length)).toBe(1);
    expect(await page.$$eval('#nuv-area .cut', (els) => els.length)).toBe(0);
    expect(await page.$$eval('#nuv-area .cut-slot', (els) => els.length)).toBe(8);
    expect(await page.$$eval('#nuv-area .hid-mark', (els) => els.length)).toBe(0);
    expect(await pageLabels(page)).toEqual(['NUV · Page 1 / 1 · A5 landscape']);
    // The empty page still offers the way back.
    await page.click('.hid-all');
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02', 'SHOT 03']);
  });

  test('hidden runs share one marker: a head bar on the first shown card, a tail bar after a shown card', async () => {
    const page = await openDemo(rig, 'hidden-runs', 'Hidden runs');
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02']);
    const first = cardByDesc(page, 'f1 cut 4');
    expect(await first.locator('.hid-head').getAttribute('title')).toBe('3 hidden — click to show');
    expect(await first.locator('.hid-tail').getAttribute('title')).toBe('1 hidden (incl. scout) — click to show');
    expect(await cardByDesc(page, 'f1 cut 6').locator('.hid-mark').count()).toBe(0);

    await first.locator('.hid-head').click();
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02', 'SHOT 03', 'SHOT 04', 'SHOT 05']);
    expect(await page.$$eval('#nuv-area .hid-mark', (els) => els.length)).toBe(1);
  });

  test('a 9:16 project with 13 cuts has 2 dense pages or 4 roomy ones', async () => {
    const page = await openDemo(rig, 'portrait', 'Portrait');
    expect(await page.$$eval('#nuv-area .page.portrait', (els) => els.length)).toBe(2);
    expect(await page.$$eval('#nuv-area .page.comfy', (els) => els.length)).toBe(0);
    expect((await pageLabels(page))[1]).toBe('NUV · Page 2 / 2 · Portrait 9:16');
    expect(await page.textContent('[data-dense].on')).toBe('Dense');
    await page.click('[data-dense="0"]');
    expect(await page.$$eval('#nuv-area .page.portrait.comfy', (els) => els.length)).toBe(4);
    expect(await page.textContent('[data-dense].on')).toBe('Large');
    expect(await page.getAttribute('[data-dense="0"]', 'title')).toBe('4 columns · 4 per page, easy reading');
    const columns = await page.$eval('#nuv-area .page .cuts', (el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);
    expect(columns).toBe(4);
  });

  test('the Grid row only exists for 9:16 projects', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    expect(await page.$$eval('[data-dense]', (els) => els.length)).toBe(0);
    const columns = await page.$eval('#nuv-area .page .cuts', (el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);
    expect(columns).toBe(4);
  });

  test('with Duration on, every page label carries the seconds summary', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowSec: '1' } });
    expect(await pageLabels(page)).toEqual(['NUV · Page 1 / 1 · A5 landscape · 12s total（15s -3） · 3 not set']);
  });
});

describe('re-rendering', () => {
  test('cards and frames keep their elements; a changed card keeps its frame and gets only its changed parts anew', async () => {
    const page = await openDemo(rig, 'frames', 'Frames', '&bench');
    await page.evaluate((png) => {
      const store = globalThis.__nuvDebug!.store;
      for (const cut of store.get().cuts) store.setImage(cut.id, png);
    }, tinyPng);
    type Tagged = Element & { tag?: string };
    const tag = () =>
      page.evaluate(() =>
        document.querySelectorAll<HTMLElement & { tag?: string }>('#nuv-area .cut').forEach((card, i) => {
          card.tag = `card${i}`;
          (card.querySelector('img') as HTMLImageElement & { tag?: string }).tag = `img${i}`;
          (card.querySelector('.cut-desc') as HTMLElement & { tag?: string }).tag = `desc${i}`;
        }),
      );
    const tags = () =>
      page.$$eval('#nuv-area .cut', (cards) =>
        cards.map((card) => ['.', 'img', '.cut-desc'].map((part) => ((part === '.' ? card : card.querySelector(part)) as Tagged & { tag?: string }).tag ?? 'new')),
      );
    await tag();
    await page.click('#nuv-area .board-page', { position: { x: 5, y: 5 } });
    expect(await tags()).toEqual([0, 1, 2, 3].map((i) => [`card${i}`, `img${i}`, `desc${i}`]));

    // Selecting changes the card's own classes: nothing in it is rebuilt.
    await cardByDesc(page, 'f1 cut 2').locator('.cut-no').click();
    expect(await tags()).toEqual([0, 1, 2, 3].map((i) => [`card${i}`, `img${i}`, `desc${i}`]));
    expect(await page.$eval('#nuv-area .cut.sel img', (img) => (img as HTMLImageElement).src)).toBe(tinyPng);

    // A changed description is a new part inside the same card.
    await page.evaluate(() => globalThis.__nuvDebug!.store.editField('c2', 'desc', 'changed'));
    await page.evaluate(() => globalThis.__nuvDebug!.store.emit());
    const after = await tags();
    expect(after[1]).toEqual(['card1', 'img1', 'new']);
    expect([after[0], after[2], after[3]]).toEqual([0, 2, 3].map((i) => [`card${i}`, `img${i}`, `desc${i}`]));
    expect(await cardByDesc(page, 'changed').count()).toBe(1);
  });

  // Whatever sequence of changes the board went through, patching cards in
  // place must leave exactly the page a render from scratch builds; and the
  // pages themselves stay the same elements as long as there are as many.
  type Step = [name: string, step: (png: string) => void, pages: number];
  const boardSteps: Step[] = [
    ['frames', (png) => ['c1', 'c3'].forEach((id) => globalThis.__nuvDebug!.store.setImage(id, png)), 1],
    ['select', () => globalThis.__nuvDebug!.store.select('c2'), 1],
    ['size and duration', () => (globalThis.__nuvDebug!.store.setShowShot(true), globalThis.__nuvDebug!.store.setShowSec(true)), 1],
    ['move', () => globalThis.__nuvDebug!.store.moveGroup('c5', 'c1'), 1],
    ['hide', () => globalThis.__nuvDebug!.store.setHidden('c4', true), 1],
    ['edit', () => globalThis.__nuvDebug!.store.editField('c6', 'vo', 'new line'), 1],
    ['add', () => void globalThis.__nuvDebug!.store.addCutAfter('c6'), 1],
    ['delete', () => void globalThis.__nuvDebug!.store.deleteCut('c3'), 1],
    ['size off', () => globalThis.__nuvDebug!.store.setShowShot(false), 1],
    ['seconds', () => void globalThis.__nuvDebug!.store.editSec('c2', '5'), 1],
  ];
  const longSteps: Step[] = [
    ['duration', () => globalThis.__nuvDebug!.store.setShowSec(true), 3],
    ['move across pages', () => globalThis.__nuvDebug!.store.moveGroup('c18', 'c2'), 3],
    ['add at the start', () => void globalThis.__nuvDebug!.store.addCutAfter('c1'), 3],
    ['hide on page two', () => globalThis.__nuvDebug!.store.setHidden('c10', true), 3],
    ['a fourth page', () => ['c3', 'c4', 'c5', 'c6', 'c7', 'c8', 'c9'].forEach((id) => globalThis.__nuvDebug!.store.addCutAfter(id)), 4],
    ['back to three', () => ['c3', 'c4', 'c5'].forEach((id) => globalThis.__nuvDebug!.store.deleteCut(id)), 3],
  ];
  test.each([
    ['board', 'Board', boardSteps, ['NUV · Page 1 / 1 · A5 landscape · 8s total · 3 not set']],
    ['long', 'Long', longSteps, ['NUV · Page 1 / 3 · A5 landscape', 'NUV · Page 2 / 3 · A5 landscape', 'NUV · Page 3 / 3 · A5 landscape']],
  ] as [string, string, Step[], string[]][])('after a run of changes the "%s" board is exactly what a fresh render builds', async (demo, title, steps, labels) => {
    const page = await openDemo(rig, demo, title, '&bench');
    const board = () =>
      page.$eval('#nuv-area', (el) => {
        const copy = el.cloneNode(true) as HTMLElement;
        // Pictures are filled in asynchronously, at their drawn size.
        copy.querySelectorAll('img').forEach((img) => img.removeAttribute('src'));
        return copy.innerHTML;
      });
    const fresh = async () => {
      const patched = await board();
      await page.evaluate(() => {
        document.querySelector('#nuv-area')!.replaceChildren();
        globalThis.__nuvDebug!.store.emit();
      });
      return { patched, fresh: await board() };
    };
    let pages = (await pageLabels(page)).length;
    for (const [name, step, after] of steps) {
      await page.evaluate((tag) => document.querySelectorAll<HTMLElement & { tagged?: string }>('#nuv-area .board-page').forEach((el) => (el.tagged = tag)), name);
      await page.evaluate(`(${step.toString()})(${JSON.stringify(tinyPng)}); globalThis.__nuvDebug.store.emit();`);
      const tags = await page.$$eval('#nuv-area .board-page', (els) => els.map((el) => (el as HTMLElement & { tagged?: string }).tagged));
      expect(tags, name).toEqual(Array.from({ length: after }, (_, i) => (i < pages ? name : undefined)));
      pages = after;
      const { patched, fresh: rebuilt } = await fresh();
      expect(patched, name).toBe(rebuilt);
    }
    expect(await pageLabels(page)).toEqual(labels);
  });
});

describe('print mode', () => {
  test('renders one film without tabs, switches, panel, hidden cuts or editing', async () => {
    const page = await openDemo(rig, 'hidden-runs', 'Hidden runs', '&bench', { storage: { nuvShowVo: '1' } });
    const printed = await page.evaluate(() => {
      const board = globalThis.__nuvDebug!.printBoard('f1');
      return {
        numbers: [...board.querySelectorAll('.cut-no')].map((el) => el.textContent),
        descs: [...board.querySelectorAll('.cut-desc')].map((el) => el.textContent),
        extras: board.querySelectorAll('.film-tabs, .board-switches, .vo-panel, .hid-mark, [contenteditable], .grip, button').length,
        labels: [...board.querySelectorAll('.page-label')].map((el) => el.textContent),
        pages: board.querySelectorAll('.page').length,
      };
    });
    expect(printed).toEqual({
      numbers: ['SHOT 01', 'SHOT 02'],
      descs: ['f1 cut 4', 'f1 cut 6'],
      extras: 0,
      labels: ['NUV · Page 1 / 1 · A5 landscape'],
      pages: 1,
    });
  });
});

describe('film tabs', () => {
  test('the current tab is renamed in place; a blank name springs back', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    const name = page.locator('.film-tab.on [data-filmname]');
    expect(await name.getAttribute('data-ph')).toBe('Version name');
    expect(await page.getAttribute('.film-tab:not(.on)', 'title')).toBe('Switch to this version');
    await name.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type(' Director cut ');
    await page.keyboard.press('Enter');
    expect(await page.evaluate(() => document.activeElement?.hasAttribute('data-filmname'))).toBe(true);
    await page.click('#statusbar');
    expect(await page.textContent('.film-tab.on .film-name')).toBe('Director cut');
    expect(await statusText(page)).toMatch(/^STORYBOARD Director cut 2 shots/);
    expect((await page.$$eval('#nuv-area .page-label', (els) => els.map((e) => e.textContent)))[0]).toBe('NUV · Director cut · Page 1 / 1 · A5 landscape');

    await name.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.click('#statusbar');
    expect(await page.textContent('.film-tab.on .film-name')).toBe('Director cut');
  });

  test('another tab switches film; its cuts number from 01 with the film letter', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await page.click('.film-tab:not(.on)');
    expect(await page.textContent('.film-tab.on .film-name')).toBe('Version B');
    expect(await cutNumbers(page)).toEqual(['SHOT B-01', 'SHOT B-02', 'SHOT B-03']);
  });

  test('deleting a version asks first, naming it and its shots', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    const messages: string[] = [];
    let accept = false;
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      void (accept ? dialog.accept() : dialog.dismiss());
    });
    const second = page.locator('.film-tab:not(.on) [data-delfilm]');
    expect(await second.getAttribute('title')).toBe('Delete this version (and its shots)');
    await second.click();
    expect(messages).toEqual(['Delete “Version B”? Its 3 shots (incl. schedule assignments) will be removed.']);
    expect(await page.$$eval('.film-tab', (els) => els.length)).toBe(2);
    accept = true;
    await second.click();
    expect(await page.$$eval('.film-tab', (els) => els.length)).toBe(1);
    // The last version cannot be deleted, so it offers no ✕.
    expect(await page.$$eval('[data-delfilm]', (els) => els.length)).toBe(0);
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02']);
  });

  test('"+ Version" adds the next lettered version and shows it', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    expect(await page.getAttribute('[data-addfilm]', 'title')).toBe('One PPM, multiple films: each version numbers from SHOT 01');
    await page.click('[data-addfilm]');
    expect(await page.textContent('.film-tab.on .film-name')).toBe('Version C');
    expect(await page.$$eval('#nuv-area .cut', (els) => els.length)).toBe(0);
  });
});

describe('display switches', () => {
  test('Size, Duration and VO Script toggle their rows and persist', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    expect(await page.$$eval('.cut-meta', (els) => els.length)).toBe(0);
    await page.click('[data-showfield="shot"]');
    expect(await page.$$eval('.cut-meta .meta-k', (els) => els.map((e) => e.textContent))).toContain('Size');
    await page.click('[data-showfield="sec"]');
    expect(await cardByDesc(page, 'f1 cut 4').locator('[data-field="sec"]').textContent()).toBe('5');
    await page.click('[data-showfield="vo"]');
    expect(await page.isVisible('.vo-panel')).toBe(true);
    expect(await page.evaluate(() => ['nuvShowShot', 'nuvShowSec', 'nuvShowVo'].map((k) => localStorage.getItem(k)))).toEqual(['1', '1', '1']);
    await page.click('[data-showfield="shot"]');
    expect(await page.evaluate(() => localStorage.getItem('nuvShowShot'))).toBe('0');
    expect(await page.$$eval('.cut-meta [data-field="shot"]', (els) => els.length)).toBe(0);
  });

  test('the scout row appears with scout photos; Scout shows them with their camera badge', async () => {
    const page = await openDemo(rig, 'scout', 'Scout');
    expect(await page.$$eval('[data-scoutmode]', (els) => els.map((e) => e.textContent))).toEqual(['Storyboard', 'Scout']);
    await page.click('[data-scoutmode="1"]');
    expect(await page.$$eval('.scout-badge', (els) => els.map((e) => e.textContent))).toEqual(['35mm · S35', '50mm · Full']);
    expect(await cardByDesc(page, 'f1 cut 3').locator('.thumb-empty').textContent()).toBe('+ Scout photo');

    const messages: string[] = [];
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      void dialog.accept();
    });
    // The card's ✕ appears on hover.
    await cardByDesc(page, 'f1 cut 2').locator('.cut-thumb').hover();
    await cardByDesc(page, 'f1 cut 2').locator('[data-clearscout]').click();
    expect(messages.pop()).toBe('Delete this scout photo? Frames are untouched (⌘Z to undo).');
    expect(await page.$$eval('.scout-badge', (els) => els.length)).toBe(1);

    await page.hover('.scout-group');
    await page.click('[data-clearallscout]');
    expect(messages.pop()).toBe('Delete all 1 scout photos? Frames are untouched (⌘Z to undo).');
    // No scout photo left: the row is gone and the frames are back.
    expect(await page.$$eval('[data-scoutmode]', (els) => els.length)).toBe(0);
    expect(await page.$$eval('#nuv-area [data-thumb]', (els) => els.length)).toBe(3);
  });
});

describe('VO script', () => {
  test('lines jump to their card, which flashes', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowVo: '1' } });
    expect(await page.$$eval('.vo-line .vo-text', (els) => els.map((e) => e.textContent))).toEqual(['line one', 'line three']);
    expect(await page.$$eval('.vo-gap', (els) => els.length)).toBe(1);
    expect(await page.textContent('.vo-stats')).toBe('2 lines · 4 words · ≈ 2s read aloud · boards total 12s');
    await page.click('.vo-line >> nth=1');
    const number = cardByDesc(page, 'f1 cut 3').locator('.cut-no');
    expect(await number.getAttribute('class')).toContain('flash');
    expect(await cardByDesc(page, 'f1 cut 1').locator('.cut-no').getAttribute('class')).not.toContain('flash');
  });

  test('"Copy All" puts the plain script on the clipboard and says so for a moment', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowVo: '1' }, permissions: ['clipboard-read', 'clipboard-write'] });
    await page.click('[data-vocopy]');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('line one\nline three');
    expect(await page.textContent('[data-vocopy]')).toBe('Copied');
    await page.waitForFunction(() => document.querySelector('[data-vocopy]')?.textContent === 'Copy All', null, { timeout: 3000 });
  });

  test('when the clipboard is refused, the copy command carries the script', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowVo: '1' } });
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('denied')) } });
      document.addEventListener('copy', (event) => {
        (window as unknown as { copied: string }).copied = String(document.getSelection() ?? (document.activeElement as HTMLTextAreaElement).value);
        void event;
      });
    });
    await page.click('[data-vocopy]');
    await page.waitForFunction(() => document.querySelector('[data-vocopy]')?.textContent === 'Copied');
    expect(await page.evaluate(() => (window as unknown as { copied: string }).copied)).toBe('line one\nline three');
  });

  test('a VO or seconds edit rebuilds the panel without re-rendering the board', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowVo: '1', nuvShowSec: '1' } });
    await page.evaluate(() => {
      (document.querySelector('#nuv-area .page') as HTMLElement & { mark?: number }).mark = 1;
    });
    const card = cardByDesc(page, 'f1 cut 3');
    await card.locator('[data-field="sec"]').click();
    await page.keyboard.type('３．５秒');
    await card.locator('[data-field="vo"]').click();
    await page.keyboard.press('End');
    await page.keyboard.type(' again');
    await page.click('#statusbar');
    expect(await page.textContent('.vo-stats')).toBe('2 lines · 5 words · ≈ 2s read aloud · boards total 15.5s');
    expect(await page.$$eval('.vo-line .vo-text', (els) => els.map((e) => e.textContent))).toEqual(['line one', 'line three again']);
    expect(await page.evaluate(() => (document.querySelector('#nuv-area .page') as HTMLElement & { mark?: number }).mark)).toBe(1);
  });
});

describe('selection by click', () => {
  test('a click selects the card and puts the caret at the end of its description', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    // The card's own margin, beside the frame: not the head, the frame or a text.
    await cardByDesc(page, 'f1 cut 4').click({ position: { x: 2, y: 40 } });
    expect(await selectedDescs(page)).toEqual(['f1 cut 4']);
    expect(await focusedField(page)).toBe('f1 cut 4:desc');
    await page.keyboard.type('!');
    await page.click('#statusbar');
    expect(await cutDescs(page)).toContain('f1 cut 4!');
  });

  test('Ctrl adds, Shift selects a range, Shift without a primary selects one, a click elsewhere clears', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    const head = (n: number) => cardByDesc(page, `f1 cut ${n}`).locator('.cut-no');
    await head(5).click({ modifiers: ['Shift'] });
    expect(await selectedDescs(page)).toEqual(['f1 cut 5']);
    await head(3).click({ modifiers: ['Shift'] });
    expect(await selectedDescs(page)).toEqual(['f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    await head(1).click({ modifiers: ['Control'] });
    expect(await selectedDescs(page)).toEqual(['f1 cut 1', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
    expect(await toolbarText(page)).toMatch(/^4 selected Link as one group ⇒ Assign to block Delete selected ⌘-click to add · Shift-click for a range$/);
    await page.click('#nuv-area .board-page', { position: { x: 5, y: 5 } });
    expect(await selectedDescs(page)).toEqual([]);
  });

  test('a card head click selects without starting an edit', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 2').locator('.cut-no').click();
    expect(await selectedDescs(page)).toEqual(['f1 cut 2']);
    expect(await focusedField(page)).toBeNull();
  });

  test('"Hide" on a card head hides it; "+ Add shot" appends when nothing is selected', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    const card = cardByDesc(page, 'f1 cut 3');
    await card.locator('.cut-head').hover();
    await card.locator('[data-hide]').click();
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6']);
    await page.click('[data-addcut]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6', '']);
    expect(await page.$$eval('#nuv-area .cut.sel', (els) => els.length)).toBe(1);
    expect(await page.$eval('#nuv-area .cut.sel', (el) => el === el.parentElement!.querySelectorAll('.cut')[5])).toBe(true);
  });
});

describe('storyboard toolbar', () => {
  test('one selected cut offers its actions; a grouped one offers to unlink', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 2').locator('.cut-no').click();
    expect(await toolbarButtons(page)).toEqual(['Add shot (after)', '+ Link shots', 'Unlink group', '+ VO', '+ Super', '✏️ Sketch', '⇒ Assign to block', 'Duplicate', 'Hide', 'Delete']);
    expect(await toolbarText(page)).toContain('SHOT 01-2');
    expect(await toolbarText(page)).toContain('Linked shots: drag any one and the group moves together · unlink to split');
    await page.click('[data-tb="unlink"]');
    expect(await cutNumbers(page)).toEqual(['SHOT 01', 'SHOT 02', 'SHOT 03', 'SHOT 04', 'SHOT 05', 'SHOT 06']);
    expect(await page.$$eval('.cut-no.flash', (els) => els.length)).toBe(6);
  });

  test('"Unlink group" is absent when the group mates are all hidden', async () => {
    const page = await openDemo(rig, 'hidden-mate', 'Hidden mate');
    await cardByDesc(page, 'f1 cut 1').locator('.cut-no').click();
    expect(await toolbarButtons(page)).not.toContain('Unlink group');
  });

  test('"Add shot (after)" inserts after the whole group and flashes from there on', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 1').locator('.cut-no').click();
    await page.click('[data-tb="after"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', '', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6']);
    const flashing = await page.$$eval('#nuv-area .cut-no', (els) => els.map((el) => el.classList.contains('flash')));
    expect(flashing).toEqual([false, false, true, true, true, true, true]);
  });

  test('"+ VO" opens an empty VO row with the caret in it; leaving it empty closes it again', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 4').locator('.cut-no').click();
    await page.click('[data-tb="vo"]');
    expect(await focusedField(page)).toBe('f1 cut 4:vo');
    expect(await toolbarButtons(page)).not.toContain('+ VO');
    await page.click('#statusbar');
    await cardByDesc(page, 'f1 cut 5').locator('.cut-no').click();
    expect(await cardByDesc(page, 'f1 cut 4').locator('[data-field="vo"]').count()).toBe(0);

    await page.click('[data-tb="sup"]');
    await page.keyboard.type('  ON SCREEN  ');
    await page.click('#statusbar');
    await cardByDesc(page, 'f1 cut 1').locator('.cut-no').click();
    expect(await cardByDesc(page, 'f1 cut 5').locator('[data-field="sup"]').textContent()).toBe('ON SCREEN');
  });

  test('duplicate, hide and delete act on the selected cut', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 3').locator('.cut-no').click();
    await page.click('[data-tb="dup"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6']);
    await page.click('[data-tb="hide"]');
    expect(await selectedDescs(page)).toEqual([]);
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6']);
    await cardByDesc(page, 'f1 cut 6').locator('.cut-no').click();
    await page.click('[data-tb="delete"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', 'f1 cut 5']);
  });

  test('several selected cuts are linked into one group, or deleted together', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 3').locator('.cut-no').click();
    await cardByDesc(page, 'f1 cut 6').locator('.cut-no').click({ modifiers: ['Control'] });
    await page.click('[data-tb="link"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 6', 'f1 cut 4', 'f1 cut 5']);
    expect(await cutNumbers(page)).toEqual(['SHOT 01-1', 'SHOT 01-2', 'SHOT 02-1', 'SHOT 02-2', 'SHOT 03', 'SHOT 04']);

    await cardByDesc(page, 'f1 cut 4').locator('.cut-no').click();
    await cardByDesc(page, 'f1 cut 5').locator('.cut-no').click({ modifiers: ['Control'] });
    await page.click('[data-tb="delsel"]');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 6']);
  });
});

describe('in-place editing', () => {
  test('Enter keeps editing, Shift+Enter breaks the line, Escape leaves and keeps the text', async () => {
    const page = await openDemo(rig, 'board', 'Board', '&bench');
    const desc = cardByDesc(page, 'f1 cut 2').locator('[data-field="desc"]');
    await desc.click();
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    expect(await focusedField(page)).toBe('f1 cut 2:desc');
    await page.keyboard.type(' wide');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('then close');
    await page.keyboard.press('Escape');
    expect(await focusedField(page)).toBeNull();
    const project = await documentOf(page);
    expect(project.cuts[1].desc).toBe('f1 cut 2 wide\nthen close');
    // Saved but not re-rendered: the undo step exists.
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.canUndo())).toBe(true);
  });

  test('seconds that do not parse are refused: the next render shows the field as stored', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowSec: '1' } });
    const sec = (n: number) => cardByDesc(page, `f1 cut ${n}`).locator('[data-field="sec"]');
    await sec(3).click();
    await page.keyboard.type('soon');
    await sec(1).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('2,5');
    await page.keyboard.press('Escape');
    await cardByDesc(page, 'f1 cut 5').locator('.cut-no').click();
    expect(await sec(3).textContent()).toBe('');
    expect(await sec(1).textContent()).toBe('25');
  });

  test('placeholders show in empty fields and editable text is not draggable', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 2').locator('.cut-no').click();
    await page.click('[data-tb="after"]');
    const fresh = page.locator('#nuv-area .cut.sel [data-field="desc"]');
    expect(await fresh.getAttribute('data-ph')).toBe('Description');
    expect(await fresh.getAttribute('draggable')).toBe('false');
    const before = await fresh.evaluate((el) => getComputedStyle(el, '::before').content);
    expect(before).toBe('"Description"');
  });
});

describe('states the board must not reach', () => {
  test('hiding the selected cut from its head leaves nothing selected, so nothing acts on it out of sight', async () => {
    const page = await openDemo(rig, 'board', 'Board', '&bench');
    const card = cardByDesc(page, 'f1 cut 3');
    await card.locator('.cut-no').click();
    expect(await toolbarText(page)).toMatch(/^SHOT 02 /);
    await card.locator('.cut-head').hover();
    await card.locator('[data-hide]').click();
    expect(await selectedDescs(page)).toEqual([]);
    expect(await toolbarButtons(page)).toEqual(['+ Import frames']);
    await page.keyboard.press('Delete');
    await page.keyboard.press('Control+d');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 4', 'f1 cut 5', 'f1 cut 6']);
    expect((await documentOf(page)).cuts).toHaveLength(6);
  });

  test('of several selected cuts, the one hidden from its head leaves the selection and the others stay', async () => {
    const page = await openDemo(rig, 'board', 'Board');
    await cardByDesc(page, 'f1 cut 3').locator('.cut-no').click();
    await cardByDesc(page, 'f1 cut 5').locator('.cut-no').click({ modifiers: ['Control'] });
    const card = cardByDesc(page, 'f1 cut 5');
    await card.locator('.cut-head').hover();
    await card.locator('[data-hide]').click();
    expect(await selectedDescs(page)).toEqual(['f1 cut 3']);
    expect(await toolbarText(page)).toMatch(/^SHOT 02 /);
  });

  test('switching to a film without scout photos leaves scout view; so does opening a project without them', async () => {
    const page = await openDemo(rig, 'scout-films', 'Scout films', '&bench');
    await page.click('[data-scoutmode="1"]');
    expect(await page.$$eval('#nuv-area [data-scout]', (els) => els.length)).toBe(2);

    await page.click('.film-tab:not(.on)');
    expect(await page.textContent('.film-tab.on .film-name')).toBe('Version B');
    expect(await page.$$eval('#nuv-area .thumb-empty', (els) => els.map((e) => e.textContent))).toEqual(['+ Frame', '+ Frame']);
    await page.click('.film-tab:not(.on)');
    expect(await page.textContent('[data-scoutmode].on')).toBe('Storyboard');

    await page.click('[data-scoutmode="1"]');
    await page.evaluate(() => {
      const store = globalThis.__nuvDebug!.store;
      const other = JSON.parse(JSON.stringify(store.get()));
      for (const cut of other.cuts) delete cut.scoutRef;
      store.replaceProject(other);
    });
    expect(await page.$$eval('#nuv-area [data-scout]', (els) => els.length)).toBe(0);
    expect(await page.$$eval('#nuv-area [data-thumb]', (els) => els.length)).toBe(2);
  });

  test('a frame that is not a picture behaves as an empty frame box: a click picks a picture', async () => {
    const page = await openDemo(rig, 'bad-frames', 'Bad frames');
    for (const cutId of ['c1', 'c2']) {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 5000 }), page.click(`[data-thumb="${cutId}"]`)]);
      expect(chooser.isMultiple()).toBe(false);
      await chooser.setFiles([]);
    }
    expect(await page.$$eval('.crop-overlay', (els) => els.length)).toBe(0);
  });
});

describe('totals that agree', () => {
  test('after a seconds edit the field shows what was kept, and the page labels total it at once', async () => {
    const page = await openDemo(rig, 'board', 'Board', '', { storage: { nuvShowSec: '1', nuvShowVo: '1' } });
    const sec = (n: number) => cardByDesc(page, `f1 cut ${n}`).locator('[data-field="sec"]');
    await sec(3).click();
    await page.keyboard.type('３．５秒');
    await page.click('#statusbar');
    expect(await sec(3).textContent()).toBe('3.5');
    expect(await pageLabels(page)).toEqual(['NUV · Page 1 / 1 · A5 landscape · 15.5s total（15s +0.5） · 2 not set']);
    expect(await page.textContent('.vo-stats')).toContain('boards total 15.5s');

    await sec(1).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('abc');
    await page.click('#statusbar');
    expect(await sec(1).textContent()).toBe('');
    expect(await pageLabels(page)).toEqual(['NUV · Page 1 / 1 · A5 landscape · 12.5s total（15s -2.5） · 3 not set']);
  });

  test.each([
    ['hidden cuts take no place', 'nine-hidden', 'Nine hidden', false, '9 shots', 1],
    ['the roomy 9:16 layout counts its own pages', 'portrait', 'Portrait', true, '13 shots', 4],
  ])('the status line counts the pages the board shows: %s', async (_case, name, title, roomy, shots, pages) => {
    const page = await openDemo(rig, name, title);
    if (roomy) await page.click('[data-dense="0"]');
    expect(await page.$$eval('#nuv-area .board-page', (els) => els.length)).toBe(pages);
    expect(await statusText(page)).toMatch(new RegExp(`^STORYBOARD ${shots} PAGES ${pages} `, 'i'));
  });
});
