// The crew pages' markup, on screen and in print, checked as text in Node.
import { describe, expect, it } from 'vitest';
import { makeProject } from '../../core/test-fixtures';
import { callSheetMarkup, estimatedWrap } from './call-sheet';
import { staffPageMarkup } from './staff';

const twoDays = (taxId?: string) =>
  makeProject()
    .titled('Spot')
    .with({ meta: { title: 'Spot', client: 'Lumen', version: 1, logo: null, ...(taxId ? { taxId } : {}) } })
    .withCrew({ role: '剪輯師', name: 'Amy', phone: '0911' }, { role: 'Key Grip', name: 'Ben', phone: '0922', ig: 'ben.grip' }, { role: '導演', name: 'Chen', phone: '0933', onCall: false })
    .withDay({ date: '2027-03-01', callTime: '23:30', blocks: [45, 60], callGroups: 2 })
    .dayWith({ vehicles: [{ id: 'v1', label: 'Van', plate: 'AB', driver: 'Dan', driverPhone: '0944', passengers: ['Amy', 'Ben'] }], notes: ['Rain gear'] })
    .withDay({ date: '2027-03-02', callGroups: 1 })
    .store();

const texts = (markup: string, className: string) =>
  [...markup.matchAll(new RegExp(`class="${className}"[^>]*>([^<]*)<`, 'g'))].map((m) => m[1]);

describe('call sheet markup', () => {
  it('on screen: every field editable, every control there, the empty tax cell to fill in', () => {
    const store = twoDays();
    const markup = callSheetMarkup(store, store.get().days[1]).markup;
    expect(markup.indexOf('class="page-label"')).toBeLessThan(markup.indexOf('class="page callsheet'));
    expect(markup).toContain('data-meta="taxId"');
    expect(markup).toContain('data-cgadd');
    expect(markup).toContain('data-vhadd');
    expect(markup).toContain('data-ntadd');
    expect(markup).toContain('data-cggrip');
    expect(markup).toMatch(/contenteditable="true"[^>]*data-dayfield="date"[^>]*>2027-03-02</);
  });

  it('in print: the named day, no controls or placeholders, no empty tax cell, vehicles or notes', () => {
    const store = twoDays();
    const second = callSheetMarkup(store, store.get().days[1], { print: true }).markup;
    expect(texts(second, 'cs-date')).toEqual(['2027-03-02']);
    for (const absent of ['<button', 'contenteditable', 'data-ph', 'cs-grip', 'cs-tax', 'cs-vehicles', 'cs-notes']) expect(second).not.toContain(absent);
    // Only people on call, with their phones.
    expect(texts(second, 'cs-ct-name')).toEqual(['Amy', 'Ben']);
    expect(texts(second, 'cs-ct-phone')).toEqual(['0911', '0922']);

    const first = callSheetMarkup(twoDays('12345678'), twoDays().get().days[0], { print: true }).markup;
    expect(texts(first, 'cs-v')).toContain('12345678');
    expect(texts(first, 'cs-vh-pax')).toEqual(['Amy、Ben']);
    expect(texts(first, 'cs-nt-text')).toEqual(['Rain gear']);
    // 23:30 plus 105 minutes runs past midnight and is shown so.
    expect(texts(first, 'cs-v cs-wrap')).toEqual(['25:15']);
  });

  it('the remove button says what it does in each mode', () => {
    const store = twoDays();
    expect(callSheetMarkup(store, store.get().days[0]).markup).toContain('aria-label="從通告單移除"');
    store.setMode('schedule');
    expect(callSheetMarkup(store, store.get().days[0]).markup).toContain('aria-label="刪除聯絡人"');
  });

  it('estimates the wrap from the last block, or a dash', () => {
    const store = twoDays();
    expect(estimatedWrap(store.get().days[0])).toBe('25:15');
    expect(estimatedWrap(store.get().days[1])).toBe('—');
  });
});

describe('staff page markup', () => {
  it('in print: label and page only, crew in role order, handles with an at-sign, no phones or controls', () => {
    const markup = staffPageMarkup(twoDays(), { print: true }).markup;
    expect(markup.trim().startsWith('<p class="page-label">CONTACTS · 工作人員</p>')).toBe(true);
    expect(texts(markup, 'sp-name')).toEqual(['Chen', 'Amy', 'Ben']);
    expect(markup.match(/class="sp-ig has-ig"/g)).toHaveLength(1);
    for (const absent of ['<button', 'contenteditable', 'data-ph', 'staff-bar', '0911']) expect(markup).not.toContain(absent);
  });

  it('escapes every text it shows', () => {
    const bad = '<img src=x onerror=alert(1)>"&';
    const store = makeProject().withCrew({ role: bad, name: bad, ig: bad }).store();
    const markup = staffPageMarkup(store).markup + staffPageMarkup(store, { print: true }).markup;
    expect(markup).not.toContain('<img');
    expect(markup).toContain('&lt;img src=x onerror=alert(1)&gt;&quot;&amp;');
  });
});
