// The presentation: the same pages the PDF holds, one at a time, fitted to
// the window, with local reference videos playing in place.
import { chapterCaption, deckChapters, environment, tr, type ProjectStore, type RefItem } from '../../core';
import { openExternalLink } from '../../kit/bridge';
import { html, htmlElement, setHtml, type SafeHtml } from '../../kit/html';
import { isOverlayOpen, openOverlay, type OverlaySession } from '../../kit/overlay';
import type { PreviewParts } from './parts';
import './present.css';

export type PreviewEntry =
  | { kind: 'logo' }
  | { kind: 'cover' }
  | { kind: 'title'; en: string; zh: string; index: number }
  | { kind: 'page'; el: HTMLElement };

const darkKey = 'nuvPreviewDark';

export function previewDark(): boolean {
  try {
    return environment().storage.getItem(darkKey) !== '0';
  } catch {
    return true;
  }
}

function storePreviewDark(dark: boolean): void {
  try {
    environment().storage.setItem(darkKey, dark ? '1' : '0');
  } catch {
    // The look still changes now; only the next preview forgets it.
  }
}

/** Milestone colours as the dark look draws them: the print palette is too
 *  dim on black. */
export const brightMilestones: Readonly<Record<string, string>> = {
  '#2b2a27': '#d9d7d0',
  '#185fa5': '#5cabff',
  '#3b6d11': '#8fd14f',
  '#b07d2b': '#ffb648',
  '#a33a2f': '#ff7f6b',
  '#6a4b8a': '#bb96ec',
  '#8f8d87': '#b0aca3',
};

function hex(rgb: string): string {
  const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(rgb);
  return m ? '#' + m.slice(1, 4).map((n) => Number(n).toString(16).padStart(2, '0')).join('') : rgb.toLowerCase();
}

/** Swaps the milestone colours of inline styles for their bright twins (or back). */
function brighten(page: HTMLElement, dark: boolean): void {
  page.querySelectorAll<HTMLElement>('[style]').forEach((element) => {
    if (!dark) {
      if (element.dataset.pvStyle !== undefined) {
        element.setAttribute('style', element.dataset.pvStyle);
        delete element.dataset.pvStyle;
      }
      return;
    }
    if (element.dataset.pvStyle !== undefined) return;
    const style = element.style;
    let changed = false;
    const original = element.getAttribute('style') ?? '';
    for (const property of ['background-color', 'color', 'border-color', 'border-left-color', 'fill', 'stroke']) {
      const value = style.getPropertyValue(property);
      const bright = value ? brightMilestones[hex(value)] : undefined;
      if (bright) {
        style.setProperty(property, bright);
        changed = true;
      }
    }
    if (changed) element.dataset.pvStyle = original;
  });
}

export function previewEntries(store: ProjectStore, parts: PreviewParts): PreviewEntry[] {
  const entries: PreviewEntry[] = [{ kind: 'logo' }, { kind: 'cover' }];
  parts.sheets.buildPrintPages(store).forEach((group, i) => {
    entries.push({ kind: 'title', en: group.en, zh: group.zh, index: i + 1 });
    for (const el of group.pages) entries.push({ kind: 'page', el });
  });
  return entries;
}

export function openPreview(store: ProjectStore, parts: PreviewParts): void {
  let dark = previewDark();
  const element = htmlElement(html`<div class="pv-overlay${dark ? ' pv-dark' : ''}">
    <div class="pv-stage"><div class="pv-fit"></div></div>
    <div class="pv-chpop" hidden></div>
    <div class="pv-nav">
      <button type="button" data-pv="prev" aria-label="${tr('上一頁')}">←</button>
      <span class="pv-count"></span>
      <button type="button" data-pv="next" aria-label="${tr('下一頁')}">→</button>
      <button type="button" data-pv="chapters">${tr('章節')}</button>
      <button type="button" data-pv="theme"></button>
      <button type="button" data-pv="export"${parts.openExportDialog ? '' : ' hidden'}>${tr('匯出…')}</button>
      <button type="button" data-pv="close" aria-label="${tr('離開預覽')}">${tr('Esc 離開')}</button>
    </div>
  </div>`);
  const stage = element.querySelector<HTMLElement>('.pv-stage')!;
  const fit = element.querySelector<HTMLElement>('.pv-fit')!;
  const counter = element.querySelector<HTMLElement>('.pv-count')!;
  const popup = element.querySelector<HTMLElement>('.pv-chpop')!;
  const themeButton = element.querySelector<HTMLButtonElement>('[data-pv="theme"]')!;

  let entries = previewEntries(store, parts);
  let index = 0;
  let stops: (() => void)[] = [];
  let frame = 0;

  const stopVideos = () => {
    const running = stops;
    stops = [];
    for (const stop of running) {
      try {
        stop();
      } catch {
        // A player that already went away has nothing left to stop.
      }
    }
  };

  const fitNow = () => {
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(() => {
      const availableW = stage.clientWidth - 48;
      const availableH = stage.clientHeight - 48;
      const contentW = fit.offsetWidth;
      const contentH = fit.scrollHeight;
      if (contentW <= 0 || contentH <= 0) return;
      const scale = Math.max(0, Math.min(availableW / contentW, availableH / contentH, 1));
      fit.style.transform = `translate(-50%, -50%) scale(${scale})`;
    });
  };

  const startVideos = (page: HTMLElement) => {
    const play = parts.playVideo;
    if (!play) return;
    const items = new Map<string, RefItem>();
    for (const list of Object.values(store.get().refPages)) {
      if (Array.isArray(list)) for (const item of list) items.set(item.id, item);
    }
    page.querySelectorAll<HTMLElement>('[data-refimg]').forEach((holder) => {
      const item = items.get(holder.dataset.refimg ?? '');
      if (!item?.videoFile) return;
      const range =
        typeof item.trimStart === 'number' && typeof item.trimEnd === 'number' ? { start: item.trimStart, end: item.trimEnd } : null;
      stops.push(play(store, holder, item.videoFile, range));
    });
  };

  const slide = (markup: SafeHtml) => htmlElement(markup);

  const show = (at: number) => {
    stopVideos();
    index = Math.max(0, Math.min(entries.length - 1, at));
    counter.textContent = `${index + 1} / ${entries.length}`;
    const entry = entries[index];
    let content: HTMLElement;
    switch (entry.kind) {
      case 'logo':
        content = slide(parts.sheets.logoSlideHtml(store));
        break;
      case 'cover':
        content = slide(parts.sheets.coverSlideHtml(store));
        break;
      case 'title':
        content = slide(parts.sheets.chapterTitleSlideHtml(entry.en, entry.zh, entry.index));
        break;
      case 'page':
        content = entry.el;
        brighten(content, dark);
        break;
    }
    fit.replaceChildren(content);
    if (entry.kind === 'page') startVideos(entry.el);
    fitNow();
  };

  const step = (by: number) => show(index + by);

  const applyTheme = () => {
    element.classList.toggle('pv-dark', dark);
    themeButton.textContent = dark ? tr('淺色') : tr('深色');
    themeButton.title = dark ? tr('切回米白（印刷版面）') : tr('切成黑底簡報');
    const entry = entries[index];
    if (entry?.kind === 'page') brighten(entry.el, dark);
  };

  const drawPopup = () => {
    const project = store.get();
    const rows = deckChapters(project, true).map((row) => {
      const caption = chapterCaption(row);
      const hidden = project.hiddenChapters.includes(row.id);
      return html`<label class="pv-chrow"><input type="checkbox" data-chapter="${row.id}"${hidden ? '' : html` checked`}><span class="pv-chcap">${caption.cap}</span>${caption.sub ? html`<span class="pv-chsub">${caption.sub}</span>` : ''}</label>`;
    });
    setHtml(
      popup,
      html`<div class="pv-chhead">${tr('給客戶看的章節（空章自動跳過）')}</div>${rows.length ? rows : html`<div class="pv-chnone">${tr('各章都還沒有內容')}</div>`}`,
    );
  };

  const onKey = (event: KeyboardEvent) => {
    // The export dialog above the preview takes every key.
    if (isOverlayOpen('export')) return;
    if (event.target instanceof HTMLVideoElement) return;
    switch (event.key) {
      case 'ArrowRight':
      case ' ':
      case 'Enter':
        step(1);
        break;
      case 'ArrowLeft':
        step(-1);
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  const onResize = () => fitNow();

  const setup = (session: OverlaySession<void>) => {
    document.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', onResize);
    element.addEventListener('click', (event) => {
      const target = event.target as Element;
      const button = target.closest<HTMLElement>('[data-pv]');
      if (button) {
        switch (button.dataset.pv) {
          case 'prev':
            step(-1);
            break;
          case 'next':
            step(1);
            break;
          case 'close':
            session.close(null);
            break;
          case 'export':
            parts.openExportDialog?.(store);
            break;
          case 'chapters':
            popup.hidden = !popup.hidden;
            if (!popup.hidden) drawPopup();
            break;
          case 'theme':
            dark = !dark;
            storePreviewDark(dark);
            applyTheme();
            break;
        }
        return;
      }
      if (!stage.contains(target)) return;
      if (target.closest('video')) return;
      const link = target.closest<HTMLElement>('[data-refplay]') ?? target.closest('.ref-thumb')?.querySelector<HTMLElement>('[data-refplay]');
      if (link) {
        const id = link.dataset.refplay;
        const item = Object.values(store.get().refPages)
          .flatMap((list) => (Array.isArray(list) ? list : []))
          .find((candidate) => candidate.id === id);
        if (item?.videoUrl) openExternalLink(item.videoUrl);
        return;
      }
      step(1);
    });
    popup.addEventListener('change', (event) => {
      const input = event.target as HTMLInputElement;
      const id = input.dataset.chapter;
      if (!id) return;
      store.toggleChapterHidden(id);
      entries = previewEntries(store, parts);
      show(Math.min(index, entries.length - 1));
    });
    applyTheme();
    show(0);
  };

  void openOverlay<void>({
    key: 'preview',
    element,
    setup,
    onClose: () => {
      stopVideos();
      cancelAnimationFrame(frame);
      document.removeEventListener('keydown', onKey, true);
      window.removeEventListener('resize', onResize);
    },
  });
}
