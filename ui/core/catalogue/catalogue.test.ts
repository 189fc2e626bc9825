import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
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

const uiRoot = join(__dirname, '..', '..');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'catalogue' ? [] : sourceFiles(path);
    return /\.ts$/.test(entry.name) && !/\.test\.ts$/.test(entry.name) ? [path] : [];
  });
}

const escapes: Record<string, string> = { n: '\n', t: '\t', '\\': '\\', "'": "'", '"': '"', '`': '`' };

const literal = String.raw`(?:'((?:\\.|[^'\\])*)'|"((?:\\.|[^"\\])*)"|\`((?:\\.|[^\`\\$])*)\`)`;

function unquote(match: RegExpMatchArray, first: number): string {
  const raw = match[first] ?? match[first + 1] ?? match[first + 2];
  return raw.replace(/\\(.)/g, (_, ch: string) => escapes[ch] ?? ch);
}

/** The source texts passed to `tr` or `trFormat` as a literal, or as a
 *  constant the same file declares with a literal, with where they stand. */
function usedKeys(): { key: string; where: string }[] {
  const call = new RegExp(String.raw`\btr(?:Format)?\(\s*(?:` + literal + String.raw`|([A-Za-z_$][\w$]*)\s*[,)])`, 'g');
  const found: { key: string; where: string }[] = [];
  for (const file of sourceFiles(uiRoot)) {
    const text = readFileSync(file, 'utf8');
    const constants = new Map<string, string>();
    for (const match of text.matchAll(new RegExp(String.raw`\bconst ([A-Za-z_$][\w$]*) = ` + literal + ';', 'g'))) {
      constants.set(match[1], unquote(match, 2));
    }
    for (const match of text.matchAll(call)) {
      const key = match[4] === undefined ? unquote(match, 1) : constants.get(match[4]);
      if (key === undefined) continue;
      const line = text.slice(0, match.index).split('\n').length;
      found.push({ key, where: `${relative(uiRoot, file)}:${line}` });
    }
  }
  return found;
}

describe('interface text catalogues', () => {
  it('hold the same source texts, in the same order', () => {
    expect(Object.keys(ja)).toEqual(Object.keys(en));
  });

  it('translate every text the page asks for by its source text', () => {
    const keys = usedKeys();
    // The scan itself must find the calls, or this test would pass on nothing.
    expect(keys.some(({ key }) => key === '合計 {n} 秒')).toBe(true);
    expect(keys.some(({ key, where }) => key.startsWith('這張照片讀不進來') && where.startsWith('pages/intake/cut-images.ts'))).toBe(true);
    const missing = keys.filter(({ key }) => !Object.hasOwn(en, key) || !Object.hasOwn(ja, key));
    expect(missing).toEqual([]);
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
