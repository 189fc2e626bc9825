import { afterAll, describe, expect, it } from 'vitest';
import { initLanguage } from './i18n';
import { makeProject } from './test-fixtures';
import { cutRefLabel } from './cut-ref-label';

describe('cutRefLabel', () => {
  // Nine single shots c1…c9, numbered 01…09.
  const store = makeProject().withCuts(9).store();

  it.each([
    ['no ids', [], ''],
    ['one cut', ['c3'], 'CUT 03'],
    ['two cuts, in document order whatever the order given', ['c5', 'c2'], 'CUT 02、CUT 05'],
    ['three or more: first and last in document order', ['c5', 'c2', 'c9'], 'CUT 02–09'],
    ['ids of deleted cuts are skipped', ['gone', 'c4', 'c1', 'also-gone'], 'CUT 01、CUT 04'],
  ])('%s', (_case, ids, expected) => {
    expect(cutRefLabel(store, ids)).toBe(expected);
  });

  it('uses the continuous-shot and film labels', () => {
    const twoFilms = makeProject().withFilms(2).withCuts(3, 'f1').grouped(2, 3).withCuts(1, 'f2').store();
    expect(cutRefLabel(twoFilms, ['c3', 'c4'])).toBe('CUT A-02-2、CUT B-01');
  });

  it.each([
    ['zh', 'CUT 01、CUT 已隱藏'],
    ['en', 'CUT 01、CUT Hidden'],
    ['ja', 'CUT 01、CUT 非表示'],
  ] as const)('names a hidden cut by its state, not by the Hide button (%s)', (lang, expected) => {
    initLanguage({ lang });
    expect(cutRefLabel(makeProject().withCuts(2).hidden(2).store(), ['c1', 'c2'])).toBe(expected);
  });
  afterAll(() => {
    initLanguage();
  });
});
