// The opening pair: the logo alone, then the title with the agenda.

import { chapterCaption, deckChapters, resolveLogo, tr } from '../../core';
import { contentW, ink, mono, muted, side, slideH, slideW, type DeckContext, type TextRun } from './lib';

export interface RasterLogo {
  /** PNG data URL. */
  png: string;
  naturalWidth: number;
  naturalHeight: number;
}

const logoSide = 1200;

/** Draws a logo (any image source, SVG included) into a PNG whose longer side
 *  is 1200 px. Nothing when the picture cannot be loaded or drawn, or outside a
 *  web view. */
export async function rasterizeLogo(source: string): Promise<RasterLogo | null> {
  if (typeof Image === 'undefined' || typeof document === 'undefined') return null;
  try {
    const img = new Image();
    img.decoding = 'async';
    await new Promise<void>((resolve, reject) => {
      img.onload = () => resolve();
      img.onerror = () => reject(new Error('logo did not load'));
      img.src = source;
    });
    const naturalWidth = img.naturalWidth || 800;
    const naturalHeight = img.naturalHeight || 800;
    const scale = logoSide / Math.max(naturalWidth, naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(naturalWidth * scale));
    canvas.height = Math.max(1, Math.round(naturalHeight * scale));
    const g = canvas.getContext('2d');
    if (!g) return null;
    g.drawImage(img, 0, 0, canvas.width, canvas.height);
    const png = canvas.toDataURL('image/png');
    canvas.width = 0;
    canvas.height = 0;
    return png.startsWith('data:image/png') ? { png, naturalWidth, naturalHeight } : null;
  } catch {
    return null;
  }
}

/** The logo's place: as large as fits 3.6 × 2.1 in, centred on the slide. */
export function coverBox(naturalWidth: number, naturalHeight: number): { x: number; y: number; w: number; h: number } {
  const scale = Math.min(3.6 / naturalWidth, 2.1 / naturalHeight);
  const w = naturalWidth * scale;
  const h = naturalHeight * scale;
  return { x: (slideW - w) / 2, y: (slideH - h) / 2, w, h };
}

export async function addCoverSlide(ctx: DeckContext, rasterize = rasterizeLogo): Promise<void> {
  const logo = await rasterize(resolveLogo(ctx.store.get()));
  if (!logo) return;
  ctx.deck.addSlide().addImage({ data: logo.png, ...coverBox(logo.naturalWidth, logo.naturalHeight) });
}

export function addTitleSlide(ctx: DeckContext): void {
  const project = ctx.store.get();
  const slide = ctx.deck.addSlide();
  slide.addText(project.meta.title || tr('未命名案子'), {
    x: side,
    y: 0.85,
    w: contentW,
    h: 0.75,
    fontFace: ctx.face,
    fontSize: 30,
    bold: true,
    color: ink,
  });
  const kind = project.mode === 'schedule' ? tr('拍攝通告') : tr('PPM ・ 前製會議');
  slide.addText(`${kind} ・ ${project.meta.client}`, {
    x: side,
    y: 1.62,
    w: contentW,
    h: 0.35,
    fontFace: ctx.face,
    fontSize: 12.5,
    color: muted,
  });
  deckChapters(project).forEach((row, k) => {
    const { cap, sub } = chapterCaption(row);
    const runs: TextRun[] = [
      { text: `${String(k + 1).padStart(2, '0')}   `, options: { fontFace: mono, fontSize: 10, color: muted } },
      { text: cap, options: { fontSize: 12, color: ink } },
    ];
    if (sub) runs.push({ text: `\u3000${sub}`, options: { fontSize: 11, color: muted } });
    slide.addText(runs, { x: side, y: 2.25 + 0.34 * k, w: 6.5, h: 0.32, fontFace: ctx.face });
  });
}
