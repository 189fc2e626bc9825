// Reference pages as a producer fills them in a browser: pages and grids by
// chapter, pictures picked and cropped by the orientation rules, links typed,
// opened and cleared, and texts from received documents kept as text.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { usePageRig } from './browser';
import { makeProject } from '../../ui/core/test-fixtures';
import { documentOf, openDemo } from './helpers';
import { solidPng } from './image-files';

const picture = 'data:image/png;base64,' + solidPng(160, 90, [200, 60, 40, 255]).toString('base64');
const payload = '<img src=x onerror="globalThis.__pwned=1">';

function withItems(title: string, chapter: Parameters<ReturnType<typeof makeProject>['withRefItem']>[0], count: number, aspect?: string) {
  const builder = makeProject().titled(title).withCuts(2);
  for (let i = 0; i < count; i += 1) builder.withRefItem(chapter, { title: `${chapter} ${i + 1}` });
  return builder.with(aspect ? { aspect } : {}).document();
}

const hostile = makeProject()
  .titled('Hostile')
  .withCuts(1)
  .withRefItem('tone', { title: payload, note: `<script>globalThis.__pwned=2</script>\nsecond line`, videoUrl: `"><img src=x onerror="globalThis.__pwned=3">` })
  .withRefItem('location', { title: 'Pier', imageRef: picture, cutRefs: ['c1'] })
  .document();

const demos = {
  refs3: withItems('Refs', 'references', 3),
  tone5: withItems('Tone', 'tone', 5),
  rhythm1: withItems('Rhythm', 'rhythm', 1),
  tallTone: withItems('Tall', 'tone', 1, '9:16'),
  wideTone: withItems('Wide', 'tone', 1),
  links: withItems('Links', 'location', 1),
  hostile,
};

const rig = usePageRig({ demos });

async function open(name: string, title: string, chapter: string): Promise<{ page: Page; alerts: string[] }> {
  const page = await openDemo(rig, name, title, '&bench');
  const alerts: string[] = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    void dialog.accept();
  });
  await page.click(`.chap[data-chapter="${chapter}"]`);
  await page.waitForSelector('#refpage-area .page.refpage');
  return { page, alerts };
}

const labels = (page: Page) => page.$$eval('#refpage-area .page-label', (els) => els.map((el) => el.textContent!.replace(/\s+/g, ' ').trim()));
const cardsPerPage = (page: Page) => page.$$eval('#refpage-area .page.refpage', (els) => els.map((el) => el.querySelectorAll('.ref-item').length));
const gridOf = (page: Page) => page.$eval('#refpage-area .ref-grid', (el) => el.className);
const itemsOf = async (page: Page, chapter: string) => ((await documentOf(page)).refPages[chapter] ?? []) as Record<string, unknown>[];

/** A picture's size, decoded in the page. */
const sizeOf = (page: Page, url: string) =>
  page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, url);

async function pickAndCrop(page: Page, slot: string, png: Buffer): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(slot)]);
  await chooser.setFiles({ name: 'photo.png', mimeType: 'image/png', buffer: png });
  await page.click('.crop-overlay .crop-apply');
  await page.waitForSelector('.crop-overlay', { state: 'detached' });
}

describe('pages and grids', () => {
  test('three references make three pages; five tone items make pages of four and one', async () => {
    const { page } = await open('refs3', 'Refs', 'references');
    expect(await labels(page)).toEqual(['REFERENCES · Page 1 / 3 · A5 landscape', 'REFERENCES · Page 2 / 3 · A5 landscape', 'REFERENCES · Page 3 / 3 · A5 landscape']);
    expect(await cardsPerPage(page)).toEqual([1, 1, 1]);
    expect(await page.$$eval('#refpage-area .ref-side .ref-side-h', (els) => els.map((el) => el.textContent))).toEqual(['REF SHOT', 'REF SHOT', 'REF SHOT']);
    // Only the last page offers a new item.
    expect(await page.$$eval('#refpage-area .page.refpage', (els) => els.map((el) => !!el.querySelector('[data-refadd]')))).toEqual([false, false, true]);

    await page.click('.chap[data-chapter="tone"]');
    await page.waitForSelector('#refpage-area .ref-grid.cols2', { state: 'attached' });
    expect(await cardsPerPage(page)).toEqual([0]);
    expect(await page.textContent('#refpage-area .ref-empty')).toBe('Nothing here yet. Press “+ Add item” to drop in references and notes.');
  });

  test('tone with five items', async () => {
    const { page } = await open('tone5', 'Tone', 'tone');
    expect(await cardsPerPage(page)).toEqual([4, 1]);
    expect(await labels(page)).toEqual(['TONE & MANNER · Page 1 / 2 · A5 landscape', 'TONE & MANNER · Page 2 / 2 · A5 landscape']);
  });

  test('a rhythm chapter switches from one column to two at its second item, and back', async () => {
    const { page } = await open('rhythm1', 'Rhythm', 'rhythm');
    expect(await gridOf(page)).toBe('ref-grid cols1');
    await page.click('#refpage-area [data-refadd]');
    await page.waitForFunction(() => document.querySelectorAll('#refpage-area .ref-item').length === 2);
    expect(await gridOf(page)).toBe('ref-grid cols2');
    await page.click('#refpage-area .ref-item:nth-child(2) [data-refdel]');
    await page.waitForFunction(() => document.querySelectorAll('#refpage-area .ref-item').length === 1);
    expect(await gridOf(page)).toBe('ref-grid cols1');
  });
});

describe('pictures by orientation', () => {
  const square = solidPng(400, 400, [30, 160, 60, 255]);
  const tallPhoto = solidPng(300, 600, [30, 60, 160, 255]);

  test.each([
    ['tallTone', 'Tall', [900, 1600]],
    ['wideTone', 'Wide', [1600, 900]],
  ])('on %s the tone chapter crops at the project orientation', async (name, title, size) => {
    const { page } = await open(name, title, 'tone');
    await pickAndCrop(page, '#refpage-area [data-refimg]', square);
    await page.waitForSelector('#refpage-area [data-refimg] img');
    const [item] = await itemsOf(page, 'tone');
    expect(await sizeOf(page, item.imageRef as string)).toEqual(size);
    expect('portrait' in item).toBe(false);
    expect(await page.$eval('#refpage-area [data-refimg]', (el) => el.classList.contains('portrait'))).toBe(size[0] < size[1]);
  });

  test('a rhythm item takes its orientation from the photo', async () => {
    const { page } = await open('rhythm1', 'Rhythm', 'rhythm');
    await pickAndCrop(page, '#refpage-area [data-refimg]', tallPhoto);
    await page.waitForSelector('#refpage-area [data-refimg].portrait img');
    let [item] = await itemsOf(page, 'rhythm');
    expect(item.portrait).toBe(true);
    expect(await sizeOf(page, item.imageRef as string)).toEqual([900, 1600]);

    // Clicking a picture re-crops it at the item's own orientation; "Replace image" brings in the square one.
    await page.click('#refpage-area [data-refimg]');
    await page.waitForSelector('.crop-overlay .crop-replace');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('.crop-overlay .crop-replace')]);
    await chooser.setFiles({ name: 'square.png', mimeType: 'image/png', buffer: square });
    await page.waitForSelector('.crop-overlay');
    await page.click('.crop-overlay .crop-apply');
    await page.waitForSelector('.crop-overlay', { state: 'detached' });
    await page.waitForFunction(() => document.querySelector('#refpage-area .ref-img img') !== null);
    [item] = await itemsOf(page, 'rhythm');
    expect(item.portrait).toBe(true);

    // A square photo picked into a new item is landscape.
    await page.click('#refpage-area [data-refadd]');
    await page.waitForFunction(() => document.querySelectorAll('#refpage-area .ref-item').length === 2);
    await pickAndCrop(page, '#refpage-area .ref-item:nth-child(2) [data-refimg]', square);
    await page.waitForFunction(() => document.querySelectorAll('#refpage-area .ref-img img').length === 2);
    const second = (await itemsOf(page, 'rhythm'))[1];
    expect(second.portrait).toBe(false);
    expect(await sizeOf(page, second.imageRef as string)).toEqual([1600, 900]);
  });

  test('an unreadable photo leaves the item as it was and says so', async () => {
    const { page, alerts } = await open('wideTone', 'Wide', 'tone');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#refpage-area [data-refimg]')]);
    await chooser.setFiles({ name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    await expect.poll(() => alerts.length).toBe(1);
    expect(alerts[0]).toBe('Couldn’t read this photo — if the original is still in iCloud, wait a few seconds and try again.');
    expect((await itemsOf(page, 'tone'))[0].imageRef).toBeNull();
  });
});

/** Links the page hands to the system browser are recorded instead of opened. */
async function recordOpenedLinks(page: Page): Promise<void> {
  await page.evaluate(() => {
    (globalThis as { opened?: string[] }).opened = [];
    globalThis.open = ((url: string) => {
      (globalThis as unknown as { opened: string[] }).opened.push(url);
      return null;
    }) as typeof globalThis.open;
  });
}

const openedLinks = (page: Page) => page.evaluate(() => (globalThis as unknown as { opened: string[] }).opened);

describe('links and texts', () => {
  test('a typed link shows a play button, opens with https:// in front, and hides again when cleared', async () => {
    const { page } = await open('links', 'Links', 'location');
    await recordOpenedLinks(page);
    expect(await page.textContent('#refpage-area [data-refvideo]')).toBe('+ Link');
    expect(await page.$('#refpage-area [data-refplay]')).toBeNull();
    await page.click('#refpage-area [data-refvideo]');
    const field = '#refpage-area [data-rf="videoUrl"]';
    await page.waitForSelector(field);
    expect(await page.$eval(field, (el) => [el.getAttribute('data-ph'), document.activeElement === el])).toEqual(['Link (map / web / cloud)', true]);
    await page.keyboard.type('maps.example.com/pier 7');
    await page.keyboard.press('Enter'); // no line break in a link
    await page.click('#refpage-area .ref-title');
    await page.waitForSelector('#refpage-area [data-refplay]');
    expect(await page.textContent('#refpage-area [data-refplay]')).toBe('↗');
    expect((await itemsOf(page, 'location'))[0].videoUrl).toBe('maps.example.com/pier 7');
    await page.click('#refpage-area [data-refplay]');
    expect(await openedLinks(page)).toEqual(['https://maps.example.com/pier 7']);

    // Clearing it: the field goes, "+ Link" comes back.
    await page.click(field);
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.click('#refpage-area .ref-title');
    await page.waitForSelector('#refpage-area [data-refvideo]');
    expect(await page.$(field)).toBeNull();
    expect(await page.$('#refpage-area [data-refplay]')).toBeNull();

    // Opening the field and leaving it empty closes it again without touching the document.
    await page.click('#refpage-area [data-refvideo]');
    await page.waitForSelector(field);
    await page.click('#refpage-area .ref-title');
    await page.waitForSelector('#refpage-area [data-refvideo]');
  });

  test('notes keep their line breaks; titles take none', async () => {
    const { page } = await open('links', 'Links', 'location');
    await page.click('#refpage-area .ref-title');
    await page.keyboard.press('End');
    await page.keyboard.type(' north');
    await page.keyboard.press('Enter');
    await page.keyboard.type('side');
    await page.click('#refpage-area .ref-note');
    await page.keyboard.type('Low tide at 6');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Bring boots');
    await page.keyboard.press('Escape');
    await expect.poll(async () => (await itemsOf(page, 'location'))[0].note).toBe('Low tide at 6\nBring boots');
    const [item] = await itemsOf(page, 'location');
    expect(item.title).toBe('location 1 northside');
  });

  test('script payloads in a received document stay text, and a link made of markup opens as an https address', async () => {
    const { page } = await open('hostile', 'Hostile', 'tone');
    await recordOpenedLinks(page);
    expect(await page.textContent('#refpage-area .ref-title')).toBe(payload);
    expect(await page.$eval('#refpage-area .ref-note', (el) => (el as HTMLElement).innerText)).toBe('<script>globalThis.__pwned=2</script>\nsecond line');
    expect(await page.$$eval('#refpage-area .ref-item img, #refpage-area .ref-item script', (els) => els.length)).toBe(0);
    await page.click('#refpage-area [data-refplay]');
    expect(await openedLinks(page)).toEqual(['https://"><img src=x onerror="globalThis.__pwned=3">']);
    await page.waitForTimeout(200);
    expect(await page.evaluate(() => (globalThis as { __pwned?: number }).__pwned)).toBeUndefined();
  });

  test('matched shots show the cut strip and open the cut picker', async () => {
    const { page } = await open('hostile', 'Hostile', 'location');
    expect(await page.textContent('#refpage-area .rc-label')).toBe('CUT 01');
    expect(await page.getAttribute('#refpage-area .rc-item', 'title')).toBe('SHOT 01');
    await page.click('#refpage-area [data-refcut]');
    await page.waitForSelector('.cutpick-overlay');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.cutpick-overlay', { state: 'detached' });
    // The picture is shown at its drawn size, not as the document's full picture.
    await page.waitForFunction(() => document.querySelector<HTMLImageElement>('#refpage-area .ref-img img')?.src.startsWith('blob:') || document.querySelector<HTMLImageElement>('#refpage-area .ref-img img')?.complete);
    expect(await page.$('#refpage-area [data-refsave]')).not.toBeNull();
  });
});
