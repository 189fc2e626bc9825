import { describe, expect, it } from 'vitest';
import { base64Length, base64ToBytes, bytesToBase64, utf8Base64, writeBase64 } from './base64';

describe('base64', () => {
  it.each([
    ['plain text', 'Crew: 10'],
    ['Chinese, accents and emoji', '導演 José 🎬'],
    ['an empty text', ''],
    // Longer than one chunk of the encoder, so chunk borders cannot drop or repeat bytes.
    ['a long list', '製片,監製\n'.repeat(20000)],
  ])('writes text as UTF-8 in base64 for %s', (_case, text) => {
    expect(utf8Base64(text)).toBe(Buffer.from(text, 'utf8').toString('base64'));
  });

  it('reads back every byte value it wrote, across chunk borders', () => {
    const bytes = Uint8Array.from({ length: 40000 }, (_, i) => (i * 131) & 0xff);
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    const back = base64ToBytes(text);
    expect(back && Buffer.from(back).equals(Buffer.from(bytes))).toBe(true);
  });

  it.each([0, 1, 2, 3, 32766, 32767, 32768, 100_001])('writes %i bytes as base64 text into a buffer, in place, up to its end', (length) => {
    const bytes = Uint8Array.from({ length }, (_, i) => (i * 131 + 7) & 0xff);
    const out = new Uint8Array(2 + base64Length(length) + 2).fill(0x21);
    const end = writeBase64(bytes, out, 2);
    expect(end).toBe(2 + base64Length(length));
    expect(Buffer.from(out.subarray(2, end)).toString('ascii')).toBe(Buffer.from(bytes).toString('base64'));
    // The bytes around it are left alone.
    expect([...out.subarray(0, 2), ...out.subarray(end)]).toEqual([0x21, 0x21, 0x21, 0x21]);
  });

  it('reads a file of tens of megabytes (an exported PDF) without running out of stack', () => {
    const bytes = Uint8Array.from({ length: 24_000_000 }, (_, i) => (i * 7) & 0xff);
    expect(base64ToBytes(Buffer.from(bytes).toString('base64'))?.length).toBe(bytes.length);
  });

  it.each([
    ['white space between groups', 'aGVs\nbG8=\r\n', 'hello'],
    ['no padding needed', 'YWJj', 'abc'],
  ])('accepts %s', (_case, text, expected) => {
    expect(new TextDecoder().decode(base64ToBytes(text)!)).toBe(expected);
  });

  it.each([['a length that is not a multiple of four', 'aGVsbG8'], ['a character outside the alphabet', 'aGVs*G8='], ['padding in the middle', 'aG=sbG8='], ['URL-safe letters', 'a-_sbG8=']])(
    'refuses %s',
    (_case, text) => expect(base64ToBytes(text)).toBeNull(),
  );
});
