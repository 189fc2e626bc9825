// The pages every output shares: the print pages of each chapter (what the
// preview shows and the PDF holds), the three slides around them, and the
// logo as the cover draws it. The chapter views themselves live in sibling
// rooms, so the composition root hands their print renderers in.
import { chapterCaption, deckChapters, resolveLogo, tr, type ProjectStore } from '../../core';
import { html, type SafeHtml } from '../../kit/html';
import { rasterizeLogo, type RasterLogo } from '../../kit/logo-raster';
import './sheets.css';

export { resolveLogo, rasterizeLogo, type RasterLogo };

/** Each renders into the detached container it is given (already emptied),
 *  marking every page with class `page`, optionally preceded by a paragraph
 *  of class `page-label`. A renderer that is not built yet is null and
 *  yields no pages. */
export interface PrintRenderers {
  /** The storyboard of one film in print mode (hidden cuts left out). */
  board: ((store: ProjectStore, filmId: string, container: HTMLElement) => void) | null;
  staff: ((store: ProjectStore, container: HTMLElement) => void) | null;
  scheduleChart: ((store: ProjectStore, container: HTMLElement) => void) | null;
  callSheet: ((store: ProjectStore, dayId: string, container: HTMLElement) => void) | null;
  rundown: ((store: ProjectStore, dayId: string, container: HTMLElement) => void) | null;
  /** The reference page of one chapter id (tone, rhythm, references…). */
  refPage: ((store: ProjectStore, chapterId: string, container: HTMLElement) => void) | null;
}

export const noPrintRenderers: PrintRenderers = {
  board: null,
  staff: null,
  scheduleChart: null,
  callSheet: null,
  rundown: null,
  refPage: null,
};

export interface ChapterPages {
  id: string;
  en: string;
  zh: string;
  /** Detached `print-page` elements, each a copy of the label and the page. */
  pages: HTMLElement[];
}

/** Copies every `.page` out of a rendered container, each wrapped in a
 *  `print-page` together with the label paragraph standing right before it. */
export function collectPages(container: HTMLElement): HTMLElement[] {
  const found: HTMLElement[] = [];
  container.querySelectorAll<HTMLElement>('.page').forEach((page) => {
    // A page inside another page (a sheet that frames smaller ones) goes with its outer page.
    if (page.parentElement?.closest('.page') && container.contains(page.parentElement.closest('.page'))) return;
    const wrap = document.createElement('div');
    wrap.className = 'print-page';
    const before = page.previousElementSibling;
    if (before instanceof HTMLElement && before.classList.contains('page-label')) wrap.appendChild(before.cloneNode(true));
    wrap.appendChild(copyPage(page));
    found.push(wrap);
  });
  return found;
}

/** A deep copy that keeps what cloning drops: drawn canvases and the
 *  current values of form fields. */
function copyPage(page: HTMLElement): HTMLElement {
  const copy = page.cloneNode(true) as HTMLElement;
  const from = page.querySelectorAll('canvas');
  const to = copy.querySelectorAll('canvas');
  from.forEach((canvas, i) => {
    const target = to[i];
    if (!target || canvas.width === 0 || canvas.height === 0) return;
    try {
      target.getContext('2d')?.drawImage(canvas, 0, 0);
    } catch {
      // A canvas that cannot be read stays blank in the copy.
    }
  });
  return copy;
}

export function buildPrintPages(store: ProjectStore, renderers: PrintRenderers): ChapterPages[] {
  const project = store.get();
  const container = document.createElement('div');
  const groups: ChapterPages[] = [];
  const run = (render: (into: HTMLElement) => void): HTMLElement[] => {
    container.replaceChildren();
    render(container);
    return collectPages(container);
  };

  for (const row of deckChapters(project)) {
    const pages: HTMLElement[] = [];
    switch (row.kind) {
      case 'storyboard': {
        const board = renderers.board;
        if (!board) break;
        for (const film of project.films) {
          if (!project.cuts.some((cut) => cut.filmId === film.id)) continue;
          pages.push(...run((into) => board(store, film.id, into)));
        }
        break;
      }
      case 'staff': {
        const staff = renderers.staff;
        if (staff) pages.push(...run((into) => staff(store, into)));
        break;
      }
      case 'schedule': {
        const { scheduleChart, callSheet, rundown } = renderers;
        if (scheduleChart) pages.push(...run((into) => scheduleChart(store, into)));
        for (const day of project.days) {
          if (callSheet) pages.push(...run((into) => callSheet(store, day.id, into)));
          if (rundown) pages.push(...run((into) => rundown(store, day.id, into)));
        }
        break;
      }
      case 'refpage': {
        const refPage = renderers.refPage;
        if (refPage) pages.push(...run((into) => refPage(store, row.id, into)));
        break;
      }
      case 'agenda':
        break;
    }
    if (pages.length === 0) continue;
    const caption = chapterCaption(row);
    groups.push({ id: row.id, en: caption.cap, zh: caption.sub, pages });
  }
  return groups;
}

export function logoSlideHtml(store: ProjectStore): SafeHtml {
  return html`<div class="pv-logo-slide"><img src="${resolveLogo(store.get())}" alt="LOGO" draggable="false"></div>`;
}

export function coverSlideHtml(store: ProjectStore): SafeHtml {
  const project = store.get();
  const kind = project.mode === 'schedule' ? tr('拍攝通告') : tr('PPM ・ 前製會議');
  const items = deckChapters(project).map((row) => {
    const caption = chapterCaption(row);
    return html`<li><span class="ag-en">${caption.cap}</span>${caption.sub ? html`<span class="ag-zh">${caption.sub}</span>` : ''}</li>`;
  });
  return html`<div class="pv-title-slide">
    <div class="pv-big">${project.meta.title}</div>
    <div class="pv-sub">${kind} ・ ${project.meta.client}</div>
    <ol class="ag-list pv-agenda">${items}</ol>
  </div>`;
}

export function chapterTitleSlideHtml(caption: string, sub: string, index: number): SafeHtml {
  return html`<div class="pv-title-slide center">
    <div class="pv-index">${String(index).padStart(2, '0')}</div>
    <div class="pv-big">${caption}</div>
    ${sub ? html`<div class="pv-sub">${sub}</div>` : ''}
  </div>`;
}


/** What the export dialog and the preview take from this room, handed to
 *  them by the composition root with the renderers already bound. */
export interface Sheets {
  buildPrintPages(store: ProjectStore): ChapterPages[];
  logoSlideHtml(store: ProjectStore): SafeHtml;
  coverSlideHtml(store: ProjectStore): SafeHtml;
  chapterTitleSlideHtml(caption: string, sub: string, index: number): SafeHtml;
  rasterizeLogo(src: string, white: boolean): Promise<RasterLogo | null>;
}

export function sheets(renderers: PrintRenderers): Sheets {
  return {
    buildPrintPages: (store) => buildPrintPages(store, renderers),
    logoSlideHtml,
    coverSlideHtml,
    chapterTitleSlideHtml,
    rasterizeLogo,
  };
}
