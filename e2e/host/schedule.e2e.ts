// Planning the shoot days in the real window, on the call-sheet sample: a day
// added, a call time typed, shots assigned from the board, and the crew's
// credits saved through the save dialog. (Dragging rows is covered in the
// browser tests, which drive real pointer events.)
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchNuv, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-schedule-'));
const home = join(work, 'home');
// No shader cache: the throwaway home can always be removed after the window goes.
const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'), MESA_SHADER_CACHE_DISABLE: 'true' };
const answers = join(work, 'answers.jsonl');
let nuv: Session;

const day = (s: Session) =>
  s.run<{ id: string; callTime: string; rundown: { id: string; cutIds: string[] }[] }>(
    `const store = window.__nuvDebug.store; return JSON.parse(JSON.stringify(store.get().days.find((d) => d.id === store.currentDayId)));`,
  );

beforeAll(async () => {
  mkdirSync(home, { recursive: true });
  writeFileSync(answers, '');
  nuv = await launchNuv({ args: ['--dialog-answers', answers], env });
  await nuv.run(`location.search = '?lang=en&demo=callsheet&bench'; return true;`);
  await nuv.waitFor(`return location.search.includes('bench') && globalThis.__nuvDebug && document.documentElement.dataset.firstRender`, 60000);
  await nuv.click('.chap[data-chapter="schedule"]');
  await nuv.waitFor(`return document.querySelector('#rundown-area .rd-row') && document.querySelector('#callsheet-area .page')`);
}, 120000);

afterAll(async () => {
  await nuv?.end();
  rmSync(work, { recursive: true, force: true });
});

describe('the schedule chapter in the real window', () => {
  it('adds a shoot day that starts from the first day’s call', async () => {
    expect(await nuv.run(`return document.querySelectorAll('.day-tab[data-day]').length`)).toBe(2);
    await nuv.click('[data-addday]');
    await nuv.waitFor(`return document.querySelectorAll('.day-tab[data-day]').length === 3`);
    const days = await nuv.run<{ callTime: string; rundown: unknown[]; vehicles?: unknown[] }[]>(`return JSON.parse(JSON.stringify(window.__nuvDebug.store.get().days))`);
    expect(days[2].callTime).toBe(days[0].callTime);
    expect(days[2].rundown.length).toBe(days[0].rundown.length);
    await nuv.click(`.day-tab[data-day="${await nuv.run<string>(`return window.__nuvDebug.store.get().days[0].id`)}"]`);
  });

  it('takes a call time typed into the call sheet, and refuses one that is not a time', async () => {
    const cell = '#callsheet-area [data-dayfield="callTime"]';
    await nuv.run(`const el = document.querySelector(args[0]); el.focus(); document.execCommand('selectAll'); return true;`, cell);
    await nuv.sendKeys(cell, '7:05');
    await nuv.run(`document.querySelector(args[0]).blur(); return true;`, cell);
    expect((await day(nuv)).callTime).toBe('07:05');
    await nuv.run(`const el = document.querySelector(args[0]); el.focus(); document.execCommand('selectAll'); return true;`, cell);
    await nuv.sendKeys(cell, '24:00');
    await nuv.run(`document.querySelector(args[0]).blur(); return true;`, cell);
    expect((await day(nuv)).callTime).toBe('07:05');
    expect(await nuv.run(`return document.querySelector(args[0]).textContent`, cell)).toBe('07:05');
  });

  it('assigns shots chosen on the board to a block', async () => {
    const block = (await day(nuv)).rundown[1].id;
    await nuv.click('.chap[data-chapter="storyboard"]');
    await nuv.waitFor(`return !!document.querySelector('#nuv-area [data-cut="c2"] .cut-no')`);
    await nuv.run(`document.querySelector('#nuv-area [data-cut="c2"]').scrollIntoView({ block: 'center' }); return true;`);
    await nuv.click('#nuv-area [data-cut="c2"] .cut-no');
    await nuv.click('[data-tb="assign"]');
    await nuv.waitFor(`return document.querySelector('[data-pickblock="${block}"]')`);
    await nuv.click(`[data-pickblock="${block}"]`);
    await nuv.waitFor(`return !document.querySelector('[data-pickblock]')`);
    expect((await day(nuv)).rundown[1].cutIds).toContain('c2');
    await nuv.click('.chap[data-chapter="schedule"]');
    await nuv.waitFor(`return document.querySelector('#rundown-area [data-block="${block}"]')`);
    // The block's strip shows one numbered picture per assigned shot.
    const numbers = await nuv.run<string[]>(`return [...document.querySelectorAll('#rundown-area [data-block="${block}"] .rd-cut-no')].map((el) => el.textContent)`);
    expect(numbers.length).toBe((await day(nuv)).rundown[1].cutIds.length);
    expect(numbers.every((text) => text !== '')).toBe(true);
  });

  it('saves the credits through the save dialog', async () => {
    const file = join(work, 'credits.json');
    writeFileSync(answers, JSON.stringify(file) + '\n', { flag: 'a' });
    // The crew list is a chapter of the full PPM: the call-sheet project switches to it.
    await nuv.click('[data-modeswitch]');
    await nuv.waitFor(`return !!document.querySelector('.chap[data-chapter="staff"]')`);
    await nuv.click('.chap[data-chapter="staff"]');
    await nuv.waitFor(`return !!document.querySelector('[data-credits]')`);
    await nuv.run(`document.querySelector('[data-credits]').click(); return true;`);
    for (let i = 0; i < 50 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 200));
    const credits = JSON.parse(readFileSync(file, 'utf8'));
    expect(credits.works[0].title).toBe(await nuv.run<string>(`return window.__nuvDebug.store.get().meta.title`));
    expect(credits.works[0].credits.length).toBeGreaterThan(0);
  });
});
