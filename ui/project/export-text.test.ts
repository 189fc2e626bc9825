import { describe, expect, it } from 'vitest';
import { utf8Base64 } from './export-text';

describe('text written to a file', () => {
  it.each([
    ['plain text', 'Crew: 10'],
    ['Chinese, accents and emoji', '導演 José 🎬'],
    ['an empty text', ''],
    // Longer than one chunk of the encoder, so chunk borders cannot drop or repeat bytes.
    ['a long list', '製片,監製\n'.repeat(20000)],
  ])('is UTF-8 in base64 for %s', (_case, text) => {
    expect(utf8Base64(text)).toBe(Buffer.from(text, 'utf8').toString('base64'));
  });
});
