// The shoot-day tab strip of the schedule chapter: which day the call sheet
// and the rundown below show, and adding or removing days.
import { tr, trFormat, type ProjectStore } from '../../core';
import { asText, html, setHtml } from '../../kit/html';

export function renderDayTabs(store: ProjectStore, container: HTMLElement): void {
  const days = store.get().days;
  const current = store.currentDay()?.id;
  const deletable = days.length > 1;
  setHtml(
    container,
    html`${days.map((day, i) => {
      const date = asText(day.date).trim();
      return html`<div class="day-tab${day.id === current ? ' on' : ''}" data-day="${day.id}"${day.id === current ? html` aria-current="true"` : ''} tabindex="0">
        <span class="day-tab-text"><span class="day-tab-n">${trFormat('Day {n}', { n: i + 1 })}</span>${date ? html`<span class="day-tab-date">${date}</span>` : ''}</span>
        ${deletable ? html`<button type="button" class="tab-x" data-delday="${day.id}" title="${tr('刪除此拍攝日')}" aria-label="${tr('刪除此拍攝日')}">✕</button>` : ''}
      </div>`;
    })}<button type="button" class="day-tab tab-add" data-addday>${tr('＋ 新增拍攝日')}</button>`,
  );
}

function deleteDay(store: ProjectStore, dayId: string): void {
  const days = store.get().days;
  const at = days.findIndex((d) => d.id === dayId);
  if (at < 0 || days.length <= 1) return;
  const date = asText(days[at].date).trim();
  const day = `${at + 1}${date ? `（${date}）` : ''}`;
  if (confirm(trFormat('確定刪除 Day {day}？此拍攝日的通告與 Rundown 會一併刪除。', { day }))) store.deleteDay(dayId);
}

export function bindDayTabs(store: ProjectStore, container: HTMLElement): void {
  container.addEventListener('click', (event) => {
    const target = event.target as Element;
    const remove = target.closest<HTMLElement>('[data-delday]');
    if (remove) {
      deleteDay(store, remove.dataset.delday!);
      return;
    }
    if (target.closest('[data-addday]')) {
      store.addDay();
      return;
    }
    const tab = target.closest<HTMLElement>('[data-day]');
    if (tab && tab.dataset.day !== store.currentDay()?.id) store.setDay(tab.dataset.day!);
  });
  container.addEventListener('keydown', (event) => {
    const tab = (event.target as Element).closest?.<HTMLElement>('[data-day]');
    if (tab && (event.key === 'Enter' || event.key === ' ') && event.target === tab) {
      event.preventDefault();
      store.setDay(tab.dataset.day!);
    }
  });
}
