// The opening pair: the logo alone, then the title with the agenda.

import { chapterCaption, deckChapters, resolveLogo, tr } from '../../core';
import { rasterizeLogo as rasterizeImage } from '../../kit/logo-raster';
import { contentW, ink, mono, muted, side, slideH, slideW, type DeckContext, type TextRun } from './lib';

/** The logo as the deck places it: a PNG and the picture's own size. */
export interface CoverLogo {
  png: string;
  naturalWidth: number;
  naturalHeight: number;
}

/** The logo at 1200 px on its longer side, never tinted: the deck is always light. */
export async function rasterizeLogo(source: string): Promise<CoverLogo | null> {
  if (typeof Image === 'undefined' || typeof document === 'undefined') return null;
  const logo = await rasterizeImage(source, false);
  // An image without a size of its own (some SVGs) is drawn as 800 px square.
  return logo && { png: logo.png, naturalWidth: logo.width || 800, naturalHeight: logo.height || 800 };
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
