// The schedule chapter as a producer uses it: the production-schedule chart,
// the day tabs, the rundown and assigning storyboard cuts to a block.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { makeProject, tinyPng } from '../../ui/core/test-fixtures';
import { usePageRig } from './browser';
import { documentOf, openDemo } from './helpers';
import { solidPng } from './image-files';

const payload = '<img src=x onerror="window.__pwned=1" class="injected">';

const sevenCuts = (n: number) => Array.from({ length: n }, (_, i) => `c${(i % 7) + 1}`);

const demos = {
  chart: makeProject().titled('Chart').withMilestone('2025-03-01', '2025-03-10').withMilestone('2025-03-11', '2025-03-20').document(),
  narrow: makeProject().titled('Narrow').withMilestone('2025-03-01', '2025-03-31').withMilestone('2025-03-10', '2025-03-10').document(),
  halfdated: makeProject().titled('Half').withMilestone('2025-03-10', '2025-03-20').withMilestone('2025-03-01', '').document(),
  nine: (() => {
    const p = makeProject().titled('Nine').withCuts(7).withDay({ callTime: '08:00', blocks: Array(9).fill(30) });
    for (let i = 1; i <= 9; i++) p.blockWith(i, { cutIds: sevenCuts(7) });
    return p.document();
  })(),
  late: makeProject().titled('Late').withDay({ callTime: '23:00', blocks: [30, 90, 5] }).blockWith(3, { type: 'other' }).document(),
  assign: makeProject()
    .titled('Assign')
    .withCuts(7)
    .withDay({ date: '2025-04-18', blocks: [60, 30] })
    .blockWith(1, { cutIds: ['c5'] })
    .withDay({ date: '', blocks: [] })
    .document(),
  days: makeProject()
    .titled('Days')
    .withCuts(2)
    .cutWith(1, { imageRef: tinyPng })
    .withDay({ date: '2025-04-18', callTime: '06:30', blocks: [45, 60], callGroups: 2 })
    .blockWith(1, { cutIds: ['c1'], parkImage: tinyPng, title: 'First block' })
    .dayWith({ vehicles: [{ id: 'v1', label: 'Van', plate: '', driver: '', driverPhone: '', passengers: [] }], notes: ['bring rain covers'] })
    .withDay({ date: '2025-04-20', blocks: [30] })
    .document(),
  nasty: makeProject()
    .titled(`Nasty ${payload}`)
    .withCuts(1)
    .withMilestone('2025-03-01', '2025-03-02', { label: payload, color: 'red;background-image:url(http://example.invalid/x)' })
    .withMilestone(payload, payload)
    .withDay({ date: payload, callTime: payload, blocks: [30] })
    .blockWith(1, { title: payload, loc: payload, park: payload, props: payload, type: payload, cutIds: [payload, 'c1'], parkImage: 'javascript:alert(1)' })
    .document(),
};

const rig = usePageRig({ demos });

const open = (name: keyof typeof demos, title: string) => openDemo(rig, name, title, '&bench&chap=schedule');

const canUndo = (page: Page) => page.evaluate(() => globalThis.__nuvDebug!.store.canUndo());

async function box(page: Page, selector: string) {
  const found = await page.locator(selector).boundingBox();
  if (!found) throw new Error(`no box for ${selector}`);
  return found;
}

/** Presses at a point and moves in steps, then releases. */
async function dragBy(page: Page, from: { x: number; y: number }, dx: number, dy = 0) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y + dy, { steps: 10 });
  await page.mouse.up();
}

describe('production schedule chart', () => {
  test('bars stand by their dates: two ten-day items meet at 50 %', async () => {
    const page = await open('chart', 'Chart');
    const bars = await page.$$eval('#gantt-area .gt-bar', (els) => els.map((el) => [(el as HTMLElement).style.left, (el as HTMLElement).style.width, el.querySelector('.gt-dates')!.textContent]));
    expect(bars.map(([left, width, dates]) => [parseFloat(left!), parseFloat(width!), dates])).toEqual([
      [0, 50, '3/1–3/10'],
      [50, 50, '3/11–3/20'],
    ]);
    expect(await page.$$eval('#gantt-area [data-msmove]', (els) => els.map((el) => (el as HTMLButtonElement).disabled))).toEqual([true, false, false, true]);
  });

  test('an item with only a start shows "No date" and still widens the range', async () => {
    const page = await open('halfdated', 'Half');
    expect(await page.textContent('#gantt-area [data-ms="m2"] .gt-track')).toBe('No date');
    const left = await page.$eval('#gantt-area [data-ms="m1"] .gt-bar', (el) => parseFloat((el as HTMLElement).style.left));
    expect(left).toBeCloseTo((9 / 20) * 100, 3);
  });

  test('dragging the start edge past the end leaves both on the same day', async () => {
    const page = await open('chart', 'Chart');
    const grab = await box(page, '[data-ms="m1"] .gt-resize-l');
    const track = await box(page, '[data-ms="m1"] .gt-track');
    await dragBy(page, { x: grab.x + 4, y: grab.y + grab.height / 2 }, track.width * 0.8);
    const doc = await documentOf(page);
    expect(doc.milestones[0]).toMatchObject({ start: '2025-03-10', end: '2025-03-10' });
    // The range now starts on the 10th: the first bar is one day of eleven.
    expect(await page.textContent('[data-ms="m1"] .gt-dates')).toBe('3/10');
  });

  test('a drag snaps to whole days on release; less than half a day snaps back with no undo step', async () => {
    const page = await open('chart', 'Chart');
    const track = await box(page, '[data-ms="m2"] .gt-track');
    const dayPx = track.width / 20;
    let bar = await box(page, '[data-ms="m2"] .gt-bar');
    await dragBy(page, { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2 }, dayPx * 0.4);
    expect(await canUndo(page)).toBe(false);
    expect(await page.$eval('[data-ms="m2"] .gt-bar', (el) => parseFloat((el as HTMLElement).style.left))).toBeCloseTo(50, 3);

    bar = await box(page, '[data-ms="m2"] .gt-bar');
    await dragBy(page, { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2 }, -dayPx * 2.2);
    expect((await documentOf(page)).milestones[1]).toMatchObject({ start: '2025-03-09', end: '2025-03-18' });

    // The range is now 3/1 to 3/18: eighteen days.
    const end = await box(page, '[data-ms="m2"] .gt-resize');
    await dragBy(page, { x: end.x + 4, y: end.y + end.height / 2 }, (track.width / 18) * 1.6);
    expect((await documentOf(page)).milestones[1]).toMatchObject({ start: '2025-03-09', end: '2025-03-20' });
  });

  test('a one-day bar too short for two grab zones still moves from its middle and stretches from outside its end', async () => {
    const page = await open('narrow', 'Narrow');
    const track = await box(page, '[data-ms="m2"] .gt-track');
    const dayPx = track.width / 31;
    let bar = await box(page, '[data-ms="m2"] .gt-bar');
    expect(bar.width).toBeLessThan(30);
    await dragBy(page, { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2 }, dayPx * 3);
    expect((await documentOf(page)).milestones[1]).toMatchObject({ start: '2025-03-13', end: '2025-03-13' });
    bar = await box(page, '[data-ms="m2"] .gt-bar');
    await dragBy(page, { x: bar.x + bar.width + 4, y: bar.y + bar.height / 2 }, dayPx * 2);
    expect((await documentOf(page)).milestones[1]).toMatchObject({ start: '2025-03-13', end: '2025-03-15' });
  });

  test('a label still being typed is kept when a bar is dragged straight away', async () => {
    const page = await open('chart', 'Chart');
    await page.click('[data-ms="m1"] .gt-label');
    await page.keyboard.press('End');
    await page.keyboard.type(' · script');
    const track = await box(page, '[data-ms="m2"] .gt-track');
    const bar = await box(page, '[data-ms="m2"] .gt-bar');
    await dragBy(page, { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2 }, (track.width / 20) * 2);
    const doc = await documentOf(page);
    expect([doc.milestones[0].label, doc.milestones[1].start]).toEqual(['item 1 · script', '2025-03-13']);
    expect(await page.textContent('[data-ms="m1"] .gt-label')).toBe('item 1 · script');
  });

  test('the palette stays open across re-renders until a colour is chosen', async () => {
    const page = await open('chart', 'Chart');
    await page.click('[data-ms="m2"] .gt-swatch');
    expect(await page.locator('[data-ms="m2"] .gt-palette .gt-dot').count()).toBe(7);
    await page.evaluate(() => globalThis.__nuvDebug!.store.moveMilestone('m1', 1));
    expect(await page.locator('[data-ms="m2"] .gt-palette').count()).toBe(1);
    await page.click('[data-ms="m2"] [data-mscolor="#a33a2f"]');
    expect(await page.locator('.gt-palette').count()).toBe(0);
    expect((await documentOf(page)).milestones.find((m: { id: string }) => m.id === 'm2').color).toBe('#a33a2f');
    // Pressing the swatch again closes it without a change.
    await page.click('[data-ms="m1"] .gt-swatch');
    await page.click('[data-ms="m1"] .gt-swatch');
    expect(await page.locator('.gt-palette').count()).toBe(0);
  });

  test('an end date before the start is moved to the start; ▲ swaps rows', async () => {
    const page = await open('chart', 'Chart');
    await page.fill('[data-ms="m2"] [data-msdate="end"]', '2025-03-05');
    expect((await documentOf(page)).milestones[1]).toMatchObject({ start: '2025-03-11', end: '2025-03-11' });
    expect(await page.inputValue('[data-ms="m2"] [data-msdate="end"]')).toBe('2025-03-11');
    await page.click('[data-ms="m2"] [data-msmove="-1"]');
    expect(await page.$$eval('#gantt-area .gt-row', (els) => els.map((el) => (el as HTMLElement).dataset.ms))).toEqual(['m2', 'm1']);
  });
});

const rowTimes = (page: Page) => page.$$eval('#rundown-area .rd-time', (els) => els.map((el) => el.textContent));

describe('rundown', () => {
  test('nine blocks of seven cuts make three pages of three', async () => {
    const page = await open('nine', 'Nine');
    expect(await page.$$eval('#rundown-area .page-label', (els) => els.map((el) => el.textContent))).toEqual([
      'Shooting Schedule · A5 landscape · Page 1 / 3',
      'Shooting Schedule · A5 landscape · Page 2 / 3',
      'Shooting Schedule · A5 landscape · Page 3 / 3',
    ]);
    expect(await page.$$eval('#rundown-area .page.rundown', (els) => els.map((el) => el.querySelectorAll('.rd-row').length))).toEqual([3, 3, 3]);
    expect(await page.locator('#rundown-area .page:last-of-type [data-addblock]').count()).toBe(1);
    expect(await page.locator('#rundown-area [data-addblock]').count()).toBe(1);
  });

  test('times run past midnight unwrapped; −5 stops at 5 minutes; the type cycles back to Call', async () => {
    const page = await open('late', 'Late');
    expect(await rowTimes(page)).toEqual(['23:00–23:30', '23:30–25:00', '25:00–25:05']);
    await page.click('[data-block="b3"] [data-d="-5"]');
    expect(await page.textContent('[data-block="b3"] .rd-dur')).toBe('5 min');
    expect(await canUndo(page)).toBe(false);
    await page.click('[data-block="b3"] [data-btype]');
    expect(await page.textContent('[data-block="b3"] .rd-type')).toBe('Call');
    await page.click('[data-block="b1"] [data-d="5"]');
    expect(await rowTimes(page)).toEqual(['23:00–23:35', '23:35–25:05', '25:05–25:10']);
    expect(await page.textContent('#statusbar')).toContain('25:10');
  });

  test('a block dragged by its time range moves below the row it is dropped on', async () => {
    const page = await open('late', 'Late');
    // The call sheet stands above the rundown: bring the rows on screen before pointing at them.
    await page.locator('[data-block="b3"]').scrollIntoViewIfNeeded();
    const time = await box(page, '[data-block="b1"] .rd-time');
    const target = await box(page, '[data-block="b3"]');
    await dragBy(page, { x: time.x + time.width / 2, y: time.y + time.height / 2 }, 0, target.y + target.height / 2 - (time.y + time.height / 2));
    expect(await page.$$eval('#rundown-area .rd-row', (els) => els.map((el) => (el as HTMLElement).dataset.block))).toEqual(['b2', 'b3', 'b1']);
    expect(await rowTimes(page)).toEqual(['23:00–24:30', '24:30–24:35', '24:35–25:05']);
  });

  test('a text field saves on leaving it; the parking picture re-crops and can be removed', async () => {
    const page = await open('days', 'Days');
    await page.click('[data-block="b1"] [data-bf="loc"]');
    await page.keyboard.type('Tea field');
    await page.keyboard.press('Escape');
    expect((await documentOf(page)).days[0].rundown[0].loc).toBe('Tea field');
    expect(await page.getAttribute('[data-block="b1"] .rd-park img', 'alt')).toBe('Parking spot');
    // The picture opens the crop dialog; cancelling it changes nothing.
    await page.click('[data-block="b1"] .rd-park img');
    await page.waitForSelector('.crop-overlay');
    await page.keyboard.press('Escape');
    expect(await page.locator('.crop-overlay').count()).toBe(0);
    expect((await documentOf(page)).days[0].rundown[0].parkImage).toMatch(/^data:image\/png/);
    await page.hover('[data-block="b1"] .rd-park');
    await page.click('[data-block="b1"] [data-parkdel]');
    expect((await documentOf(page)).days[0].rundown[0].parkImage).toBeNull();
    expect(await page.locator('[data-block="b1"] .rd-park').count()).toBe(0);
  });

  test('a parking photo is picked, cropped to 16:9 and stored; an unreadable file says so', async () => {
    const page = await open('late', 'Late');
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    const pick = async (file: { name: string; mimeType: string; buffer: Buffer }) => {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('[data-block="b2"] [data-parkimg]')]);
      await chooser.setFiles(file);
    };
    await pick({ name: 'broken.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('not a picture') });
    await expect.poll(() => alerts).toEqual(['Couldn’t read this photo — if the original is still in iCloud, wait a few seconds and try again.']);
    expect(await canUndo(page)).toBe(false);

    await pick({ name: 'lot.png', mimeType: 'image/png', buffer: solidPng(400, 300, [40, 160, 80, 255]) });
    await page.click('.crop-overlay .crop-apply');
    await page.waitForSelector('[data-block="b2"] .rd-park img');
    const stored = (await documentOf(page)).days[0].rundown[1].parkImage as string;
    expect(stored).toMatch(/^data:image\/jpeg;base64,/);
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return image.naturalWidth / image.naturalHeight;
    }, stored);
    expect(size).toBeCloseTo(16 / 9, 2);
  });

  test('a cut that no longer exists is left out of the strip', async () => {
    const page = await open('days', 'Days');
    expect(await page.$$eval('[data-block="b1"] .rd-cut-no', (els) => els.map((el) => el.textContent))).toEqual(['01']);
    await page.evaluate(() => globalThis.__nuvDebug!.store.deleteCut('c1'));
    expect(await page.locator('[data-block="b1"] .rd-cut').count()).toBe(0);
    expect((await documentOf(page)).days[0].rundown[0].cutIds).toEqual(['c1']);
  });
});

describe('assign to block', () => {
  test('cuts picked on the board join the block’s own in storyboard order', async () => {
    const page = await openDemo(rig, 'assign', 'Assign', '&bench&chap=storyboard');
    await page.click('[data-cut="c7"] .cut-no');
    await page.click('[data-cut="c2"] .cut-no', { modifiers: ['Control'] });
    await page.click('#inspector [data-tb="assign"]');
    expect(await page.textContent('.cutpick-overlay .cutpick-title')).toBe('Assign to block — where do these shots get filmed');
    expect(await page.$$eval('.cutpick-overlay .bp-day', (els) => els.map((el) => el.textContent))).toEqual(['Day 1 · 2025-04-18', 'Day 2']);
    expect(await page.textContent('.cutpick-overlay .bp-empty')).toBe('No blocks on this day yet — add one in the shooting schedule first.');
    expect(await page.textContent('[data-pickblock="b1"]')).toMatch(/08:00–09:00\s*Shoot\s*block 1\s*1 shots/);
    await page.click('[data-pickblock="b1"]');
    expect(await page.locator('.cutpick-overlay').count()).toBe(0);
    expect((await documentOf(page)).days[0].rundown[0].cutIds).toEqual(['c2', 'c5', 'c7']);
  });

  test('Cancel assigns nothing', async () => {
    const page = await openDemo(rig, 'assign', 'Assign', '&bench&chap=storyboard');
    await page.click('[data-cut="c3"] .cut-no');
    await page.click('#inspector [data-tb="assign"]');
    await page.click('.cutpick-overlay .cutpick-cancel');
    expect(await page.locator('.cutpick-overlay').count()).toBe(0);
    expect(await canUndo(page)).toBe(false);
  });
});

describe('day tabs', () => {
  test('switching, adding a day shaped like the first, and deleting with confirmation', async () => {
    const page = await open('days', 'Days');
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.accept();
    });
    // The chapter, top to bottom: chart, heading, day tabs, call sheet, rundown.
    const order = await page.$$eval('#schedule-view > *', (els) => els.filter((el) => !(el as HTMLElement).hidden).map((el) => el.id || el.textContent));
    expect(order).toEqual(['gantt-area', 'Shoot Days (Call Sheet + Shooting Schedule)', 'day-tabs', 'callsheet-area', 'rundown-area']);
    const tabs = () => page.$$eval('#day-tabs .day-tab', (els) => els.map((el) => `${el.classList.contains('on') ? '*' : ''}${(el as HTMLElement).innerText.replace(/\s+/g, ' ').replace('✕', '').trim()}`));
    expect(await tabs()).toEqual(['*Day 1 2025-04-18', 'Day 2 2025-04-20', '+ Add shoot day']);

    await page.click('#day-tabs [data-day="d2"]');
    expect(await rowTimes(page)).toEqual(['08:00–08:30']);

    await page.click('#day-tabs [data-addday]');
    expect(await tabs()).toEqual(['Day 1 2025-04-18', 'Day 2 2025-04-20', '*Day 3', '+ Add shoot day']);
    const added = (await documentOf(page)).days[2];
    expect(added).toMatchObject({ date: '', callTime: '06:30', callGroups: [{ label: 'group 1' }, { label: 'group 2' }] });
    expect(added.vehicles).toBeUndefined();
    expect(added.notes).toBeUndefined();
    expect(added.rundown.map((b: { title: string; cutIds: string[]; parkImage: unknown; id: string }) => [b.title, b.cutIds, b.parkImage ?? null, b.id === 'b1'])).toEqual([
      ['First block', [], null, false],
      ['block 2', [], null, false],
    ]);
    expect(await rowTimes(page)).toEqual(['06:30–07:15', '07:15–08:15']);

    await page.click('#day-tabs [data-day="d1"] [data-delday]');
    expect(dialogs).toEqual(['Delete Day 1（2025-04-18）? Its call sheet and shooting schedule will be removed too.']);
    expect(await tabs()).toEqual(['Day 1 2025-04-20', '*Day 2', '+ Add shoot day']);

    await page.click('#day-tabs .day-tab:not(.on) [data-delday]');
    expect(dialogs[1]).toBe('Delete Day 1（2025-04-20）? Its call sheet and shooting schedule will be removed too.');
    // The last day cannot be deleted: it has no ✕.
    expect(await page.locator('#day-tabs [data-delday]').count()).toBe(0);
  });

  test('a declined confirmation keeps the day', async () => {
    const page = await open('days', 'Days');
    page.on('dialog', (dialog) => void dialog.dismiss());
    await page.click('#day-tabs [data-day="d2"] [data-delday]');
    expect((await documentOf(page)).days).toHaveLength(2);
  });
});

describe('print pages', () => {
  test('the chart and each day’s rundown, without controls, with full pictures', async () => {
    const page = await open('days', 'Days');
    const printed = await page.evaluate(() => {
      const root = globalThis.__nuvDebug!.printSchedule();
      return {
        labels: [...root.querySelectorAll('.page-label')].map((el) => el.textContent),
        pages: [...root.querySelectorAll('.page')].map((el) => el.className),
        controls: root.querySelectorAll('button, input, [contenteditable]').length,
        pictures: [...root.querySelectorAll('img')].map((img) => img.getAttribute('src')?.slice(0, 22)),
      };
    });
    expect(printed.labels).toEqual(['Schedule · Production Calendar · A5 landscape', 'Shooting Schedule · A5 landscape', 'Shooting Schedule · A5 landscape']);
    expect(printed.pages).toEqual(['page gantt gt-print', 'page rundown', 'page rundown']);
    expect(printed.controls).toBe(0);
    expect(printed.pictures).toEqual(['data:image/png;base64,', 'data:image/png;base64,']);
  });
});

test('document text stays text on the schedule chapter and in the block picker', async () => {
  const page = await openDemo(rig, 'nasty', `Nasty ${payload}`, '&bench&chap=schedule');
  const inert = () =>
    page.evaluate(() => ({
      pwned: (window as unknown as { __pwned?: number }).__pwned ?? 0,
      injected: document.querySelectorAll('.injected, [onerror], img[src="x"]').length,
      // The style carries only a colour: nothing the document wrote can reach out.
      outside: [...document.querySelectorAll('[style]')].filter((el) => /url\(/i.test(el.getAttribute('style')!)).length,
    }));
  expect(await inert()).toEqual({ pwned: 0, injected: 0, outside: 0 });
  expect(await page.textContent('[data-ms="m1"] .gt-label')).toBe(payload);
  expect(await page.textContent('[data-ms="m2"] .gt-track')).toBe('No date');
  expect(await page.textContent('[data-block="b1"] .rd-title')).toBe(payload);
  expect(await page.textContent('[data-block="b1"] [data-bf="props"]')).toBe(payload);
  expect(await page.textContent('#day-tabs .day-tab-date')).toBe(payload);
  expect(await page.textContent('[data-block="b1"] .rd-time')).toBe('—');
  expect(await page.locator('[data-block="b1"] .rd-park').count()).toBe(0);
  await page.click('[data-ms="m1"] .gt-swatch');
  await page.click('[data-block="b1"] [data-btype]');
  expect(await inert()).toEqual({ pwned: 0, injected: 0, outside: 0 });
  await page.evaluate(() => globalThis.__nuvDebug!.store.setChapter('storyboard'));
  await page.click('[data-cut="c1"] .cut-no');
  await page.click('#inspector [data-tb="assign"]');
  expect(await page.textContent('.bp-day')).toBe(`Day 1 · ${payload}`);
  expect(await page.textContent('[data-pickblock="b1"] .bp-title')).toBe(payload);
  expect(await inert()).toEqual({ pwned: 0, injected: 0, outside: 0 });
  const print = await page.evaluate(() => {
    const root = globalThis.__nuvDebug!.printSchedule();
    return { injected: root.querySelectorAll('.injected, [onerror]').length, text: root.querySelector('.rd-title')?.textContent };
  });
  expect(print).toEqual({ injected: 0, text: payload });
});
