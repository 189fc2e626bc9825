// The call sheet and the staff page as a producer uses them: removing people in
// both modes, typing passengers and call times, reordering call groups, filling
// in the standard roles and exporting the credits.
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { makeProject } from '../../ui/core/test-fixtures';
import { usePageRig, type OpenOptions } from './browser';
import { documentOf, openDemo } from './helpers';

const crew = [
  { role: '剪輯師', name: 'Amy', phone: '0911-000-001' },
  { role: 'Key Grip', name: 'Ben', phone: '0911-000-002' },
  { role: '導演', name: 'Chen', phone: '0911-000-003' },
];

const sheet = (mode: 'ppm' | 'schedule') =>
  makeProject()
    .titled('Crew test')
    .with({ mode })
    .withCrew(...crew)
    .withDay({ date: '2027-03-01', callTime: '06:30', blocks: [60, 90], callGroups: 3 })
    .dayWith({ vehicles: [{ id: 'v1', label: 'Van', plate: 'AB-1', driver: 'Dan', driverPhone: '0922', passengers: ['Amy'] }], notes: ['Bring rain gear'] })
    .document();

const bad = '<img src=x onerror="window.__pwned=1" class="injected"><script>window.__pwned=1</script>"><b class="injected">b</b>';
const payloadDoc = makeProject()
  .titled('t' + bad)
  .with({ meta: { title: 't' + bad, client: bad, taxId: bad, version: 1, logo: null }, mode: 'ppm' })
  .withCrew({ role: bad, name: bad, phone: bad, ig: bad }, { role: '導演' + bad, name: 'x' })
  .withDay({ date: bad, callTime: bad, blocks: [30] })
  .dayWith({
    callGroups: [{ label: bad, time: bad, loc: bad }],
    vehicles: [{ id: 'v"1', label: bad, plate: bad, driver: bad, driverPhone: bad, passengers: [bad, bad] }],
    notes: [bad],
  })
  .document();

const rig = usePageRig({
  demos: {
    ppm: sheet('ppm'),
    schedule: sheet('schedule'),
    payload: payloadDoc,
    twodays: makeProject()
      .titled('Crew test')
      .withDay({ date: '2027-03-01', blocks: [30] })
      .withDay({ date: '2027-03-02', callTime: '', callGroups: 1 })
      .document(),
    director: makeProject().titled('Has a director').withCrew({ role: 'Director', name: 'Leo' }, { role: 'Key Grip', name: 'Kim' }).document(),
  },
});

async function openChapter(name: string, chapter: 'schedule' | 'staff', options?: OpenOptions): Promise<Page> {
  const title = name === 'director' ? 'Has a director' : 'Crew test';
  const page = await openDemo(rig, name, title, `&bench&chap=${chapter}`, options);
  await page.waitForSelector(chapter === 'staff' ? '.staffpage' : '.callsheet');
  return page;
}

const sheetNames = (page: Page) => page.$$eval('.callsheet .cs-ct-name', (els) => els.map((el) => el.textContent));
const staffRows = (page: Page) =>
  page.$$eval('.staffpage .sp-row', (rows) =>
    rows.map((row) => [row.querySelector('.sp-role-text')!.textContent, row.querySelector('.sp-name')!.textContent, row.querySelector('.sp-call')!.classList.contains('on')]),
  );

/** Replaces a field's text by typing, then leaves it by clicking elsewhere. */
async function typeInto(page: Page, selector: string, text: string): Promise<void> {
  await page.click(selector);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.click('#statusbar');
}

describe('call sheet', () => {
  test('shows the day: head, strip with the estimated wrap, contacts on call, groups, vehicles and notes', async () => {
    const page = await openChapter('schedule', 'schedule');
    expect(await page.textContent('#callsheet-area .page-label')).toBe('Call Sheet · A5 landscape');
    expect(await page.textContent('.cs-title')).toBe('Crew test');
    expect(await page.textContent('.cs-tag')).toBe('CALL SHEET');
    expect(await page.textContent('.cs-date')).toBe('2027-03-01');
    // 06:30 plus 60 and 90 minutes of blocks.
    expect(await page.textContent('.cs-wrap')).toBe('09:00');
    expect(await sheetNames(page)).toEqual(['Amy', 'Ben', 'Chen']);
    expect(await page.$$eval('.cs-group .cs-cg-label', (els) => els.map((el) => el.textContent))).toEqual(['group 1', 'group 2', 'group 3']);
    expect(await page.textContent('.cs-vh-pax')).toBe('Amy');
    expect(await page.textContent('.cs-nt-text')).toBe('Bring rain gear');
    // The empty tax cell is there to be filled in on screen.
    expect(await page.isVisible('.cs-tax [data-meta="taxId"]')).toBe(true);
  });

  test('in the schedule mode ✕ deletes the contact from the project', async () => {
    const page = await openChapter('schedule', 'schedule');
    const button = page.locator('[data-ct="1"] [data-ctdel]');
    expect(await button.getAttribute('aria-label')).toBe('Delete contact');
    await page.hover('[data-ct="1"]');
    await button.click();
    expect(await sheetNames(page)).toEqual(['Amy', 'Chen']);
    expect((await documentOf(page)).contacts.map((c: { name: string }) => c.name)).toEqual(['Amy', 'Chen']);
  });

  test('in the ppm mode ✕ only takes the contact off the call sheet; the staff page keeps it with Call off', async () => {
    const page = await openChapter('ppm', 'schedule');
    const button = page.locator('[data-ct="1"] [data-ctdel]');
    expect(await button.getAttribute('aria-label')).toBe('Remove from call sheet');
    expect(await button.getAttribute('title')).toBe('Remove from call sheet (stays in the crew list)');
    await page.hover('[data-ct="1"]');
    await button.click();
    expect(await sheetNames(page)).toEqual(['Amy', 'Chen']);
    const doc = await documentOf(page);
    expect(doc.contacts).toHaveLength(3);
    expect(doc.contacts[1].onCall).toBe(false);
    await page.click('.chap[data-chapter="staff"]');
    expect(await staffRows(page)).toEqual([
      ['導演', 'Chen', true],
      ['剪輯師', 'Amy', true],
      ['Key Grip', 'Ben', false],
    ]);
    // "Call" puts Ben back on the sheet.
    await page.click('.sp-row[data-sp="1"] .sp-call');
    await page.click('.chap[data-chapter="schedule"]');
    expect(await sheetNames(page)).toEqual(['Amy', 'Ben', 'Chen']);
  });

  test('passengers typed with mixed separators are stored as names and shown joined by "、"', async () => {
    const page = await openChapter('schedule', 'schedule');
    await typeInto(page, '[data-vh="0"] [data-vhfield="passengers"]', 'Amy, Ben，Cat、 Dan  Eve');
    expect((await documentOf(page)).days[0].vehicles[0].passengers).toEqual(['Amy', 'Ben', 'Cat', 'Dan', 'Eve']);
    expect(await page.textContent('[data-vh="0"] [data-vhfield="passengers"]')).toBe('Amy、Ben、Cat、Dan、Eve');
    // The same names typed again differently record no step.
    const steps = await page.evaluate(() => globalThis.__nuvDebug!.store.undoStack.length);
    await typeInto(page, '[data-vh="0"] [data-vhfield="passengers"]', 'Amy Ben Cat Dan Eve');
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.undoStack.length)).toBe(steps);
  });

  test('call time: 24:00, 8:60 and 7:5 are refused and the old time shows again; 7:05 is stored as 07:05', async () => {
    const page = await openChapter('schedule', 'schedule');
    for (const refused of ['24:00', '8:60', '7:5', 'soon']) {
      await typeInto(page, '[data-dayfield="callTime"]', refused);
      await expect.poll(() => page.textContent('[data-dayfield="callTime"]'), { timeout: 2000 }).toBe('06:30');
      expect((await documentOf(page)).days[0].callTime).toBe('06:30');
    }
    await typeInto(page, '[data-dayfield="callTime"]', '7:05');
    expect((await documentOf(page)).days[0].callTime).toBe('07:05');
    await expect.poll(() => page.textContent('[data-dayfield="callTime"]')).toBe('07:05');
    expect(await page.textContent('.cs-wrap')).toBe('09:35');
  });

  test('adding and deleting: the last vehicle and the last note take their lists with them', async () => {
    const page = await openChapter('schedule', 'schedule');
    await page.click('[data-vhadd]');
    await page.click('[data-ntadd]');
    await page.click('[data-cgadd]');
    await page.click('[data-ctadd]');
    let doc = await documentOf(page);
    expect([doc.days[0].vehicles.length, doc.days[0].notes.length, doc.days[0].callGroups.length, doc.contacts.length]).toEqual([2, 2, 4, 4]);
    expect(doc.contacts[3]).toEqual({ role: '', name: '', phone: '' });
    for (let i = 0; i < 2; i++) {
      await page.hover('[data-vh="0"]');
      await page.click('[data-vh="0"] [data-vhdel]');
      await page.hover('[data-nt="0"]');
      await page.click('[data-nt="0"] [data-ntdel]');
    }
    doc = await documentOf(page);
    expect('vehicles' in doc.days[0]).toBe(false);
    expect('notes' in doc.days[0]).toBe(false);
  });

  test('a call group dragged by its grip takes the place of the group it is dropped on', async () => {
    const page = await openChapter('schedule', 'schedule');
    const grip = await page.locator('[data-cg="2"] [data-cggrip]').boundingBox();
    const target = await page.locator('[data-cg="0"] .cs-cg-loc').boundingBox();
    await page.mouse.move(grip!.x + grip!.width / 2, grip!.y + grip!.height / 2);
    await page.mouse.down();
    await page.mouse.move(grip!.x + 20, grip!.y - 5, { steps: 4 });
    await page.mouse.move(target!.x + 10, target!.y + target!.height / 2, { steps: 8 });
    await page.mouse.up();
    await expect
      .poll(() => page.$$eval('.cs-group .cs-cg-label', (els) => els.map((el) => el.textContent)))
      .toEqual(['group 3', 'group 1', 'group 2']);
  });
});

describe('printed copies', () => {
  test('copies of the on-screen sheet made for print show no controls, placeholders or empty parts', async () => {
    const page = await openChapter('twodays', 'schedule');
    expect(await page.textContent('.cs-date')).toBe('2027-03-01');
    await page.evaluate(() => globalThis.__nuvDebug!.store.setDay('d2'));
    expect(await page.textContent('.cs-date')).toBe('2027-03-02');
    expect(await page.textContent('.cs-wrap')).toBe('—');

    const printed = await page.evaluate(() => {
      const holder = document.createElement('div');
      holder.className = 'print-page';
      const label = document.querySelector('#callsheet-area .page-label')!.cloneNode(true);
      const sheet = document.querySelector('#callsheet-area .page')!.cloneNode(true) as HTMLElement;
      holder.append(label, sheet);
      document.body.append(holder);
      const shown = (el: Element) => getComputedStyle(el).display !== 'none';
      const result = {
        buttons: [...sheet.querySelectorAll('button')].filter(shown).length,
        grips: [...sheet.querySelectorAll('.cs-grip')].filter(shown).length,
        tax: shown(sheet.querySelector('.cs-tax')!),
        sections: [...sheet.querySelectorAll('.cs-sec')].filter(shown).map((el) => el.querySelector('.cs-h')!.textContent),
        placeholder: getComputedStyle(sheet.querySelector('[data-cgfield="loc"]')!, '::before').content,
        screenPlaceholder: getComputedStyle(document.querySelector('#callsheet-area [data-cgfield="loc"]')!, '::before').content,
      };
      holder.remove();
      return result;
    });
    // Day 2 has no vehicles, notes or tax ID: only the call groups remain.
    expect(printed).toEqual({ buttons: 0, grips: 0, tax: false, sections: ['General call times'], placeholder: 'none', screenPlaceholder: '"Call location"' });
  });
});

describe('staff page', () => {
  test('lists the crew in role order, stably, with names for the interface language and no phone numbers', async () => {
    const page = await openChapter('schedule', 'staff');
    expect((await staffRows(page)).map((row) => row[0])).toEqual(['導演', '剪輯師', 'Key Grip']);
    expect(await page.$$eval('.sp-role-name', (els) => els.map((el) => el.textContent))).toEqual(['Director', 'Editor']);
    expect(await page.textContent('.staffpage')).not.toContain('0911');
    expect(await page.textContent('#staff-area .page-label')).toBe('CONTACTS · Crew');

    const ja = await openDemo(rig, 'schedule', 'Crew test', '&lang=ja&chap=staff');
    await ja.waitForSelector('.staffpage');
    expect(await ja.$$eval('.sp-role-name', (els) => els.map((el) => el.textContent))).toEqual(['監督', '編集']);
  });

  test('"Add the standard eight" skips roles already held under another name, one undo step each', async () => {
    const page = await openChapter('director', 'staff');
    const before = await page.evaluate(() => globalThis.__nuvDebug!.store.undoStack.length);
    await page.click('[data-stdeight]');
    const doc = await documentOf(page);
    expect(doc.contacts.slice(2)).toEqual(
      ['監製', '製片', '攝影師', '燈光師', '美術指導', '剪輯師', '調光師'].map((role) => ({ role, name: '', phone: '', onCall: false })),
    );
    expect(await page.evaluate(() => globalThis.__nuvDebug!.store.undoStack.length)).toBe(before + 7);
    expect((await staffRows(page)).map((row) => row[0])).toEqual(['Director', '監製', '製片', '攝影師', '燈光師', '美術指導', '剪輯師', '調光師', 'Key Grip']);
    // Pressed again, nothing is missing any more.
    await page.click('[data-stdeight]');
    expect((await documentOf(page)).contacts).toHaveLength(9);
  });

  test('a role typed in another language finds its place; the IG handle loses its at-sign', async () => {
    const page = await openChapter('schedule', 'staff');
    await typeInto(page, '.sp-row[data-sp="1"] [data-spfield="role"]', '- Gaffer');
    expect((await staffRows(page)).map((row) => row[0])).toEqual(['導演', '- Gaffer', '剪輯師']);
    expect(await page.textContent('.sp-row[data-sp="1"] .sp-role-note')).toBe('Gaffer→ 燈光師');
    // Enter leaves a staff field, which stores it.
    await page.click('.sp-row[data-sp="0"] [data-spfield="ig"]');
    await page.keyboard.type('@@amy.cuts');
    await page.keyboard.press('Enter');
    expect((await documentOf(page)).contacts[0].ig).toBe('amy.cuts');
    expect(await page.textContent('.sp-row[data-sp="0"] .sp-ig')).toBe('@amy.cuts');
  });

  test('the deck checkbox and its hint, adding and deleting people', async () => {
    const page = await openChapter('schedule', 'staff');
    expect(await page.textContent('.staff-bar .sp-hint')).toBe("Editor only — clients won't see it");
    await page.check('[data-staffdeck]');
    expect((await documentOf(page)).staffInDeck).toBe(true);
    expect(await page.textContent('.staff-bar .sp-hint')).toBe('Clients will see this page');
    await page.uncheck('[data-staffdeck]');
    expect('staffInDeck' in (await documentOf(page))).toBe(false);

    await page.click('[data-spadd]');
    expect((await documentOf(page)).contacts[3]).toEqual({ role: '', name: '', phone: '', onCall: false });
    for (let i = 3; i >= 0; i--) await page.click(`.sp-row[data-sp="${i}"] [data-spdel]`);
    expect(await page.textContent('.sp-empty')).toContain('No one yet.');
  });

  test('"Export credits.json" saves through the save dialog under the title’s name', async () => {
    // A stand-in host from the first script on: the window picks the save dialog at start-up.
    const context = await rig.browser.newContext({ viewport: { width: 1400, height: 900 } });
    await context.addInitScript(() => {
      const calls: { name: string; args: Record<string, unknown> }[] = [];
      (window as unknown as { hostCalls: typeof calls }).hostCalls = calls;
      globalThis.__NUV_HOST__ = {
        invoke: async (name, args) => {
          calls.push({ name, args: args as Record<string, unknown> });
          if (name === 'save_file') return null;
          throw 'not in this test';
        },
        shell: async (name, args) => {
          calls.push({ name, args: args as Record<string, unknown> });
          return name === 'dialog_save' ? '/home/producer/credits-out.json' : null;
        },
      };
    });
    try {
      const hosted = await context.newPage();
      await hosted.goto(`${rig.server.url}/?demo=schedule&lang=en&bench&chap=staff`);
      await hosted.waitForFunction(() => document.getElementById('proj-name')?.textContent === 'Crew test');
      await hosted.waitForSelector('.staffpage');
      await hosted.click('[data-credits]');
      const saved = async () =>
        (await hosted.evaluate(() => (window as unknown as { hostCalls: { name: string; args: Record<string, unknown> }[] }).hostCalls)).filter(
          (call) => call.name === 'dialog_save' || call.name === 'save_file',
        );
      await expect.poll(async () => (await saved()).length).toBe(2);
      const [dialog, write] = await saved();
      expect(dialog.args).toEqual({ options: { defaultPath: 'Crew test.credits.json', title: 'Export' } });
      expect(write.args.path).toBe('/home/producer/credits-out.json');
      const text = Buffer.from(String(write.args.b64), 'base64').toString('utf8');
      const credits = JSON.parse(text);
      expect(Object.keys(credits)).toEqual(['version', 'studio', 'works']);
      expect(credits.works[0].credits).toEqual([
        { role: '導演', name: 'Chen' },
        { role: '剪輯師', name: 'Amy' },
        { role: 'Key Grip', name: 'Ben' },
      ]);
      expect(credits.works[0].date).toMatch(/^\d{4}-\d{2}$/);
    } finally {
      await context.close();
    }
  });
});

test('without the host the credits file is downloaded under the same name', async () => {
  const page = await openChapter('schedule', 'staff', { acceptDownloads: true });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-credits]')]);
  expect(download.suggestedFilename()).toBe('Crew test.credits.json');
  const path = await download.path();
  const credits = JSON.parse(readFileSync(path, 'utf8'));
  expect(credits.works[0].credits.map((c: { name: string }) => c.name)).toEqual(['Chen', 'Amy', 'Ben']);
});

describe('untrusted documents', () => {
  test('no text of the call sheet or the staff page runs or becomes markup', async () => {
    const page = await rig.open('?demo=payload&lang=en&chap=schedule');
    await page.waitForSelector('.callsheet');
    const inert = () =>
      page.evaluate(() => ({
        pwned: (window as unknown as { __pwned?: number }).__pwned ?? 0,
        injected: document.querySelectorAll('.injected, script:not([type="module"]), img[src="x"], [onerror]').length,
      }));
    expect(await inert()).toEqual({ pwned: 0, injected: 0 });
    expect(await page.textContent('.cs-nt-text')).toBe(bad);
    expect(await page.textContent('.cs-vh-pax')).toBe(`${bad}、${bad}`);
    // A hand-edited call time that is not a time gives no wrap rather than a wrong one.
    expect(await page.textContent('.cs-wrap')).toBe('—');
    await page.click('.chap[data-chapter="staff"]');
    await page.waitForSelector('.staffpage');
    expect(await inert()).toEqual({ pwned: 0, injected: 0 });
    expect(await page.textContent('.sp-row[data-sp="0"] .sp-name')).toBe(bad);
  });
});
