// Storyboard slides: eight cuts in a 4 × 2 grid for landscape frames, one row
// of six (or four) tall frames for 9:16.

import { aspectInfo, cutLabels, tr, trFormat, type Cut } from '../../core';
import {
  addHeader,
  addPlaceholder,
  boardTextReserve,
  contentTop,
  contentW,
  embeddableImage,
  ink,
  ink2,
  mono,
  muted,
  seconds,
  side,
  slideH,
  superGreen,
  voBlue,
  type Box,
  type ChapterHeading,
  type DeckContext,
  type DeckSlide,
} from './lib';

// Float sums of the slide constants land a hair either side of the limit.
const fits = (bottom: number, limit: number) => bottom <= limit + 1e-9;

const landscapeGap = 0.22;
const landscapeColW = (contentW - 3 * landscapeGap) / 4;
const landscapeRowH = (slideH - contentTop - 0.25) / 2;
const portraitGap = 0.16;
const portraitPicTop = 0.93;
const portraitLimit = 5.505;
const labelH = 0.19;

/** The landscape picture box inside a cell of the given top-left. */
export function landscapePicture(ratio: number, x: number, y: number): Box {
  const h = Math.min(landscapeColW / ratio, landscapeRowH - 0.21 - 0.06 - boardTextReserve);
  const w = h * ratio;
  return { x: x + (landscapeColW - w) / 2, y: y + 0.21, w, h };
}

function metaLine(ctx: DeckContext, cut: Cut): string {
  const parts: string[] = [];
  if (ctx.store.showShot && cut.shot) parts.push(cut.shot);
  if (ctx.store.showSec && typeof cut.sec === 'number') parts.push(`${cut.sec}${seconds()}`);
  return parts.join(' ・ ');
}

interface TextColumn {
  x: number;
  w: number;
  top: number;
  limit: number;
  descH: number;
  descSize: number;
  descAdvance: number;
}

function addCutLabel(ctx: DeckContext, slide: DeckSlide, cut: Cut, label: string, x: number, y: number, w: number): void {
  slide.addText(trFormat('CUT {label}', { label }), {
    x,
    y,
    w,
    h: labelH,
    fontFace: mono,
    fontSize: 8.5,
    bold: true,
    color: ink2,
    margin: 0,
    valign: 'top',
  });
  const meta = metaLine(ctx, cut);
  if (meta) {
    slide.addText(meta, { x, y, w, h: labelH, fontFace: ctx.face, fontSize: 7, color: muted, align: 'right', margin: 0, valign: 'top' });
  }
}

function addFrame(slide: DeckSlide, cut: Cut, box: Box): void {
  if (embeddableImage(cut.imageRef)) slide.addImage({ data: cut.imageRef, ...box });
  else addPlaceholder(slide, box);
}

/** Description, then VO and SUPER while each still fits above the limit. */
function addCutText(ctx: DeckContext, slide: DeckSlide, cut: Cut, col: TextColumn): void {
  let top = col.top;
  const base = { x: col.x, w: col.w, fontFace: ctx.face, valign: 'top' as const, margin: 0 };
  if (cut.desc) {
    // A long description keeps its full text (the deck is for editing) but is
    // shrunk to its box rather than running into the VO line under it.
    slide.addText(cut.desc, { ...base, y: top, h: col.descH, fontSize: col.descSize, color: ink, lineSpacingMultiple: 0.95, fit: 'shrink' });
    top += col.descAdvance;
  }
  const tagged = (tag: string, text: string, colour: string) => {
    slide.addText(
      [
        { text: `${tr(tag)} `, options: { fontSize: 7, bold: true, color: colour } },
        { text, options: { fontSize: 8, color: colour } },
      ],
      { ...base, y: top, h: 0.2, fit: 'shrink' },
    );
    top += 0.22;
  };
  if (cut.vo && fits(top + 0.2, col.limit)) tagged('VO', cut.vo, voBlue);
  if (cut.sup && fits(top + 0.2, col.limit)) tagged('SUPER', cut.sup, superGreen);
}

export function addStoryboardSlides(ctx: DeckContext, heading: ChapterHeading): void {
  const project = ctx.store.get();
  const aspect = aspectInfo(project.aspect);
  const labels = cutLabels(project.cuts, project.films);
  const perSlide = aspect.key === '9:16' ? (ctx.store.portraitDense ? 6 : 4) : 8;
  for (const film of project.films) {
    const cuts = project.cuts.filter((cut) => cut.filmId === film.id && !cut.hidden);
    if (cuts.length === 0) continue;
    const total = Math.max(1, Math.ceil(cuts.length / perSlide));
    for (let p = 0; p < total; p++) {
      const slide = ctx.deck.addSlide();
      const second = [heading.sub, project.films.length > 1 ? film.name : '', trFormat('頁 {p}/{total}', { p: p + 1, total })]
        .filter(Boolean)
        .join(' · ');
      addHeader(ctx, slide, heading.cap, second);
      cuts.slice(p * perSlide, (p + 1) * perSlide).forEach((cut, i) => {
        const label = labels.get(cut.id)?.label ?? '';
        if (aspect.key === '9:16') addPortraitCell(ctx, slide, cut, label, i, perSlide);
        else addLandscapeCell(ctx, slide, cut, label, i, aspect.ratio);
      });
    }
  }
}

function addLandscapeCell(ctx: DeckContext, slide: DeckSlide, cut: Cut, label: string, i: number, ratio: number): void {
  const x = side + (i % 4) * (landscapeColW + landscapeGap);
  const y = contentTop + Math.floor(i / 4) * landscapeRowH;
  addCutLabel(ctx, slide, cut, label, x, y, landscapeColW);
  const picture = landscapePicture(ratio, x, y);
  addFrame(slide, cut, picture);
  addCutText(ctx, slide, cut, {
    x,
    w: landscapeColW,
    top: picture.y + picture.h + 0.04,
    limit: y + landscapeRowH - 0.06,
    descH: 0.4,
    descSize: 8.5,
    descAdvance: 0.42,
  });
}

/** The picture box of column k when a 9:16 slide holds n cuts. */
export function portraitPicture(n: number, k: number): Box {
  const colW = (contentW - (n - 1) * portraitGap) / n;
  const h = Math.min((colW * 16) / 9, 3.3);
  const w = (h * 9) / 16;
  const x = side + k * (colW + portraitGap);
  return { x: x + (colW - w) / 2, y: portraitPicTop, w, h };
}

function addPortraitCell(ctx: DeckContext, slide: DeckSlide, cut: Cut, label: string, k: number, n: number): void {
  const colW = (contentW - (n - 1) * portraitGap) / n;
  const x = side + k * (colW + portraitGap);
  addCutLabel(ctx, slide, cut, label, x, contentTop, colW);
  const picture = portraitPicture(n, k);
  addFrame(slide, cut, picture);
  addCutText(ctx, slide, cut, {
    x,
    w: colW,
    top: picture.y + picture.h + 0.06,
    limit: portraitLimit,
    descH: 0.5,
    descSize: 8,
    descAdvance: 0.52,
  });
}
