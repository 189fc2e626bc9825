import { beforeAll, describe, expect, test } from 'vitest';
import { cutLabels, initLanguage, type Cut } from '../../core';
import { makeProject } from '../../core/test-fixtures';
import { secondsSummary, voScriptPanel, voStats, voStatsText } from './vo-script';

/** The cuts of a one-film project, with these fields in order. */
const cuts = (...fields: Partial<Cut>[]): Cut[] =>
  fields.reduce((project, f, i) => project.cutWith(i + 1, f), makeProject().withCuts(fields.length)).build().cuts;
const timed = (...secs: (number | undefined)[]) => makeProject().withCuts(secs.length).withSeconds(...secs).build().cuts;

beforeAll(() => {
  initLanguage({ lang: 'en' });
});

describe('secondsSummary', () => {
  test.each([
    ['a 30-second board on the dot', timed(3, 4, 3, 3.5, 4, 4, 4, 4.5), ' · 30s total（30s ✓）'],
    ['short of 30 by 9', timed(10, 11), ' · 21s total（30s -9）'],
    ['beyond every target', timed(40, 41), ' · 81s total'],
    ['20 seconds is nearer 15 by the 34 % rule', timed(20), ' · 20s total（15s +5）'],
    ['one decimal, with unset cuts', timed(10, undefined, 21.5, undefined), ' · 31.5s total（30s +1.5） · 2 not set'],
    ['just past the 30-second window falls to 60', timed(40.5), ' · 40.5s total（60s -19.5）'],
    ['the edge of the 30-second window still compares with 30', timed(40.2), ' · 40.2s total（30s +10.2）'],
    ['a sum that lands on the edge with float noise compares with 30', timed(20.1, 20.1), ' · 40.2s total（30s +10.2）'],
    ['the edge of the 15-second window', timed(9.9), ' · 9.9s total（15s -5.1）'],
    ['nothing timed', timed(undefined, undefined), ''],
  ])('%s', (_, cuts, expected) => {
    expect(secondsSummary(cuts)).toBe(expected);
  });

  test('sums are rounded, not left with float noise', () => {
    expect(secondsSummary(timed(0.1, 0.2, 14.7))).toBe(' · 15s total（15s ✓）');
  });
});

describe('VO statistics', () => {
  test('CJK characters and words count as units; reading speed depends on the language', () => {
    const board = cuts({ vo: "Don't stop — well-known rock’n’roll 2024" }, { vo: '日本語のテキスト' }, {});
    // don't, stop, well-known, rock’n’roll, 2024 = 5 words; 8 CJK characters.
    expect(voStats(board, 'en')).toEqual({ lines: 2, units: 13, readSeconds: Math.round(8 / 4.5 + 5 / 2.5) });
    expect(voStats(board, 'ja')?.readSeconds).toBe(Math.round(8 / 5.5 + 5 / 2.5));
    expect(voStats(cuts({ vo: 'Hi' }), 'en')?.readSeconds).toBe(1);
    expect(voStats(cuts({}), 'en')).toBeNull();
  });

  test('the boards total is appended only when the shown cuts carry seconds', () => {
    expect(voStatsText(cuts({ vo: 'one two', sec: 2.25 }, { sec: 1 }), 'en')).toBe('1 lines · 2 words · ≈ 1s read aloud · boards total 3.3s');
    expect(voStatsText(cuts({ vo: 'one two' }), 'en')).toBe('1 lines · 2 words · ≈ 1s read aloud');
  });
});

describe('voScriptPanel', () => {
  const render = (list: Cut[]) => voScriptPanel(list, cutLabels(list, [{ id: 'f1' }])).markup;
  const count = (markup: string, cls: string) => markup.split(`class="${cls}"`).length - 1;

  test('cuts without VO between lines make one gap; leading and trailing ones make none', () => {
    const markup = render(cuts({}, { vo: 'first' }, {}, {}, { vo: 'second' }, {}));
    expect(count(markup, 'vo-line')).toBe(2);
    expect(count(markup, 'vo-gap')).toBe(1);
    expect(markup.indexOf('first')).toBeLessThan(markup.indexOf('vo-gap'));
    expect(markup.indexOf('vo-gap')).toBeLessThan(markup.indexOf('second'));
  });

  test('a line shows the label, the text and the seconds; no VO at all says so and offers no copy', () => {
    const markup = render(cuts({ vo: 'hello', sec: 2.5 }));
    expect(markup).toContain('<span class="vo-no">01</span><span class="vo-text">hello</span><span class="vo-sec">2.5s</span>');
    expect(markup).toContain('data-vocopy');
    const empty = render(cuts({}));
    expect(empty).toContain('No VO yet');
    expect(empty).not.toContain('data-vocopy');
  });

  test('VO text is escaped', () => {
    const markup = render(cuts({ vo: '<img src=x onerror=alert(1)>' }));
    expect(markup).toContain('&lt;img src=x onerror=alert(1)&gt;');
    expect(markup).not.toContain('<img');
  });
});
