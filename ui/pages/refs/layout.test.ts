import { describe, expect, it } from 'vitest';
import { normalizeProject, type Project } from '../../core';
import { makeProject } from '../../core/test-fixtures';
import { chapterIsPortrait, gridClass, isPortraitSize, itemRatio, refPages } from './layout';

const wide = normalizeProject(makeProject().document()) as Project;
const tall = normalizeProject(makeProject().with({ aspect: '9:16' }).document()) as Project;
const item = (portrait?: boolean) => ({ id: 'r1', imageRef: null, title: '', note: '', ...(portrait === undefined ? {} : { portrait }) });

describe('pages per chapter', () => {
  it.each([
    ['references', 3, [1, 1, 1]],
    ['tone', 5, [4, 1]],
    ['tone', 4, [4]],
    ['actor', 0, [0]],
    ['location', 9, [4, 4, 1]],
  ])('%s with %i items', (chapter, count, sizes) => {
    expect(refPages(chapter, Array.from({ length: count }, (_, i) => i)).map((page) => page.length)).toEqual(sizes);
  });
});

describe('grids', () => {
  it.each([
    ['rhythm', wide, 0, 'cols1'],
    ['rhythm', wide, 1, 'cols1'],
    ['rhythm', wide, 2, 'cols2'],
    ['tone', wide, 3, 'cols2'],
    ['tone', tall, 3, 'portrait center'],
    ['actor', wide, 3, 'portrait'],
    ['wardrobe', tall, 3, 'portrait'],
    ['references', wide, 3, 'max'],
    ['setting', wide, 3, 'cols2'],
    ['location', tall, 3, 'cols2'],
  ])('%s on %s', (chapter, project, count, expected) => {
    expect(gridClass(project, chapter, count)).toBe(expected);
  });
});

describe('orientation', () => {
  it('tone follows the project aspect; talent and wardrobe are always portrait; the rest landscape', () => {
    expect([chapterIsPortrait(wide, 'tone'), chapterIsPortrait(tall, 'tone')]).toEqual([false, true]);
    expect([chapterIsPortrait(wide, 'actor'), chapterIsPortrait(wide, 'wardrobe')]).toEqual([true, true]);
    expect([chapterIsPortrait(tall, 'setting'), chapterIsPortrait(tall, 'rhythm')]).toEqual([false, false]);
  });

  it('crops at 9/16 or 16/9 by the chapter, or by the item in rhythm and references', () => {
    expect(itemRatio(tall, 'tone', item())).toBeCloseTo(9 / 16);
    expect(itemRatio(wide, 'tone', item())).toBeCloseTo(16 / 9);
    expect(itemRatio(tall, 'rhythm', item())).toBeCloseTo(16 / 9);
    expect(itemRatio(wide, 'rhythm', item(true))).toBeCloseTo(9 / 16);
    expect(itemRatio(wide, 'actor', item(false))).toBeCloseTo(9 / 16);
  });

  it('a picture is portrait when taller than 1.1 times its width', () => {
    expect([isPortraitSize(100, 111), isPortraitSize(100, 110), isPortraitSize(100, 100), isPortraitSize(0, 50)]).toEqual([true, false, false, false]);
  });
});
