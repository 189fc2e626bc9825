// Times of day as minutes after midnight, and calendar dates as YYYY-MM-DD.

import type { RundownBlock } from './model';

export interface BlockTime {
  /** Minutes after midnight. */
  start: number;
  end: number;
}

/** "HH:MM" to minutes after midnight. Expects a valid time. */
export function parseClock(text: string): number {
  const [hours, minutes] = text.split(':');
  return Number(hours) * 60 + Number(minutes);
}

/** Minutes to "HH:MM". Does not wrap at midnight: a rundown running late
 *  shows 24:00, 25:30 and so on. */
export function formatClock(minutes: number): string {
  const whole = Math.round(minutes);
  const hours = Math.floor(whole / 60);
  return `${String(hours).padStart(2, '0')}:${String(whole - hours * 60).padStart(2, '0')}`;
}

/** Blocks follow each other without gaps from the day's call time. */
export function blockTimes(blocks: readonly Pick<RundownBlock, 'durMin'>[], startMinutes: number): BlockTime[] {
  let start = startMinutes;
  return blocks.map((block) => {
    const time = { start, end: start + block.durMin };
    start = time.end;
    return time;
  });
}

const datePattern = /^(\d{4,})-(\d{1,2})-(\d{1,2})$/;

/** Moves a YYYY-MM-DD date by whole calendar days; months and years roll
 *  over. Text that is not such a date comes back unchanged rather than as
 *  a broken date. */
export function addDaysToDate(date: string, days: number): string {
  const match = datePattern.exec(date);
  if (!match || !Number.isFinite(days)) return date;
  // Local midnight of the calendar day; setFullYear keeps years below 100 as they are.
  const day = new Date(2000, 0, 1);
  day.setFullYear(Number(match[1]), Number(match[2]) - 1, Number(match[3]) + Math.trunc(days));
  const pad = (n: number, width: number) => String(n).padStart(width, '0');
  return `${pad(day.getFullYear(), 4)}-${pad(day.getMonth() + 1, 2)}-${pad(day.getDate(), 2)}`;
}
