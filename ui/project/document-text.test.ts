import { describe, expect, it } from 'vitest';
import { jsonFaultOffset, parseProjectText } from './document-text';

describe('reading project.json', () => {
  it('accepts a byte-order mark before the document', () => {
    expect(parseProjectText('\uFEFF{"meta":{"title":"Windows"}}')).toEqual({ meta: { title: 'Windows' } });
  });

  it.each([
    ['an array', '[{"meta":{}}]'],
    ['a string', '"project"'],
    ['a number', '42'],
    ['null', 'null'],
  ])('refuses %s as a project', (_kind, text) => {
    expect(() => parseProjectText(text)).toThrow(/project\.json/);
  });

  it.each([
    ['a stray word on line 3', '{\n  "meta": {},\n  oops\n}', 3],
    ['a missing comma on line 2', '{"a": 1\n "b": 2}', 2],
    ['a cut-off document', '{\n"meta": {\n"title": "x"', 3],
    ['a trailing comma on line 4', '{\n"a": [\n1,\n]\n}', 4],
    ['a raw line break inside a string', '{"a": "one\ntwo"}', 1],
  ])('names the line of %s', (_case, text, line) => {
    expect(() => parseProjectText(text)).toThrow(`（第 ${line} 行）`);
  });

  it('finds no fault in valid JSON, and stays quiet about nesting too deep to follow', () => {
    expect(jsonFaultOffset('{"a": [1, -2.5e3, true, false, null, "\\u00e9\\n"]}')).toBe(-1);
    expect(jsonFaultOffset('['.repeat(200000))).toBe(-1);
  });
});
