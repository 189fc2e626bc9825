import { describe, expect, it } from 'vitest';
import { addDaysToDate, blockTimes, formatClock, parseClock } from './clock';

describe('clock', () => {
  it.each([
    [0, '00:00'],
    [1439, '23:59'],
    [1440, '24:00'],
    [1500, '25:00'],
    [7 * 60 + 5, '07:05'],
  ])('formatClock(%i) is %s', (minutes, text) => {
    expect(formatClock(minutes)).toBe(text);
    expect(parseClock(text)).toBe(minutes);
  });

  it('runs blocks back to back from the call time', () => {
    const times = blockTimes([{ durMin: 30 }, { durMin: 90 }], parseClock('07:30'));
    expect(times.map((t) => `${formatClock(t.start)}–${formatClock(t.end)}`)).toEqual(['07:30–08:00', '08:00–09:30']);
    expect(blockTimes([], 450)).toEqual([]);
  });
});

describe('addDaysToDate', () => {
  it.each([
    ['2026-01-31', 1, '2026-02-01'],
    ['2026-03-01', -1, '2026-02-28'],
    ['2024-03-01', -1, '2024-02-29'],
    ['2026-12-31', 1, '2027-01-01'],
    ['2026-05-10', 0, '2026-05-10'],
    ['2026-05-10', -40, '2026-03-31'],
    ['0099-01-01', 1, '0099-01-02'],
  ])('%s %+i days is %s', (date, days, expected) => {
    expect(addDaysToDate(date, days)).toBe(expected);
  });

  it('keeps text that is not a date instead of writing a broken one', () => {
    expect(addDaysToDate('', 3)).toBe('');
    expect(addDaysToDate('next week', 3)).toBe('next week');
  });
});
