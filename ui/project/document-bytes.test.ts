import { describe, expect, it } from 'vitest';
import { liftPictures, parseProjectBytes } from './document-bytes';
import { parseProjectText } from './document-text';

const encode = (text: string) => new TextEncoder().encode(text);
/** A data URL long enough to be lifted. */
const picture = (n: number) => `data:image/jpeg;base64,${String(n).repeat(5000)}`;

describe('parseProjectBytes', () => {
  // Each document parsed from its bytes is exactly what parsing its text gives.
  it.each([
    ['pictures in cuts, with Chinese around them', JSON.stringify({ meta: { title: '海邊廣告' }, cuts: [{ desc: '鏡頭一', imageRef: picture(1) }, { imageRef: picture(2) }] }, null, 2)],
    ['the same picture twice, and a logo', JSON.stringify({ meta: { logo: picture(3) }, cuts: [{ imageRef: picture(3) }, { imageRef: picture(3) }] })],
    ['a picture as an object key', `{"${picture(4)}": "${picture(5)}", "k" : "${picture(6)}"}`],
    ['a picture string with an escape in it', JSON.stringify({ a: `${picture(7)}"quoted"\\`, b: picture(8) })],
    ['"data: inside another string, after an escaped quote', JSON.stringify({ a: `say "${picture(9)}" twice`, b: picture(1) })],
    ['"data: just after an escaped quote, up to the string\'s end', `{"a":"say \\"${picture(9)}","b":"${picture(2)}"}`],
    ['a backslash run just before a real quote', `{"a":"x\\\\","b":"${picture(2)}"}`],
    ['a data URL that is not ASCII', JSON.stringify({ a: `data:text/plain,${'字'.repeat(3000)}` })],
    ['short data URLs', JSON.stringify({ a: 'data:,x', b: ['data:', 'data:image/png;base64,AA'] })],
    ['a byte-order mark', `\ufeff${JSON.stringify({ cuts: [{ imageRef: picture(3) }] })}`],
    ['deep arrays', JSON.stringify({ pages: [[[{ src: picture(4) }, picture(5)]]] })],
    ['a picture with a non-ASCII letter far inside it', JSON.stringify({ a: `${picture(1)}é${picture(2)}` })],
    ['a picture with DEL inside it, which JSON allows', JSON.stringify({ a: `${picture(1)}\u007f${picture(2)}` })],
    ['a __proto__ key', `{"__proto__": "${picture(6)}", "x": 1}`],
  ])('%s', (_, text) => {
    const document = parseProjectBytes(encode(text));
    expect(document).toEqual(parseProjectText(text));
    expect(JSON.stringify(document)).toBe(JSON.stringify(parseProjectText(text)));
  });

  it.each([
    ['broken JSON', `{"a": "${picture(1)}",}`],
    ['a closing quote followed by data:', `{"a": "x"${picture(1)}"}`],
    ['a top level that is not an object', `["${picture(1)}"]`],
    ['bytes that are not UTF-8 outside the pictures', new Uint8Array([...encode(`{"a":"${picture(1)}","b":"`), 0xff, ...encode('"}')])],
    ...[0, 1, 2, 3, 1000, 1001, 9998].map((at) => {
      const inside = picture(1);
      return [`a control character at ${at} inside a picture`, `{"a": "${inside.slice(0, at)}\u0001${inside.slice(at)}"}`] as [string, string];
    }),
  ])('leaves %s to the text reader, which says why', (_, input) => {
    const bytes = typeof input === 'string' ? encode(input) : input;
    expect(parseProjectBytes(bytes)).toBeNull();
  });

  it('lifts the pictures out of what is parsed as text', () => {
    const text = JSON.stringify({ meta: { title: '海邊' }, cuts: [1, 2, 3].map((n) => ({ imageRef: picture(n), vo: `data:${n}` })) });
    const lifted = liftPictures(encode(text));
    expect(lifted.pictures).toEqual([picture(1), picture(2), picture(3)]);
    expect(lifted.skeleton.length).toBeLessThan(600);
    expect(lifted.skeleton).toContain('海邊');
  });
});
