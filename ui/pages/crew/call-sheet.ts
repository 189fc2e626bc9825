// The call sheet of one shoot day: who, when, where, in which car. It sits in
// the schedule chapter between the day tabs and the rundown, and is printed
// once per shoot day.
import { blockTimes, formatClock, parseClock, tr, type ProjectStore, type ShootDay } from '../../core';
import { bindDragReorder } from '../../kit/reorder';
import { bindEditKeys, fieldText } from '../../kit/editing';
import { asText, html, setHtml, type SafeHtml } from '../../kit/html';
import { indexOf, saveKeepingCrewFocus } from './fields';

const clockPattern = /^\d{1,2}:\d{2}$/;

/** End of the day's last block, "—" without blocks (or without a usable call time). */
export function estimatedWrap(day: ShootDay): string {
  const call = asText(day.callTime);
  if (day.rundown.length === 0 || !clockPattern.test(call)) return '—';
  const times = blockTimes(day.rundown, parseClock(call));
  return formatClock(times[times.length - 1].end);
}

/** What differs between the sheet on screen and its printed copy: print has
 *  no controls, no placeholders and no empty optional parts. */
interface Mode {
  print: boolean;
}

function editable(mode: Mode, text: unknown, placeholder: string, attributes: SafeHtml, className = ''): SafeHtml {
  if (mode.print) return html`<div class="${className}">${asText(text)}</div>`;
  return html`<div class="${className}" contenteditable="true" draggable="false" spellcheck="false" ${attributes} data-ph="${placeholder}">${asText(text)}</div>`;
}

/** A control of the sheet on screen; nothing in print. */
function control(mode: Mode, markup: SafeHtml): SafeHtml | '' {
  return mode.print ? '' : markup;
}

function contactsLine(store: ProjectStore, mode: Mode): SafeHtml {
  const project = store.get();
  const ppm = project.mode !== 'schedule';
  const removeLabel = ppm ? tr('從通告單移除') : tr('刪除聯絡人');
  const removeTip = ppm ? tr('從通告單移除（人留在工作人員名單）') : tr('刪除聯絡人');
  const people = project.contacts
    .map((contact, index) => ({ contact, index }))
    .filter(({ contact }) => contact.onCall !== false)
    .map(
      ({ contact, index }) => html`<span class="cs-ct" data-ct="${index}">
        ${editable(mode, contact.role, tr('職位'), html`data-ctfield="role"`, 'cs-ct-role')}
        ${editable(mode, contact.name, tr('姓名'), html`data-ctfield="name"`, 'cs-ct-name')}
        ${editable(mode, contact.phone, '0900-000-000', html`data-ctfield="phone"`, 'cs-ct-phone')}
        ${control(mode, html`<button type="button" class="cs-x" data-ctdel="${index}" title="${removeTip}" aria-label="${removeLabel}">✕</button>`)}
      </span>`,
    );
  return html`<div class="cs-contacts">
    <span class="cs-k">${tr('聯絡人')}</span>
    ${people}
    ${control(mode, html`<button type="button" class="cs-plus" data-ctadd title="${tr('新增聯絡人')}" aria-label="${tr('新增聯絡人')}">＋</button>`)}
  </div>`;
}

function callGroups(day: ShootDay, mode: Mode): SafeHtml {
  const rows = day.callGroups.map(
    (group, index) => html`<div class="cs-group" data-cg="${index}">
      ${control(mode, html`<span class="cs-grip" data-cggrip title="${tr('拖曳排序')}">⠿</span>`)}
      ${editable(mode, group.label, tr('組別／演員'), html`data-cgfield="label"`, 'cs-cg-label')}
      <span class="cs-dot">・</span>
      ${editable(mode, group.loc, tr('集合地點'), html`data-cgfield="loc"`, 'cs-cg-loc')}
      ${editable(mode, group.time, '07:00', html`data-cgfield="time"`, 'cs-cg-time')}
      ${control(mode, html`<button type="button" class="cs-x" data-cgdel="${index}" aria-label="${tr('刪除組別')}" title="${tr('刪除組別')}">✕</button>`)}
    </div>`,
  );
  return html`<section class="cs-sec">
    <h3 class="cs-h">${tr('大組通告時間')}</h3>
    <div class="cs-groups">${rows}</div>
    ${control(mode, html`<button type="button" class="cs-add" data-cgadd>${tr('＋ 新增組別')}</button>`)}
  </section>`;
}

function vehicles(day: ShootDay, mode: Mode): SafeHtml | '' {
  const rows = (day.vehicles ?? []).map(
    (vehicle, index) => html`<div class="cs-vh" data-vh="${index}">
      ${editable(mode, vehicle.label, tr('演員車'), html`data-vhfield="label"`, 'cs-vh-label')}
      ${editable(mode, vehicle.plate, tr('車牌'), html`data-vhfield="plate"`, 'cs-vh-plate')}
      <span class="cs-dot">・</span>
      ${editable(mode, vehicle.driver, tr('司機'), html`data-vhfield="driver"`, 'cs-vh-driver')}
      ${editable(mode, vehicle.driverPhone, '0900-000-000', html`data-vhfield="driverPhone"`, 'cs-vh-phone')}
      ${editable(mode, (Array.isArray(vehicle.passengers) ? vehicle.passengers : []).map(asText).join('、'), tr('乘客（逗號分隔）'), html`data-vhfield="passengers"`, 'cs-vh-pax')}
      ${control(mode, html`<button type="button" class="cs-x" data-vhdel="${index}" aria-label="${tr('刪除車輛')}" title="${tr('刪除車輛')}">✕</button>`)}
    </div>`,
  );
  if (mode.print && rows.length === 0) return '';
  return html`<section class="cs-sec${rows.length === 0 ? ' is-empty' : ''}">
    <h3 class="cs-h">${tr('車輛')}</h3>
    <div class="cs-vehicles">${rows}</div>
    ${control(mode, html`<button type="button" class="cs-add" data-vhadd>${tr('＋ 新增車輛')}</button>`)}
  </section>`;
}

function notes(day: ShootDay, mode: Mode): SafeHtml | '' {
  const rows = (day.notes ?? []).map(
    (note, index) => html`<div class="cs-note" data-nt="${index}">
      <span class="cs-dash">—</span>
      ${editable(mode, note, tr('寫一條注意事項'), html`data-ntfield="text"`, 'cs-nt-text')}
      ${control(mode, html`<button type="button" class="cs-x" data-ntdel="${index}" aria-label="${tr('刪除注意事項')}" title="${tr('刪除注意事項')}">✕</button>`)}
    </div>`,
  );
  if (mode.print && rows.length === 0) return '';
  return html`<section class="cs-sec${rows.length === 0 ? ' is-empty' : ''}">
    <h3 class="cs-h">${tr('注意事項')}</h3>
    <div class="cs-notes">${rows}</div>
    ${control(mode, html`<button type="button" class="cs-add" data-ntadd>${tr('＋ 新增注意事項')}</button>`)}
  </section>`;
}

/** The sheet of a day as markup: the page label, then the page. */
export function callSheetMarkup(store: ProjectStore, day: ShootDay, options: { print?: boolean } = {}): SafeHtml {
  const mode: Mode = { print: options.print === true };
  const { meta } = store.get();
  const taxId = asText(meta.taxId);
  const taxCell = html`<div class="cs-cell cs-tax${taxId.trim() === '' ? ' is-empty' : ''}"><span class="cs-k">${tr('統編')}</span>${editable(mode, taxId, tr('公司統編'), html`data-meta="taxId"`, 'cs-v')}</div>`;
  return html`<p class="page-label">${tr('通告單 · A5 橫')}</p>
    <div class="page callsheet${mode.print ? ' is-print' : ''}" data-day="${day.id}">
      <div class="cs-head">
        ${editable(mode, meta.title, tr('片名'), html`data-meta="title"`, 'cs-title')}
        <span class="cs-tag">${tr('拍攝通告單')}</span>
        ${editable(mode, day.date, 'YYYY-MM-DD', html`data-dayfield="date"`, 'cs-date')}
      </div>
      <div class="cs-strip">
        <div class="cs-cell"><span class="cs-k">${tr('集合')}</span>${editable(mode, day.callTime, '08:00', html`data-dayfield="callTime"`, 'cs-v cs-call')}</div>
        <div class="cs-cell"><span class="cs-k">${tr('預計收工')}</span><div class="cs-v cs-wrap">${estimatedWrap(day)}</div></div>
        <div class="cs-cell cs-cell-wide"><span class="cs-k">${tr('製作')}</span>${editable(mode, meta.client, tr('製作公司'), html`data-meta="client"`, 'cs-v')}</div>
        ${mode.print && taxId.trim() === '' ? '' : taxCell}
      </div>
      ${contactsLine(store, mode)}
      ${callGroups(day, mode)}
      ${vehicles(day, mode)}
      ${notes(day, mode)}
    </div>`;
}

/** The call sheet of `day`, or of the store's current day; without a day
 *  the container is emptied. */
export function renderCallSheet(store: ProjectStore, container: HTMLElement, day?: ShootDay): void {
  const shown = day ?? store.currentDay();
  if (shown) setHtml(container, callSheetMarkup(store, shown));
  else container.replaceChildren();
}

/** The printed sheet of the day with this id (nothing for an unknown day). */
export function renderCallSheetPrint(store: ProjectStore, container: HTMLElement, dayId: string): void {
  const day = store.get().days.find((d) => d.id === dayId);
  if (day) setHtml(container, callSheetMarkup(store, day, { print: true }));
  else container.replaceChildren();
}

/** Installs the call sheet's handlers once; they act on the store's current day. */
export function bindCallSheet(store: ProjectStore, container: HTMLElement): void {
  container.addEventListener('click', (event) => {
    const target = event.target as Element;
    const button = target.closest<HTMLElement>('button');
    if (!button || !container.contains(button)) return;
    const ds = button.dataset;
    if (ds.cgadd !== undefined) store.addCallGroup();
    else if (ds.ctadd !== undefined) store.addContact();
    else if (ds.vhadd !== undefined) store.addVehicle();
    else if (ds.ntadd !== undefined) store.addNote();
    else if (ds.vhdel !== undefined) runAt(button, 'vhdel', (i) => store.deleteVehicle(i));
    else if (ds.ntdel !== undefined) runAt(button, 'ntdel', (i) => store.deleteNote(i));
    else if (ds.cgdel !== undefined) runAt(button, 'cgdel', (i) => store.deleteCallGroup(i));
    else if (ds.ctdel !== undefined) {
      // The planning view keeps everyone in the crew list; the day-of view
      // is the only list there is, so removing means deleting.
      if (store.get().mode === 'schedule') runAt(button, 'ctdel', (i) => store.deleteContact(i));
      else runAt(button, 'ctdel', (i) => store.setContactOnCall(i, false));
    }
  });

  container.addEventListener('focusout', (event) => {
    const field = event.target;
    if (!(field instanceof HTMLElement) || !field.isContentEditable) return;
    const text = fieldText(field).trim();
    saveKeepingCrewFocus(event, container, () => saveField(store, field, text));
  });

  bindEditKeys(container);
  bindDragReorder(
    container,
    '[data-cggrip]',
    '.cs-group',
    (item) => item.dataset.cg,
    (from, to) => store.moveCallGroup(Number(from), Number(to)),
  );
}

function runAt(element: HTMLElement, key: string, action: (index: number) => void): void {
  const index = indexOf(element, key);
  if (index !== null) action(index);
}

function saveField(store: ProjectStore, field: HTMLElement, text: string): void {
  const ds = field.dataset;
  if (ds.meta === 'title' || ds.meta === 'client' || ds.meta === 'taxId') {
    store.editMeta(ds.meta, text);
    return;
  }
  if (ds.dayfield === 'date') {
    store.setDayDate(text);
    return;
  }
  if (ds.dayfield === 'callTime') {
    // A refused time re-renders from the store, which shows the old one again.
    store.setDayCallTime(text);
    return;
  }
  const row = field.closest<HTMLElement>('[data-ct],[data-cg],[data-vh],[data-nt]');
  if (!row) return;
  if (ds.ctfield === 'role' || ds.ctfield === 'name' || ds.ctfield === 'phone') {
    runAt(row, 'ct', (i) => store.editContact(i, ds.ctfield as 'role' | 'name' | 'phone', text));
  } else if (ds.cgfield === 'label' || ds.cgfield === 'time' || ds.cgfield === 'loc') {
    runAt(row, 'cg', (i) => store.editCallGroup(i, ds.cgfield as 'label' | 'time' | 'loc', text));
  } else if (ds.ntfield !== undefined) {
    runAt(row, 'nt', (i) => store.editNote(i, text));
  } else if (ds.vhfield === 'passengers') {
    runAt(row, 'vh', (i) => {
      store.editVehicle(i, 'passengers', text);
      // Typed with any separators, shown the way the sheet prints them.
      const names = store.currentDay()?.vehicles?.[i]?.passengers;
      if (Array.isArray(names)) field.textContent = names.join('、');
    });
  } else if (ds.vhfield === 'label' || ds.vhfield === 'plate' || ds.vhfield === 'driver' || ds.vhfield === 'driverPhone') {
    runAt(row, 'vh', (i) => store.editVehicle(i, ds.vhfield as 'label' | 'plate' | 'driver' | 'driverPhone', text));
  }
}
