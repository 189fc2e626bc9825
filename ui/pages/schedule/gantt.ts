// The production-schedule chart: one row per milestone with a coloured bar
// over the shared date axis. Bars are dragged to move, or pulled by their
// edges to change one date; the drag only moves the bar on screen and the
// document changes once, on release, by whole days.
import { milestonePalette, tr, type Milestone, type ProjectStore, type ShiftMode } from '../../core';
import { ActionTable } from '../../kit/actions';
import { bindEditKeys, fieldText } from '../../kit/editing';
import { asText, html, setHtml, type SafeHtml } from '../../kit/html';
import { barPlacement, dragDays, oneDay, parseDate, shortDate, smallestBarPercent, timelineRange, type TimelineRange } from './index';
import './schedule.css';

/** The one row whose palette is open; it stays open across re-renders until
 *  a colour is chosen or its swatch is pressed again. */
let openPalette: string | null = null;

/** A colour the document names, if it is one a style may safely carry. */
function colourOf(milestone: Milestone): string {
  const colour = asText(milestone.color);
  return /^#[0-9a-f]{3,8}$/i.test(colour) ? colour : milestonePalette[0];
}

/** Palette colours are marked so that the dark theme can brighten them. */
function paletteIndex(colour: string): string {
  const at = milestonePalette.indexOf(colour.toLowerCase());
  return at >= 0 ? String(at) : 'x';
}

/** A stored date as the date input's value ("" when it is not a date). */
function inputDate(text: unknown): string {
  const time = parseDate(text);
  if (Number.isNaN(time)) return '';
  const date = new Date(time);
  return `${String(date.getFullYear()).padStart(4, '0')}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
}

function dateText(milestone: Milestone): string {
  const start = shortDate(milestone.start);
  const end = shortDate(milestone.end);
  return end && end !== start ? `${start}–${end}` : start;
}

function barMarkup(milestone: Milestone, range: TimelineRange, print: boolean): SafeHtml {
  const placement = barPlacement(milestone, range);
  if (!placement) return html`<span class="gt-nodate">${tr('未設日期')}</span>`;
  const colour = colourOf(milestone);
  const style = `left:${placement.left.toFixed(4)}%;width:${placement.width.toFixed(4)}%;background:${colour}`;
  if (print) return html`<div class="gt-bar" data-c="${paletteIndex(colour)}" style="${style}"><span class="gt-dates">${dateText(milestone)}</span></div>`;
  return html`<div class="gt-bar" data-c="${paletteIndex(colour)}" style="${style}" title="${tr('拖曳移動；拉左右緣改起訖日')}">
    <span class="gt-resize-l" title="${tr('調整起始日')}"></span>
    <span class="gt-dates">${dateText(milestone)}</span>
    <span class="gt-resize" title="${tr('調整結束日')}"></span>
  </div>`;
}

function rowMarkup(milestone: Milestone, index: number, count: number, range: TimelineRange, print: boolean): SafeHtml {
  const colour = colourOf(milestone);
  const label = asText(milestone.label);
  if (print) {
    return html`<div class="gt-row" data-ms="${milestone.id}">
      <span class="gt-chip" data-c="${paletteIndex(colour)}" style="background:${colour}"></span>
      <div class="gt-label">${label}</div>
      <div class="gt-track">${barMarkup(milestone, range, true)}</div>
    </div>`;
  }
  const open = openPalette === milestone.id;
  return html`<div class="gt-row" data-ms="${milestone.id}">
    <span class="gt-move">
      <button type="button" data-msmove="-1" title="${tr('上移')}" aria-label="${tr('上移')}"${index === 0 ? html` disabled` : ''}>▲</button>
      <button type="button" data-msmove="1" title="${tr('下移')}" aria-label="${tr('下移')}"${index === count - 1 ? html` disabled` : ''}>▼</button>
    </span>
    <button type="button" class="gt-swatch${open ? ' on' : ''}" data-swatch data-c="${paletteIndex(colour)}" style="background:${colour}" title="${tr('選顏色')}" aria-label="${tr('選顏色')}" aria-expanded="${open ? 'true' : 'false'}"></button>
    <div class="gt-label" contenteditable="true" spellcheck="false" data-mslabel data-ph="${tr('事項')}">${label}</div>
    <div class="gt-track">${barMarkup(milestone, range, false)}</div>
    <input type="date" class="gt-date" data-msdate="start" value="${inputDate(milestone.start)}" aria-label="${tr('調整起始日')}">
    <input type="date" class="gt-date" data-msdate="end" value="${inputDate(milestone.end)}" aria-label="${tr('調整結束日')}">
    <button type="button" class="gt-del" data-msdel title="${tr('刪除事項')}" aria-label="${tr('刪除事項')}">✕</button>
    ${open
      ? html`<div class="gt-palette" role="group" aria-label="${tr('顏色')}">${milestonePalette.map(
          (c) => html`<button type="button" class="gt-dot${c === colour.toLowerCase() ? ' on' : ''}" data-mscolor="${c}" data-c="${paletteIndex(c)}" style="background:${c}" aria-label="${c}"></button>`,
        )}</div>`
      : ''}
  </div>`;
}

/** The axis: the first and the last day the chart covers. */
function axisMarkup(milestones: readonly Milestone[], range: TimelineRange): SafeHtml | '' {
  if (!milestones.some((m) => !Number.isNaN(parseDate(m.start)) || !Number.isNaN(parseDate(m.end)))) return '';
  const day = (time: number) => {
    const date = new Date(time);
    return `${date.getMonth() + 1}/${date.getDate()}`;
  };
  return html`<div class="gt-axis"><span class="gt-axis-dates"><span>${day(range.start)}</span><span>${day(range.end - oneDay)}</span></span></div>`;
}

function chartMarkup(store: ProjectStore, print: boolean): SafeHtml {
  const milestones = store.get().milestones;
  const range = timelineRange(milestones);
  return html`<p class="page-label">${tr('Schedule · 製作時程 · A5 橫')}</p>
    <div class="page gantt${print ? ' gt-print' : ''}">
      ${axisMarkup(milestones, range)}
      <div class="gt-rows">${milestones.map((m, i) => rowMarkup(m, i, milestones.length, range, print))}</div>
      ${print ? '' : html`<button type="button" class="gt-addrow" data-msadd>${tr('＋ 新增事項')}</button>`}
    </div>`;
}

/** Dates that do not fit inside a short bar are written beside it: after
 *  it, or before it near the end of the track. */
function placeDates(bars: readonly { bar: HTMLElement; fits: boolean }[]): void {
  for (const { bar, fits } of bars) {
    if (fits) continue;
    bar.classList.add('out');
    if (parseFloat(bar.style.left) + parseFloat(bar.style.width) > 72) bar.classList.add('out-left');
  }
}

export function renderGantt(store: ProjectStore, container: HTMLElement): void {
  if (openPalette && !store.get().milestones.some((m) => m.id === openPalette)) openPalette = null;
  setHtml(container, chartMarkup(store, false));
  // All sizes are read before any class is set: one layout, not one per bar.
  const bars = [...container.querySelectorAll<HTMLElement>('.gt-bar')].map((bar) => {
    const dates = bar.querySelector<HTMLElement>('.gt-dates')!;
    return { bar, fits: dates.scrollWidth <= bar.clientWidth, narrow: bar.clientWidth < narrowBarPx };
  });
  placeDates(bars);
  // On a bar too short for two grab zones and a middle, the zones sit just
  // outside its ends, so that a one-day item can still be moved.
  for (const { bar, narrow } of bars) if (narrow) bar.classList.add('narrow');
}

const narrowBarPx = 30;

/** Width of a print page's track, for judging which dates fit their bar
 *  before the page is laid out anywhere. */
const printTrackPx = 860;
const printDateCharPx = 7;
const printDatePaddingPx = 20;

/** The chart as a print page: no controls, nothing to grab. */
export function renderGanttPrint(store: ProjectStore, container: HTMLElement): void {
  setHtml(container, chartMarkup(store, true));
  const bars = [...container.querySelectorAll<HTMLElement>('.gt-bar')].map((bar) => {
    const needed = (bar.textContent ?? '').trim().length * printDateCharPx + printDatePaddingPx;
    return { bar, fits: (parseFloat(bar.style.width) / 100) * printTrackPx >= needed };
  });
  placeDates(bars);
}

interface ChartContext {
  store: ProjectStore;
  container: HTMLElement;
  /** The milestone of the clicked row. */
  id: string | undefined;
}

const chartActions = new ActionTable<ChartContext>([
  { name: 'move', click: { data: 'msmove' }, perform: ({ store, id }, delta) => !!id && store.moveMilestone(id, Number(delta)) },
  {
    name: 'palette',
    click: { data: 'swatch' },
    perform: ({ store, container, id }) => {
      if (!id) return false;
      openPalette = openPalette === id ? null : id;
      renderGantt(store, container);
    },
  },
  {
    name: 'colour',
    click: { data: 'mscolor' },
    perform: ({ store, container, id }, colour) => {
      if (!id || !colour) return false;
      openPalette = null;
      if (!store.setMilestoneColor(id, colour)) renderGantt(store, container);
    },
  },
  { name: 'delete', click: { data: 'msdel' }, perform: ({ store, id }) => !!id && store.deleteMilestone(id) },
  { name: 'add', click: { data: 'msadd' }, perform: ({ store }) => void store.addMilestone() },
]);

interface Drag {
  pointerId: number;
  id: string;
  mode: ShiftMode;
  bar: HTMLElement;
  startX: number;
  trackWidth: number;
  spanDays: number;
  left: number;
  width: number;
}

export function bindGantt(store: ProjectStore, container: HTMLElement): void {
  container.addEventListener('click', (event) => {
    const target = event.target as Element;
    const hit = chartActions.clicked(target, container);
    if (!hit) return;
    const id = hit.element.closest<HTMLElement>('[data-ms]')?.dataset.ms;
    chartActions.perform(hit.action, { store, container, id }, hit.argument);
  });

  container.addEventListener('change', (event) => {
    const input = event.target as HTMLInputElement;
    const field = input.dataset?.msdate;
    const id = input.closest<HTMLElement>('[data-ms]')?.dataset.ms;
    if ((field !== 'start' && field !== 'end') || !id) return;
    // The store may keep the end on the start; the inputs then show what it kept.
    if (!store.setMilestoneDate(id, field, input.value)) renderGantt(store, container);
  });

  container.addEventListener('focusout', (event) => {
    const field = event.target as HTMLElement;
    if (!field.matches?.('[data-mslabel]')) return;
    const id = field.closest<HTMLElement>('[data-ms]')?.dataset.ms;
    if (id) store.editMilestoneLabel(id, fieldText(field).trim());
  });
  bindEditKeys(container);

  let drag: Drag | null = null;

  container.addEventListener('pointerdown', (event) => {
    if (drag || !event.isPrimary || event.button !== 0) return;
    const target = event.target as Element;
    const bar = target.closest<HTMLElement>('.gt-bar');
    const id = bar?.closest<HTMLElement>('[data-ms]')?.dataset.ms;
    const milestone = store.get().milestones.find((m) => m.id === id);
    if (!bar || !id || !milestone) return;
    const range = timelineRange(store.get().milestones);
    const placement = barPlacement(milestone, range);
    if (!placement) return;
    // The press must not select text; a label still being typed is saved
    // first, since the drop re-renders the rows.
    const active = document.activeElement;
    if (active instanceof HTMLElement && container.contains(active)) active.blur();
    event.preventDefault();
    const mode: ShiftMode = target.closest('.gt-resize-l') ? 'start' : target.closest('.gt-resize') ? 'end' : 'move';
    drag = {
      pointerId: event.pointerId,
      id,
      mode,
      bar,
      startX: event.clientX,
      trackWidth: Math.max(1, bar.parentElement!.getBoundingClientRect().width),
      spanDays: Math.max(1, Math.round(range.span / oneDay)),
      left: placement.left,
      width: placement.width,
    };
    bar.classList.add('dragging');
    try {
      bar.setPointerCapture(event.pointerId);
    } catch {
      // Without capture the drag still follows while the pointer stays over the chart.
    }
  });

  container.addEventListener('pointermove', (event) => {
    if (!drag || event.pointerId !== drag.pointerId) return;
    const d = ((event.clientX - drag.startX) / drag.trackWidth) * 100;
    let { left, width } = drag;
    if (drag.mode === 'move') left += d;
    else if (drag.mode === 'end') width = Math.max(smallestBarPercent, width + d);
    else {
      const s = Math.min(d, width - smallestBarPercent);
      left += s;
      width -= s;
    }
    drag.bar.style.left = `${left}%`;
    drag.bar.style.width = `${width}%`;
  });

  const finish = (event: PointerEvent, cancelled: boolean) => {
    if (!drag || event.pointerId !== drag.pointerId) return;
    const { id, mode, startX, trackWidth, spanDays } = drag;
    drag = null;
    const days = cancelled ? 0 : dragDays(event.clientX - startX, trackWidth, spanDays);
    // Less than half a day, or a shift the dates cannot take, snaps back.
    if (days === 0 || !store.shiftMilestone(id, days, mode)) renderGantt(store, container);
  };
  container.addEventListener('pointerup', (event) => finish(event, false));
  container.addEventListener('pointercancel', (event) => finish(event, true));
}
