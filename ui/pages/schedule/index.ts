// The production-schedule chart's arithmetic: where bars stand on the shared
// date axis. Pure, so the print pages, the tests and the view agree on it.
// The chart itself (DOM) is in gantt.ts.
import type { Milestone } from '../../core';

export const oneDay = 24 * 60 * 60 * 1000;
/** Narrower bars could not be grabbed or read. */
export const smallestBarPercent = 1.5;

const datePattern = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;

/** A "YYYY-MM-DD" text as local midnight of that day, in milliseconds; NaN
 *  for an empty text or anything that is not a calendar date. */
export function parseDate(text: unknown): number {
  const match = typeof text === 'string' ? datePattern.exec(text.trim()) : null;
  if (!match) return NaN;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  // 2025-02-30 would roll over into March: that is not a date the user set.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return NaN;
  return date.getTime();
}

/** Month and day without leading zeros: 2025-03-07 reads 3/7. */
export function shortDate(text: unknown): string {
  const time = parseDate(text);
  if (Number.isNaN(time)) return '';
  const date = new Date(time);
  return `${date.getMonth() + 1}/${date.getDate()}`;
}

export interface TimelineRange {
  /** Local midnight of the earliest start, in milliseconds. */
  start: number;
  /** The midnight after the latest end. */
  end: number;
  /** end − start, or one day when that is not positive. */
  span: number;
}

/** The shared axis of all bars: from the earliest start to the midnight
 *  after the latest end. A milestone with only one date set still counts
 *  that date, so a half-planned item already widens the chart. */
export function timelineRange(milestones: readonly Pick<Milestone, 'start' | 'end'>[]): TimelineRange {
  let first = Infinity;
  let last = -Infinity;
  for (const milestone of milestones) {
    const start = parseDate(milestone.start);
    const end = parseDate(milestone.end);
    if (!Number.isNaN(start)) first = Math.min(first, start);
    if (!Number.isNaN(end)) last = Math.max(last, end + oneDay);
  }
  if (first === Infinity && last === -Infinity) return { start: 0, end: oneDay, span: oneDay };
  if (first === Infinity) first = last - oneDay;
  if (last === -Infinity) last = first + oneDay;
  const span = last - first;
  return { start: first, end: last, span: span > 0 ? span : oneDay };
}

export interface BarPlacement {
  /** Percent of the track. */
  left: number;
  width: number;
}

/** Where a milestone's bar stands, in percent of the track; null when one of
 *  its dates is missing (the row says "No date" instead). The end date is a
 *  whole day: a one-day item is a day wide. */
export function barPlacement(milestone: Pick<Milestone, 'start' | 'end'>, range: TimelineRange): BarPlacement | null {
  const start = parseDate(milestone.start);
  const end = parseDate(milestone.end);
  if (Number.isNaN(start) || Number.isNaN(end)) return null;
  return {
    left: ((start - range.start) / range.span) * 100,
    width: Math.max(smallestBarPercent, ((end + oneDay - start) / range.span) * 100),
  };
}

/** The whole days a drag across `dx` pixels of a `trackWidth` track stands
 *  for, on an axis `spanDays` long: what the bar snaps to on release. */
export function dragDays(dx: number, trackWidth: number, spanDays: number): number {
  const days = Math.round((dx / Math.max(1, trackWidth)) * spanDays);
  return days === 0 ? 0 : days; // no -0
}
