// "Assign to block": which block of which shoot day the cuts selected on the
// storyboard get filmed in. Resolves with the block's id; the caller assigns.
import { blockTimes, blockTypes, formatClock, parseClock, tr, trFormat, type ProjectStore, type RundownBlock } from '../../core';
import { asText, html, htmlElement } from '../../kit/html';
import { openOverlay } from '../../kit/overlay';

const clockPattern = /^\d{1,2}:\d{2}$/;

function blockButton(block: RundownBlock, time: string): ReturnType<typeof html> {
  const type = blockTypes.find((row) => row.type === block.type) ?? blockTypes[blockTypes.length - 1];
  const count = Array.isArray(block.cutIds) ? block.cutIds.length : 0;
  const title = asText(block.title).trim();
  return html`<button type="button" class="bp-block" data-pickblock="${block.id}">
    <span class="bp-time">${time}</span>
    <span class="bp-type" data-type="${block.type}">${tr(type.label)}</span>
    <span class="bp-title${title ? '' : ' untitled'}">${title || tr('（未命名時段）')}</span>
    ${count > 0 ? html`<span class="bp-count">${trFormat('{n} 顆', { n: count })}</span>` : ''}
  </button>`;
}

export function openBlockPicker(store: ProjectStore): Promise<string | null> {
  const days = store.get().days;
  const overlay = htmlElement(html`<div class="cutpick-overlay">
    <div class="cutpick-panel bp-panel" role="dialog" aria-modal="true">
      <div class="cutpick-title">${tr('指派到時段 — 這批 cut 要在哪個場次拍')}</div>
      <div class="bp-list">${days.map((day, i) => {
        const date = asText(day.date).trim();
        const call = asText(day.callTime);
        const times = clockPattern.test(call) ? blockTimes(day.rundown, parseClock(call)) : null;
        return html`<div class="bp-day">${trFormat('Day {n}', { n: i + 1 })}${date ? ` · ${date}` : ''}</div>
          ${day.rundown.length === 0
            ? html`<div class="bp-empty">${tr('這天還沒有時段——先到 Rundown 新增時段。')}</div>`
            : day.rundown.map((block, j) => blockButton(block, times ? `${formatClock(times[j].start)}–${formatClock(times[j].end)}` : '—'))}`;
      })}</div>
      <div class="cutpick-bar">
        <span class="cutpick-spacer"></span>
        <button type="button" class="cutpick-cancel">${tr('取消')}</button>
      </div>
    </div>
  </div>`);

  return openOverlay<string>({
    key: 'block-picker',
    element: overlay,
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        const block = target.closest<HTMLElement>('[data-pickblock]');
        if (block) session.close(block.dataset.pickblock!);
        else if (target.closest('.cutpick-cancel')) session.close(null);
      });
    },
  });
}
