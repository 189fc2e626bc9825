// The shared name prompt and aspect chooser. No window button opens them yet
// (saving and new projects do), so the tests reach them through the page's
// debug hook.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';

const rig = usePageRig();

type Outcome = { settled: boolean; value?: string | null };

async function openPrompt(page: Page, title: string, initial: string): Promise<void> {
  await page.evaluate(
    ([t, i]) => {
      const w = window as unknown as { outcome: Outcome };
      w.outcome = { settled: false };
      void globalThis.__nuvDebug!.namePrompt(t, i).then((value) => (w.outcome = { settled: true, value }));
    },
    [title, initial],
  );
  await page.waitForSelector('.nd-overlay .nd-input');
}

async function openChooser(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { outcome: Outcome };
    w.outcome = { settled: false };
    void globalThis.__nuvDebug!.chooseAspect().then((value) => (w.outcome = { settled: true, value }));
  });
  await page.waitForSelector('.nd-overlay .nd-aspect');
}

const outcome = (page: Page) => page.evaluate(() => (window as unknown as { outcome: Outcome }).outcome);
const overlays = (page: Page) => page.$$eval('.nd-overlay', (els) => els.length);

describe('name prompt', () => {
  test('starts with the text selected, replaces unsafe characters and trims on OK', async () => {
    const page = await rig.open('?lang=en&bench');
    await openPrompt(page, 'Save As: enter a new name', 'Old/Name');
    const input = await page.$eval('.nd-input', (el) => {
      const i = el as HTMLInputElement;
      return { value: i.value, start: i.selectionStart, end: i.selectionEnd, focused: document.activeElement === i, cap: i.getAttribute('autocapitalize'), complete: i.getAttribute('autocomplete'), spell: i.spellcheck };
    });
    expect(input).toEqual({ value: 'Old/Name', start: 0, end: 8, focused: true, cap: 'off', complete: 'off', spell: false });
    expect(await page.$$eval('.nd-panel button', (els) => els.map((e) => e.textContent))).toEqual(['Cancel', 'OK']);
    expect(await page.evaluate(() => document.body.classList.contains('overlay-open'))).toBe(true);

    await page.keyboard.type('  A/B:C*D?E"F<G>H|I\\J  ');
    await page.click('.nd-ok');
    expect(await outcome(page)).toEqual({ settled: true, value: 'A-B-C-D-E-F-G-H-I\\J' });
    expect(await overlays(page)).toBe(0);
    expect(await page.evaluate(() => document.body.classList.contains('overlay-open'))).toBe(false);
  });

  test('an empty name keeps the dialog open with the input focused', async () => {
    const page = await rig.open('?lang=en&bench');
    await openPrompt(page, 'Name', '');
    await page.keyboard.type('   ');
    await page.click('.nd-ok');
    expect((await outcome(page)).settled).toBe(false);
    expect(await page.evaluate(() => document.activeElement?.classList.contains('nd-input'))).toBe(true);
    await page.keyboard.type('ok');
    await page.keyboard.press('Enter');
    expect(await outcome(page)).toEqual({ settled: true, value: 'ok' });
  });

  test.each([
    ['Escape cancels', async (page: Page) => page.keyboard.press('Escape'), null],
    ['a backdrop click cancels', async (page: Page) => page.mouse.click(5, 5), null],
    ['Cancel cancels', async (page: Page) => page.click('.nd-cancel'), null],
    ['Enter confirms', async (page: Page) => page.keyboard.press('Enter'), 'Draft'],
  ])('%s', async (_, act, expected) => {
    const page = await rig.open('?lang=en&bench');
    await openPrompt(page, 'Name', 'Draft');
    await act(page);
    expect(await outcome(page)).toEqual({ settled: true, value: expected });
    expect(await overlays(page)).toBe(0);
  });

  test('Enter and Escape that an input method is composing with leave the dialog alone', async () => {
    const page = await rig.open('?lang=zh&bench');
    await openPrompt(page, '輸入案名', '案');
    await page.$eval('.nd-input', (el) => {
      for (const key of ['Enter', 'Escape']) el.dispatchEvent(new KeyboardEvent('keydown', { key, isComposing: true, bubbles: true, cancelable: true }));
    });
    expect((await outcome(page)).settled).toBe(false);
    expect(await page.$$eval('.nd-panel button', (els) => els.map((e) => e.textContent))).toEqual(['取消', '確定']);
  });

  test('opening a second prompt while one is open does nothing', async () => {
    const page = await rig.open('?lang=en&bench');
    await openPrompt(page, 'First', '');
    const second = await page.evaluate(() => globalThis.__nuvDebug!.namePrompt('Second', 'x'));
    expect(second).toBeNull();
    expect(await overlays(page)).toBe(1);
    expect(await page.textContent('.nd-title')).toBe('First');
  });
});

describe('aspect chooser', () => {
  test('lists the aspects in table order with outlines 60 px on the long side', async () => {
    const page = await rig.open('?lang=en&bench');
    await openChooser(page);
    expect(await page.textContent('.nd-title')).toBe('Frame aspect');
    expect(await page.textContent('.nd-sub')).toBe('The whole film’s frame orientation — every shot follows this ratio.');
    const rows = await page.$$eval('.nd-aspect', (els) =>
      els.map((el) => {
        const frame = el.querySelector('.nd-frame') as HTMLElement;
        return [el.getAttribute('data-aspect'), el.querySelector('.nd-label')?.textContent, el.querySelector('.nd-hint')?.textContent, frame.offsetWidth, frame.offsetHeight];
      }),
    );
    expect(rows).toEqual([
      ['16:9', 'Landscape 16:9', 'Standard video · decks', 60, 34],
      ['4:3', 'Classic 4:3', 'Docs · archive · social-safe', 60, 45],
      ['3:2', 'Full-frame 3:2', 'Stills · native camera', 60, 40],
      ['21:9', 'Widescreen 21:9', 'Cinematic · scope', 60, 26],
      ['9:16', 'Portrait 9:16', 'Reels · Stories · vertical ads', 34, 60],
    ]);
    await page.click('.nd-aspect[data-aspect="9:16"]');
    expect(await outcome(page)).toEqual({ settled: true, value: '9:16' });
    expect(await overlays(page)).toBe(0);
  });

  test('Escape is caught before any other key handler; the backdrop cancels too', async () => {
    const page = await rig.open('?lang=en&bench');
    await page.evaluate(() => {
      (window as unknown as { escapes: number }).escapes = 0;
      document.addEventListener('keydown', (e) => e.key === 'Escape' && (window as unknown as { escapes: number }).escapes++, true);
    });
    await openChooser(page);
    await page.keyboard.press('Escape');
    expect(await outcome(page)).toEqual({ settled: true, value: null });
    expect(await page.evaluate(() => (window as unknown as { escapes: number }).escapes)).toBe(0);

    await openChooser(page);
    await page.mouse.click(5, 5);
    expect(await outcome(page)).toEqual({ settled: true, value: null });
    // Once closed, Escape reaches the page again.
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => (window as unknown as { escapes: number }).escapes)).toBe(1);
  });
});
