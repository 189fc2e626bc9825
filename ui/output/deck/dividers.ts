// The slide that opens each chapter when the deck has title pages.

import { ink, mono, muted, slideW, type ChapterHeading, type DeckContext } from './lib';

export function addDividerSlide(ctx: DeckContext, number: number, heading: ChapterHeading): void {
  const slide = ctx.deck.addSlide();
  slide.addText(String(number).padStart(2, '0'), {
    x: 0,
    y: 1.85,
    w: slideW,
    h: 0.35,
    align: 'center',
    fontFace: mono,
    fontSize: 12,
    color: muted,
    charSpacing: 4,
  });
  slide.addText(heading.cap, { x: 0, y: 2.25, w: slideW, h: 0.75, align: 'center', fontFace: ctx.face, fontSize: 34, bold: true, color: ink });
  if (heading.sub) {
    slide.addText(heading.sub, { x: 0, y: 3.05, w: slideW, h: 0.4, align: 'center', fontFace: ctx.face, fontSize: 13, color: muted });
  }
}
