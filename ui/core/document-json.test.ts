import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { documentJsonPieces, escapedJsonPiece } from './document-json';
import { sampleProject } from './sample-project';

const whole = (value: unknown) => JSON.stringify(value, null, 2);
const joined = (value: unknown) => [...documentJsonPieces(value)].join('');

const odd = JSON.parse('{"__proto__": {"a": 1}, "2": "two", "1": [], "x": {}}') as unknown;

describe('the saved text made in pieces', () => {
  it.each([
    ['the built-in sample', sampleProject('en')],
    ['a demo document as stored', JSON.parse(readFileSync(join(__dirname, '../demo/callsheet.json'), 'utf8'))],
    ['an empty object', {}],
    ['fields JSON leaves out', { a: undefined, b: () => 1, c: 1, d: undefined }],
    ['only fields JSON leaves out', { a: undefined }],
    ['lists with holes and values JSON has no form for', { cuts: [1, undefined, () => 2, null, { x: [] }], empty: [] }],
    ['texts with line breaks, quotes and other scripts', { title: 'a\nb "c"\t\u2028 咖啡 😀', cuts: [{ vo: 'line\nline', nested: { deep: ['\n'] } }] }],
    ['own __proto__ and numeric keys', odd],
    ['a value with toJSON', { when: new Date(0), cuts: [new Date(1)] }],
    ['not an object', [1, { a: 2 }]],
    ['a plain text', 'text'],
    ['null', null],
  ])('%s gives exactly what JSON.stringify gives', (_name, value) => {
    expect(joined(value)).toBe(whole(value));
  });

  it('holds for any JSON value', () => {
    fc.assert(fc.property(fc.jsonValue(), (value) => joined(value) === whole(value)), { numRuns: 300 });
    fc.assert(
      fc.property(fc.dictionary(fc.string(), fc.array(fc.jsonValue(), { maxLength: 4 })), (value) => joined(value) === whole(value)),
      { numRuns: 300 },
    );
  });

  it('holds for list elements with long texts, escaped or not', () => {
    const long = (text: string) => text.repeat(Math.ceil(1100 / text.length));
    const texts = [long('QUJD'), long('a"b'), long('x\n'), long('咖啡'), long('😀'), long('\ud800x'), long('\\')];
    const value = { cuts: texts.map((text, i) => ({ id: `c${i}`, imageRef: text, empty: {}, list: [text] })), tail: { t: texts[0] } };
    expect(joined(value)).toBe(whole(value));
    const escaped = [...documentJsonPieces(value)].map(escapedJsonPiece).join('');
    expect(`"${escaped}"`).toBe(JSON.stringify(whole(value)));
    fc.assert(
      fc.property(fc.array(fc.dictionary(fc.string(), fc.oneof(fc.jsonValue(), fc.string({ minLength: 1 }).map(long))), { maxLength: 3 }), (cuts) => joined({ cuts }) === whole({ cuts })),
      { numRuns: 200 },
    );
  });

  it('hands a picture on as its own piece', () => {
    const picture = 'data:image/jpeg;base64,' + 'QUJD'.repeat(5000);
    const pieces = [...documentJsonPieces({ cuts: [{ id: 'c1', imageRef: picture }] })];
    expect(pieces).toContain(picture);
    expect(escapedJsonPiece(picture)).toBe(picture);
  });

  it('splits a long list into one piece per element', () => {
    const project = { meta: { title: 't' }, cuts: Array.from({ length: 50 }, (_, i) => ({ id: `c${i}`, image: 'x'.repeat(1000) })) };
    const pieces = [...documentJsonPieces(project)];
    expect(pieces.length).toBeGreaterThanOrEqual(50);
    expect(Math.max(...pieces.map((piece) => piece.length))).toBeLessThan(1200);
  });

  it('escaped piece by piece, joins into the escaped whole', () => {
    const value = { title: 'a\nb "c" \\ 😀 \u0001', cuts: [{ vo: 'x\ny' }, { vo: '咖啡' }] };
    const escaped = [...documentJsonPieces(value)].map(escapedJsonPiece).join('');
    expect(JSON.parse(`"${escaped}"`)).toBe(whole(value));
    expect(`"${escaped}"`).toBe(JSON.stringify(whole(value)));
  });
});
