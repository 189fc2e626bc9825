// The status line above each chapter: a few key facts and a usage hint.
import {
  blockTimes,
  chapterCaption,
  chapterRow,
  chapterTable,
  formatClock,
  parseClock,
  tr,
  trFormat,
  type ChapterKind,
  type ProjectStore,
} from '../core';
import { isTouchTablet } from '../kit/device';
import { boardLayout } from './board/board';
import { asText, html, type SafeHtml } from '../kit/html';

type Fact = [key: string, value: string];

const clockPattern = /^\d{1,2}:\d{2}$/;

function facts(store: ProjectStore, kind: ChapterKind): { facts: Fact[]; hint: string } {
  const project = store.get();
  switch (kind) {
    case 'storyboard': {
      const film = store.currentFilm();
      const n = project.cuts.filter((cut) => cut.filmId === film.id).length;
      const name = project.films.length > 1 ? asText(film.name) + ' ' : '';
      return {
        facts: [
          [tr('分鏡'), name + trFormat('{n} 顆 cut', { n })],
          // The pages the board shows: hidden cuts take no place, and the roomy
          // 9:16 layout has pages of its own size.
          [tr('頁數'), String(boardLayout(store).pages)],
        ],
        hint: isTouchTablet()
          ? tr('把手 ⠿ 拖曳重排 · 點文字直接編輯 · 長按卡片＝多選 · 復原鈕在右上')
          : tr('把手 ⠿ 拖曳重排 · 點文字直接編輯 · ⌘/Shift 點擊多選'),
      };
    }
    case 'staff': {
      const people = project.contacts.filter((c) => asText(c?.name).trim() !== '').length;
      return {
        facts: [
          ['CONTACTS', tr('工作人員')],
          [tr('人數'), String(people)],
        ],
        hint: tr('跟通告單共用同一份名單 · 這裡不顯示電話'),
      };
    }
    case 'schedule': {
      const day = store.currentDay();
      const call = day && clockPattern.test(asText(day.callTime)) ? day.callTime : '';
      const times = day && call ? blockTimes(day.rundown, parseClock(call)) : [];
      const last = times[times.length - 1];
      return {
        facts: [
          [tr('拍攝日'), asText(day?.date) || tr('（未定）')],
          [tr('集合'), asText(day?.callTime) || '—'],
          [tr('收工'), last ? formatClock(last.end) : '—'],
        ],
        hint: tr('通告單在前 · 該日 Rundown 在後'),
      };
    }
    case 'refpage': {
      const row = chapterRow(store.currentChapter);
      const caption = row ? chapterCaption(row) : { cap: '', sub: '' };
      const items = row ? project.refPages[row.id] : undefined;
      return {
        facts: [
          [caption.cap, caption.sub ?? ''],
          [tr('項目'), String(Array.isArray(items) ? items.length : 0)],
        ],
        hint: tr('貼參考圖＋說明，向客戶對齊調性'),
      };
    }
    default:
      return {
        facts: [['PPM', trFormat('{n} 章', { n: chapterTable.length - 1 })]],
        hint: tr('點左側章節開始，或點目錄項目'),
      };
  }
}

export function statusMarkup(store: ProjectStore, kind: ChapterKind): SafeHtml {
  const { facts: pairs, hint } = facts(store, kind);
  return html`${pairs.map(([key, value]) => html`<span class="st-pair"><span class="st-k">${key}</span>${value ? html`<span class="st-v">${value}</span>` : ''}</span>`)}<span class="st-hint">${hint}</span>`;
}
