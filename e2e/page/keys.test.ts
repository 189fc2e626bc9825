// Keyboard shortcuts while editing and while not, plain-text paste, and stray
// file drops.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { cardByDesc, cutDescs, documentOf, openDemo } from './helpers';

const demos = {
  keys: makeProject().titled('Keys').withCuts(4).withFilms(2).withCuts(2, 'f2').document(),
};

const rig = usePageRig({ demos });

const open = (query = '') => openDemo(rig, 'keys', 'Keys', '&bench' + query);
const selectCut = (page: Page, n: number, modifiers: ('Control' | 'Shift')[] = []) => cardByDesc(page, `f1 cut ${n}`).locator('.cut-no').click({ modifiers });
const selected = (page: Page) => page.$$eval('#nuv-area .cut.sel [data-field="desc"]', (els) => els.map((el) => el.textContent));

describe('while not editing', () => {
  test('Enter with nothing selected appends a cut to the current film and selects it', async () => {
    const page = await open();
    await page.keyboard.press('Enter');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4', '']);
    expect(await page.$eval('#nuv-area .cut.sel', (el) => (el.querySelector('.cut-no') as HTMLElement).textContent)).toBe('SHOT A-05');
    // It is the film's own end, not the end of the document (film B follows).
    const doc = await documentOf(page);
    expect(doc.cuts.map((c: { filmId: string }) => c.filmId)).toEqual(['f1', 'f1', 'f1', 'f1', 'f1', 'f2', 'f2']);
  });

  test('Enter with a selection adds after it; Ctrl+D duplicates; Delete removes', async () => {
    const page = await open();
    await selectCut(page, 2);
    await page.keyboard.press('Enter');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', '', 'f1 cut 3', 'f1 cut 4']);
    await selectCut(page, 4);
    await page.keyboard.press('Control+d');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', '', 'f1 cut 3', 'f1 cut 4', 'f1 cut 4']);
    expect(await page.$$eval('.cut-no.flash', (els) => els.length)).toBe(6);
    await page.keyboard.press('Delete');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', '', 'f1 cut 3', 'f1 cut 4']);
  });

  test('Backspace with several cuts selected deletes them all', async () => {
    const page = await open();
    await selectCut(page, 1);
    await selectCut(page, 3, ['Shift']);
    await page.keyboard.press('Backspace');
    expect(await cutDescs(page)).toEqual(['f1 cut 4']);
  });

  test('Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo', async () => {
    const page = await open();
    await selectCut(page, 1);
    await page.keyboard.press('Delete');
    await selectCut(page, 2);
    await page.keyboard.press('Delete');
    expect(await cutDescs(page)).toEqual(['f1 cut 3', 'f1 cut 4']);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z');
    expect(await cutDescs(page)).toEqual(['f1 cut 1', 'f1 cut 2', 'f1 cut 3', 'f1 cut 4']);
    await page.keyboard.press('Control+Shift+z');
    expect(await cutDescs(page)).toEqual(['f1 cut 2', 'f1 cut 3', 'f1 cut 4']);
    await page.keyboard.press('Control+y');
    expect(await cutDescs(page)).toEqual(['f1 cut 3', 'f1 cut 4']);
  });

  test('the storyboard keys do nothing in another chapter', async () => {
    const page = await open('&chap=agenda');
    await page.evaluate(() => globalThis.__nuvDebug!.store.select('c1'));
    for (const key of ['Enter', 'Delete', 'Backspace', 'Control+d']) await page.keyboard.press(key);
    const doc = await documentOf(page);
    expect(doc.cuts).toHaveLength(6);
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.canUndo())).toBe(false);
  });

  test('the shortcuts keep the browser from acting on them', async () => {
    const page = await open();
    await selectCut(page, 1);
    await page.evaluate(() => {
      const seen: Record<string, boolean> = {};
      (window as unknown as { seen: typeof seen }).seen = seen;
      // Registered after the page's own handler, so it sees the verdict.
      document.addEventListener('keydown', (e) => {
        if (e.key !== 'Control') seen[(e.ctrlKey ? 'Ctrl+' : '') + e.key] = e.defaultPrevented;
      });
    });
    for (const key of ['Control+s', 'Control+d', 'Control+z', 'Control+y', 'Enter', 'a']) await page.keyboard.press(key);
    const seen = await page.evaluate(() => (window as unknown as { seen: Record<string, boolean> }).seen);
    expect(seen).toEqual({ 'Ctrl+s': true, 'Ctrl+d': true, 'Ctrl+z': true, 'Ctrl+y': true, Enter: true, a: false });
  });
});

describe('while editing text', () => {
  test('Backspace and Delete edit the text, never the cuts', async () => {
    const page = await open();
    await selectCut(page, 2);
    const desc = cardByDesc(page, 'f1 cut 2').locator('[data-field="desc"]');
    await desc.click();
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Home');
    await page.keyboard.press('Delete');
    expect(await page.evaluate(() => (document.activeElement as HTMLElement).textContent)).toBe('1 cut ');
    await page.click('#statusbar');
    const doc = await documentOf(page);
    expect(doc.cuts.map((c: { desc: string }) => c.desc).slice(0, 4)).toEqual(['f1 cut 1', '1 cut', 'f1 cut 3', 'f1 cut 4']);
  });

  test('Ctrl+Z inside a field is the field’s own undo, not the project’s', async () => {
    const page = await open();
    await selectCut(page, 1);
    await page.keyboard.press('Delete');
    const desc = cardByDesc(page, 'f1 cut 2').locator('[data-field="desc"]');
    await desc.click();
    await page.keyboard.press('End');
    await page.keyboard.type('xyz');
    await page.keyboard.press('Control+z');
    expect(await cutDescs(page)).toHaveLength(3);
    expect(await page.evaluate(() => (document.activeElement as HTMLElement).textContent)).not.toContain('xyz');
  });

  test('Enter and Ctrl+D in a field add no cut', async () => {
    const page = await open();
    await cardByDesc(page, 'f1 cut 3').locator('[data-field="desc"]').click();
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+d');
    expect(await cutDescs(page)).toHaveLength(4);
  });

  test('Ctrl+S while renaming the project saves the new name', async () => {
    const page = await open();
    await page.click('#proj-name');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Renamed by save');
    await page.keyboard.press('Control+s');
    expect(await page.evaluate(() => document.activeElement === document.getElementById('proj-name'))).toBe(false);
    expect((await documentOf(page)).meta.title).toBe('Renamed by save');
  });
});

describe('paste and drop', () => {
  test('pasting into editable text inserts the plain text only', async () => {
    const page = await open();
    const desc = page.locator('[data-cut="c1"][data-field="desc"]');
    await desc.click();
    await page.keyboard.press('End');
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/html', '<b class="pasted">bold</b> <img src=x>');
      data.setData('text/plain', ' bold text');
      document.activeElement!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    expect(await desc.innerHTML()).toBe('f1 cut 1 bold text');
    await page.click('#statusbar');
    expect((await documentOf(page)).cuts[0].desc).toBe('f1 cut 1 bold text');
  });

  test('a file dropped outside a drop zone is swallowed, not opened', async () => {
    const page = await open();
    const outcome = await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['<h1>x</h1>'], 'x.html', { type: 'text/html' }));
      const over = new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true });
      const drop = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
      document.querySelector('#statusbar')!.dispatchEvent(over);
      document.querySelector('#nuv-area .cut-thumb')!.dispatchEvent(drop);
      return { over: over.defaultPrevented, drop: drop.defaultPrevented };
    });
    expect(outcome).toEqual({ over: true, drop: true });
  });
});
