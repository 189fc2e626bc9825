import { describe, expect, it } from 'vitest';
import { en } from './en';
import { ja } from './ja';

// Everything in a text that code fills in or a reader relies on: placeholders,
// line breaks (several messages are assembled from pieces around them) and
// markup (hub foot, about text).
function structure(text: string) {
  return {
    placeholders: [...new Set(text.match(/\{[^{}]+\}/g) ?? [])].sort(),
    lineBreaks: (text.match(/\n/g) ?? []).length,
    markup: text.match(/<\/?[a-z]+>/g) ?? [],
  };
}

describe('interface text catalogues', () => {
  it('hold the same 551 source texts, in the same order', () => {
    expect(Object.keys(en)).toHaveLength(551);
    expect(Object.keys(ja)).toEqual(Object.keys(en));
  });

  it.each([
    ['English', en],
    ['Japanese', ja],
  ])('%s keeps the placeholders, line breaks and markup of every source text', (_name, catalogue) => {
    const broken = Object.entries(catalogue)
      .filter(([source, rendering]) => !rendering.trim() || JSON.stringify(structure(source)) !== JSON.stringify(structure(rendering)))
      .map(([source, rendering]) => ({ source, rendering }));
    expect(broken).toEqual([]);
  });
});
