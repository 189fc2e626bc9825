// The preview as a presenter meets it in Chromium: stepping through the
// pages, the chapter popup, the two looks, and Escape with the export
// dialog on top.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { makeProject } from '../../ui/core/test-fixtures';
import { usePageRig } from './browser';
import { documentOf, openDemo } from './helpers';

const demos = {
  empty: makeProject().titled('Empty').document(),
  // Storyboard: title + one page; a second film adds a page.
  films: makeProject().titled('Films').withCuts(3).withFilms(2).withCuts(2, 'f2').document(),
};

const rig = usePageRig({ demos });

async function openPreview(page: Page): Promise<void> {
  await page.click('#btn-preview');
  await page.waitForSelector('.pv-overlay .pv-count');
}

const counter = (page: Page) => page.$eval('.pv-overlay .pv-count', (el) => el.textContent);
const shown = (page: Page) =>
  page.$eval('.pv-overlay .pv-fit', (fit) => {
    const child = fit.firstElementChild;
    if (!child) return 'nothing';
    if (child.classList.contains('pv-logo-slide')) return 'logo';
    if (child.classList.contains('print-page')) return 'page';
    return child.classList.contains('center') ? `title ${child.querySelector('.pv-big')?.textContent}` : 'cover';
  });

describe('stepping through', () => {
  test('a project without content shows the logo and the cover only', async () => {
    const page = await openDemo(rig, 'empty', 'Empty');
    await openPreview(page);
    expect(await counter(page)).toBe('1 / 2');
    expect(await shown(page)).toBe('logo');
    await page.keyboard.press('ArrowRight');
    expect(await shown(page)).toBe('cover');
    await page.keyboard.press('ArrowRight');
    expect(await counter(page)).toBe('2 / 2');
    await page.click('.pv-overlay [data-pv="chapters"]');
    expect(await page.$eval('.pv-chpop', (el) => (el as HTMLElement).innerText)).toContain('No content in any chapter yet');
  });

  test('keys, buttons and stage clicks step and stop at the ends', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await openPreview(page);
    expect(await counter(page)).toBe('1 / 5');
    await page.keyboard.press('ArrowLeft');
    expect(await counter(page)).toBe('1 / 5');
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    expect(await shown(page)).toBe('title STORYBOARD');
    await page.click('.pv-overlay .pv-stage', { position: { x: 20, y: 20 } });
    expect(await shown(page)).toBe('page');
    await page.click('.pv-overlay [data-pv="next"]');
    await page.click('.pv-overlay [data-pv="next"]');
    expect(await counter(page)).toBe('5 / 5');
    await page.click('.pv-overlay [data-pv="prev"]');
    expect(await counter(page)).toBe('4 / 5');
    // A page is shrunk to the stage, never enlarged past its 1560 px.
    const scale = await page.$eval('.pv-overlay .pv-fit', (el) => new DOMMatrix(getComputedStyle(el).transform).a);
    expect(scale).toBeGreaterThan(0);
    expect(scale).toBeLessThanOrEqual(1);
    await page.click('.pv-overlay [data-pv="close"]');
    expect(await page.$('.pv-overlay')).toBeNull();
  });

  test('hiding the shown chapter from the popup moves to the last page left', async () => {
    const page = await openDemo(rig, 'films', 'Films', '&bench');
    await openPreview(page);
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('ArrowRight');
    expect(await counter(page)).toBe('4 / 5');
    await page.click('.pv-overlay [data-pv="chapters"]');
    await page.uncheck('.pv-chpop input[data-chapter="storyboard"]');
    expect(await counter(page)).toBe('2 / 2');
    expect(await shown(page)).toBe('cover');
    // An undoable change of the document, which the exports obey too.
    expect(((await documentOf(page)) as { hiddenChapters: string[] }).hiddenChapters).toEqual(['storyboard']);
  });
});

describe('looks and the export dialog', () => {
  test('with the window dark and the flag off the preview is cream; the button flips and remembers', async () => {
    const page = await openDemo(rig, 'films', 'Films', '', { storage: { nuvTheme: 'dark', nuvPreviewDark: '0' } });
    await openPreview(page);
    const background = () => page.$eval('.pv-overlay', (el) => getComputedStyle(el).backgroundColor);
    expect(await background()).toBe('rgb(239, 238, 232)');
    const button = '.pv-overlay [data-pv="theme"]';
    expect(await page.textContent(button)).toBe('Dark');
    expect(await page.getAttribute(button, 'title')).toBe('Switch to dark presentation');
    await page.click(button);
    expect(await background()).toBe('rgb(12, 12, 14)');
    expect(await page.textContent(button)).toBe('Light');
    expect(await page.evaluate(() => localStorage.getItem('nuvPreviewDark'))).toBe('1');
  });

  test('Escape with the export dialog over the preview closes only the dialog', async () => {
    const page = await openDemo(rig, 'films', 'Films');
    await openPreview(page);
    await page.keyboard.press('ArrowRight');
    await page.click('.pv-overlay [data-pv="export"]');
    await page.waitForSelector('.ex-overlay .ex-row', { timeout: 60_000 });
    // Keys belong to the dialog now: no stepping behind it.
    await page.keyboard.press('ArrowRight');
    expect(await counter(page)).toBe('2 / 5');
    await page.keyboard.press('Escape');
    expect(await page.$('.ex-overlay')).toBeNull();
    expect(await page.$('.pv-overlay')).not.toBeNull();
    await page.keyboard.press('Escape');
    expect(await page.$('.pv-overlay')).toBeNull();
  });
});
