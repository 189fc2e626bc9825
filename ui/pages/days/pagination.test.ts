import { describe, expect, it } from 'vitest';
import { blockTimes, formatClock, parseClock } from '../../core';
import { makeProject } from '../../core/test-fixtures';
import { estimateBlockHeight, paginateRundown } from './index';

const ids = (n: number) => Array.from({ length: n }, (_, i) => `c${i + 1}`);

describe('estimateBlockHeight', () => {
  it.each([
    ['no cuts, no picture', 0, false, '16:9', 54 + 78],
    ['a parking picture', 0, true, '16:9', 54 + 78 + 98],
    ['six cuts on one line', 6, false, '16:9', 54 + 78],
    ['seven cuts on two lines', 7, false, '16:9', 54 + 148],
    ['thirteen cuts on three lines', 13, true, '4:3', 54 + 222],
    ['portrait frames', 1, false, '9:16', 54 + 191],
    ['two portrait lines', 12, true, '9:16', 54 + 382],
    ['three portrait lines', 13, false, '9:16', 54 + 573],
  ])('%s', (_, cuts, picture, aspect, expected) => {
    expect(estimateBlockHeight({ cutIds: ids(cuts), parkImage: picture ? 'data:image/jpeg;base64,AA' : null }, aspect)).toBe(expected);
  });
});

describe('paginateRundown', () => {
  it('puts nine blocks of seven cuts three to a page', () => {
    const blocks = Array.from({ length: 9 }, (_, i) => ({ id: `b${i}`, cutIds: ids(7), parkImage: null }));
    expect(paginateRundown(blocks, '16:9').map((page) => page.map((b) => b.id))).toEqual([
      ['b0', 'b1', 'b2'],
      ['b3', 'b4', 'b5'],
      ['b6', 'b7', 'b8'],
    ]);
  });

  it('gives a day without blocks one empty page', () => {
    expect(paginateRundown([])).toEqual([[]]);
  });

  it('lets a block taller than a page stand alone without an empty page before it', () => {
    const tall = { id: 'tall', cutIds: ids(30), parkImage: null };
    const small = { id: 'small', cutIds: [], parkImage: null };
    expect(paginateRundown([tall, small, tall], '9:16').map((page) => page.map((b) => b.id))).toEqual([['tall'], ['small'], ['tall']]);
  });

  it('fills a page up to the budget and no further', () => {
    const plain = { cutIds: [], parkImage: null }; // 132 units
    const twoLines = { cutIds: ids(7), parkImage: null }; // 202 units
    expect(paginateRundown([...Array(6).fill(plain)]).map((page) => page.length)).toEqual([6]); // 792
    expect(paginateRundown([...Array(7).fill(plain)]).map((page) => page.length)).toEqual([6, 1]);
    expect(paginateRundown([...Array(5).fill(plain), twoLines]).map((page) => page.length)).toEqual([5, 1]); // 660 + 202
    expect(paginateRundown([twoLines, twoLines, twoLines, { cutIds: ids(1), parkImage: 'x' }]).map((page) => page.length)).toEqual([3, 1]); // 606 + 230
    expect(paginateRundown([twoLines, twoLines, twoLines, plain]).map((page) => page.length)).toEqual([4]); // 606 + 132 = 738
  });
});

describe('block times', () => {
  it('chain from the call time and run past midnight without wrapping', () => {
    const day = makeProject().withDay({ callTime: '23:00', blocks: [30, 90, 45] }).build().days[0];
    const times = blockTimes(day.rundown, parseClock(day.callTime)).map((t) => `${formatClock(t.start)}–${formatClock(t.end)}`);
    expect(times).toEqual(['23:00–23:30', '23:30–25:00', '25:00–25:45']);
  });
});
