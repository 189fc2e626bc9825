import { describe, expect, it } from 'vitest';
import { makeProject } from '../../core/test-fixtures';
import { barPlacement, dragDays, oneDay, parseDate, shortDate, timelineRange } from './index';

const milestones = (build: (p: ReturnType<typeof makeProject>) => ReturnType<typeof makeProject>) => build(makeProject()).build().milestones;

describe('timelineRange', () => {
  it('runs from the earliest start to the midnight after the latest end', () => {
    const range = timelineRange(milestones((p) => p.withMilestone('2025-03-11', '2025-03-20').withMilestone('2025-03-01', '2025-03-10')));
    expect(range.start).toBe(new Date(2025, 2, 1).getTime());
    expect(range.end).toBe(new Date(2025, 2, 21).getTime());
    expect(Math.round(range.span / oneDay)).toBe(20);
  });

  it('counts the one date a half-dated item has', () => {
    const range = timelineRange(milestones((p) => p.withMilestone('2025-03-10', '2025-03-20').withMilestone('2025-03-01', '')));
    expect(range.start).toBe(new Date(2025, 2, 1).getTime());
    expect(range.end).toBe(new Date(2025, 2, 21).getTime());
    const onlyEnd = timelineRange([{ start: '', end: '2025-03-05' }]);
    expect(onlyEnd).toEqual({ start: new Date(2025, 2, 5).getTime(), end: new Date(2025, 2, 6).getTime(), span: oneDay });
  });

  it.each([
    ['no milestones', []],
    ['only empty or broken dates', [{ start: '', end: '' }, { start: 'soon', end: '2025-02-30' }]],
    ['a start after every end', [{ start: '2025-03-10', end: '' }, { start: '', end: '2025-03-01' }]],
  ])('falls back to a span of one day with %s', (_, list) => {
    expect(timelineRange(list).span).toBe(oneDay);
  });
});

describe('barPlacement', () => {
  it('places the second of two ten-day items at 50 %', () => {
    const list = milestones((p) => p.withMilestone('2025-03-01', '2025-03-10').withMilestone('2025-03-11', '2025-03-20'));
    const range = timelineRange(list);
    expect(barPlacement(list[0], range)!.left).toBeCloseTo(0);
    expect(barPlacement(list[0], range)!.width).toBeCloseTo(50);
    expect(barPlacement(list[1], range)!.left).toBeCloseTo(50);
    expect(barPlacement(list[1], range)!.width).toBeCloseTo(50);
  });

  it('fills the track with a single one-day item', () => {
    const list = [{ start: '2025-03-01', end: '2025-03-01' }];
    expect(barPlacement(list[0], timelineRange(list))).toEqual({ left: 0, width: 100 });
  });

  it('never draws a bar narrower than 1.5 %', () => {
    const list = [
      { start: '2025-01-01', end: '2025-12-31' },
      { start: '2025-06-01', end: '2025-06-01' },
    ];
    expect(barPlacement(list[1], timelineRange(list))!.width).toBe(1.5);
  });

  it('draws no bar when a date is missing', () => {
    const list = [{ start: '2025-03-01', end: '' }];
    expect(barPlacement(list[0], timelineRange(list))).toBeNull();
  });
});

describe('dates', () => {
  it.each([
    ['2025-03-07', '3/7'],
    ['2025-12-31', '12/31'],
    ['2025-3-7', '3/7'],
    ['', ''],
    ['2025-02-30', ''],
    ['07/03/2025', ''],
  ])('shortDate(%j) is %j', (text, expected) => {
    expect(shortDate(text)).toBe(expected);
  });

  it('reads a date as local midnight', () => {
    expect(parseDate('2025-03-07')).toBe(new Date(2025, 2, 7).getTime());
    expect(parseDate(20250307)).toBeNaN();
  });

  it.each([
    [40, 400, 20, 2],
    [9, 400, 20, 0],
    [-11, 400, 20, -1],
    [50, 0, 1, 50],
  ])('a drag of %i px over a %i px track of %i days snaps to %i days', (dx, width, days, expected) => {
    expect(dragDays(dx, width, days)).toBe(expected);
  });
});
