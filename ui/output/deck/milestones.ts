// The production schedule as one slide of bars over a shared date span.

import { milestonePalette, type Milestone } from '../../core';
import { addHeader, hexColour, ink, ink2, lineColour, side, type ChapterHeading, type DeckContext } from './lib';

const dayMs = 86_400_000;
const trackX = 2.35;
const trackW = 6.05;

/** A "YYYY-MM-DD" date at local midnight; null for anything that is not a real date. */
export function localDate(text: unknown): Date | null {
  const m = typeof text === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(text) : null;
  if (!m) return null;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(year, month - 1, day);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day ? date : null;
}

const nextDay = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate() + 1);
const monthDay = (date: Date) => `${date.getMonth() + 1}/${date.getDate()}`;

/** First start to one day after the last end; a broken span counts as one day. */
export function milestoneSpan(milestones: readonly Milestone[]): { start: number; length: number } {
  const starts = milestones.map((m) => localDate(m.start)).filter((d): d is Date => d !== null);
  const ends = milestones.map((m) => localDate(m.end)).filter((d): d is Date => d !== null);
  if (starts.length === 0 || ends.length === 0) return { start: starts[0]?.getTime() ?? 0, length: dayMs };
  const start = Math.min(...starts.map((d) => d.getTime()));
  const last = new Date(Math.max(...ends.map((d) => d.getTime())));
  const length = nextDay(last).getTime() - start;
  return { start, length: length > 0 ? length : dayMs };
}

export function addMilestonesSlide(ctx: DeckContext, heading: ChapterHeading): void {
  const milestones = ctx.store.get().milestones;
  if (milestones.length === 0) return;
  const slide = ctx.deck.addSlide();
  addHeader(ctx, slide, heading.cap, heading.sub);
  const span = milestoneSpan(milestones);
  milestones.forEach((milestone, k) => {
    const y = 0.87 + 0.42 * k;
    slide.addText(milestone.label, { x: side, y: y + 0.03, w: 1.8, h: 0.24, fontFace: ctx.face, fontSize: 10.5, color: ink, margin: 0, valign: 'middle' });
    slide.addShape('rect', { x: trackX, y: y + 0.03, w: trackW, h: 0.24, fill: { color: 'f6f5f0' }, line: { color: lineColour, width: 0.75 } });
    const start = localDate(milestone.start);
    const end = localDate(milestone.end);
    if (!start || !end) return;
    slide.addShape('roundRect', {
      x: trackX + ((start.getTime() - span.start) / span.length) * trackW,
      y: y + 0.03,
      w: Math.max(0.14, ((nextDay(end).getTime() - start.getTime()) / span.length) * trackW),
      h: 0.24,
      rectRadius: 0.04,
      fill: { color: hexColour(milestone.color, milestonePalette[0]) },
    });
    const dates = end.getTime() === start.getTime() ? monthDay(start) : `${monthDay(start)}–${monthDay(end)}`;
    slide.addText(dates, { x: 8.52, y: y + 0.03, w: 1.03, h: 0.24, fontFace: ctx.face, fontSize: 8.5, color: ink2, align: 'left', valign: 'middle', margin: 0 });
  });
}
