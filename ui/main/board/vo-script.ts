// The narration read as one script, and the running time of the boards.
import { currentLang, tr, trFormat, type Cut, type CutLabel } from '../../core';
import { asText, html, type SafeHtml } from '../../kit/html';

const round1 = (value: number) => Math.round(value * 10) / 10;

/** Commercial lengths a board is usually cut to. */
const targets = [15, 30, 60];

/** " · 31.5s total（30s +1.5） · 2 not set": the total of the set durations,
 *  how far it is from the nearest usual spot length, and how many are unset. */
export function secondsSummary(cuts: readonly Pick<Cut, 'sec'>[]): string {
  const timed = cuts.filter((cut) => typeof cut.sec === 'number' && cut.sec > 0);
  if (timed.length === 0) return '';
  const total = round1(timed.reduce((sum, cut) => sum + (cut.sec as number), 0));
  let summary = ' · ' + trFormat('合計 {n} 秒', { n: total });
  // Compared in whole tenths, the precision seconds are typed in: on floats
  // 40.2 − 30 comes out a hair above 0.34 × 30 and the window's edge is lost.
  const tenths = Math.round(total * 10);
  const target = targets.find((t) => Math.abs(tenths - t * 10) <= Math.round(0.34 * t * 10));
  if (target !== undefined) {
    const diff = round1(total - target);
    const delta = diff === 0 ? '✓' : diff > 0 ? `+${diff}` : String(diff);
    summary += `（${target}${tr('秒')} ${delta}）`;
  }
  const unset = cuts.length - timed.length;
  if (unset > 0) summary += trFormat('・{n} 顆未填', { n: unset });
  return summary;
}

const cjkPattern = /[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff]/g;
const wordPattern = /[A-Za-z0-9]+(?:['’-][A-Za-z0-9]+)*/g;

export interface VoStats {
  /** Cuts with VO. */
  lines: number;
  /** CJK characters plus words. */
  units: number;
  /** Estimated seconds to read the VO aloud. */
  readSeconds: number;
}

export function voStats(cuts: readonly Pick<Cut, 'vo'>[], lang: string): VoStats | null {
  const texts = cuts.map((cut) => asText(cut.vo)).filter((vo) => vo !== '');
  if (texts.length === 0) return null;
  const all = texts.join('\n');
  const cjk = all.match(cjkPattern)?.length ?? 0;
  const words = all.match(wordPattern)?.length ?? 0;
  // Japanese is read a little faster per character than Chinese.
  const perSecond = lang === 'ja' ? 5.5 : 4.5;
  return { lines: texts.length, units: cjk + words, readSeconds: Math.max(1, Math.round(cjk / perSecond + words / 2.5)) };
}

export function voStatsText(cuts: readonly Pick<Cut, 'vo' | 'sec'>[], lang: string): string {
  const stats = voStats(cuts, lang);
  if (!stats) return '';
  let text = trFormat('{n} 句・{m} 字・唸稿估 ≈ {s} 秒', { n: stats.lines, m: stats.units, s: stats.readSeconds });
  const boards = round1(cuts.reduce((sum, cut) => sum + (typeof cut.sec === 'number' && cut.sec > 0 ? cut.sec : 0), 0));
  if (boards > 0) text += trFormat('・畫面合計 {t} 秒', { t: boards });
  return text;
}

/** The VO texts of the shown cuts as a clean script for the voice talent. */
export function voScriptText(cuts: readonly Pick<Cut, 'vo'>[]): string {
  return cuts
    .map((cut) => asText(cut.vo))
    .filter((vo) => vo !== '')
    .join('\n');
}

export function voScriptPanel(cuts: readonly Cut[], labels: ReadonlyMap<string, CutLabel>): SafeHtml {
  const rows: SafeHtml[] = [];
  let gapPending = false;
  for (const cut of cuts) {
    const vo = asText(cut.vo);
    if (!vo) {
      if (rows.length > 0) gapPending = true;
      continue;
    }
    if (gapPending) rows.push(html`<div class="vo-gap" aria-hidden="true"></div>`);
    gapPending = false;
    const sec = typeof cut.sec === 'number' && cut.sec > 0 ? `${cut.sec}${tr('秒')}` : '';
    rows.push(html`<div class="vo-line" data-voline="${cut.id}" title="${tr('跳到這顆 cut')}">
      <span class="vo-no">${labels.get(cut.id)?.label ?? ''}</span><span class="vo-text">${vo}</span><span class="vo-sec">${sec}</span>
    </div>`);
  }
  const stats = voStatsText(cuts, currentLang());
  return html`<section class="vo-panel">
    <div class="vo-head">
      <span class="vo-title">${tr('VO 稿')}</span>
      <span class="vo-stats">${stats}</span>
      ${stats ? html`<button type="button" class="vo-copy" data-vocopy title="${tr('純文字複製——傳給配音、演員的乾淨 VO 稿')}">${tr('複製全文')}</button>` : ''}
    </div>
    <div class="vo-lines">${rows.length ? rows : html`<div class="vo-empty">${tr('還沒有任何 VO')}</div>`}</div>
  </section>`;
}
