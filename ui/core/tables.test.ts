import { describe, expect, it } from 'vitest';
import { aspectInfo, aspectTable, blockTypeOf, chapterKind, chapterTable } from './tables';

describe('aspect table', () => {
  it.each([['1:1'], [undefined], [null], [''], ['16:9'], [42]])('aspectInfo(%s) gives the 16:9 row', (key) => {
    expect(aspectInfo(key)).toBe(aspectTable['16:9']);
  });

  it('lists the aspects in chooser order with their board sizes', () => {
    expect(Object.values(aspectTable).map((r) => [r.key, r.boardWidth, r.boardHeight, r.portrait])).toEqual([
      ['16:9', 1280, 720, false],
      ['4:3', 1280, 960, false],
      ['3:2', 1200, 800, false],
      ['21:9', 1344, 576, false],
      ['9:16', 720, 1280, true],
    ]);
    expect(aspectInfo('9:16').ratio).toBeCloseTo(0.5625);
  });

  it('does not take inherited names for aspects', () => {
    expect(aspectInfo('toString').key).toBe('16:9');
  });
});

describe('chapters', () => {
  it('orders the chapters as the sidebar does', () => {
    expect(chapterTable.map((c) => c.id)).toEqual([
      'agenda', 'tone', 'rhythm', 'storyboard', 'references', 'actor', 'wardrobe', 'setting', 'location', 'staff', 'schedule',
    ]);
  });

  it.each([
    ['storyboard', 'storyboard'],
    ['wardrobe', 'refpage'],
    ['staff', 'staff'],
    ['nonsense', 'agenda'],
  ])('chapter %s renders as %s', (id, kind) => {
    expect(chapterKind(id)).toBe(kind);
  });
});

describe('blockTypeOf', () => {
  it.each([
    ['用餐', 'meal'],
    ['集合', 'call'],
    ['拍攝', 'shoot'],
    ['移動', 'move'],
    ['場佈', 'setup'],
    ['其他', 'other'],
    ['setup', 'setup'],
    ['Meal', 'other'],
    ['lunch', 'other'],
    [undefined, 'other'],
    [3, 'other'],
  ])('%s is %s', (value, type) => {
    expect(blockTypeOf(value)).toBe(type);
  });
});
