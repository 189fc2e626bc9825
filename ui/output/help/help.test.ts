import { readFileSync } from 'node:fs';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { catalogues, initLanguage, memoryStorage, quietEnvironment, setEnvironment } from '../../core';
import { guideDocument } from './guide';
import { appVersion, isNewerVersion, offerFrom, releases } from './index';
import { fetchUpdateOffer, skipVersionKey } from './update';

afterEach(() => {
  setEnvironment(quietEnvironment());
  initLanguage({ lang: 'zh' });
});

describe('isNewerVersion', () => {
  it.each([
    ['1.10.0', '1.9.9', true],
    ['1.9.9', '1.10.0', false],
    ['1.8', '1.8.0', false],
    ['1.8.0', '1.8', false],
    ['1.8.0.1', '1.8', true],
    ['1.8.1-beta', '1.8.0', true],
    ['1.8.0-beta', '1.8.0', false],
    ['v2.0.0', '1.8.0', false],
    ['2', '1.99.99', true],
    ['1.8.0', '1.8.0', false],
    ['', '0.0.1', false],
  ])('%s against %s: %s', (candidate, current, newer) => {
    expect(isNewerVersion(candidate, current)).toBe(newer);
  });
});

describe('version notes', () => {
  it('list the fifteen releases newest first, with the number of changes of each', () => {
    expect(releases.map((r) => [r.version, r.date, r.items.length])).toEqual([
      ['1.8.0', '2026-09-01', 7],
      ['1.7.1', '2026-08-26', 7],
      ['1.7.0', '2026-08-16', 7],
      ['1.6.3', '2026-08-07', 4],
      ['1.6.2', '2026-08-05', 3],
      ['1.6.1', '2026-08-03', 3],
      ['1.6.0', '2026-07-28', 10],
      ['1.5.1', '2026-07-26', 2],
      ['1.5.0', '2026-07-25', 5],
      ['1.4.1', '2026-07-22', 3],
      ['1.4.0', '2026-07-21', 4],
      ['1.3.0', '2026-07-12', 5],
      ['1.2.0', '2026-07-11', 4],
      ['1.1.0', '2026-07-10', 7],
      ['1.0.0', '2026-07-08', 11],
    ]);
  });

  it('show every change through the catalogue, in English and in Japanese', () => {
    const items = releases.flatMap((r) => r.items);
    expect(items.filter((item) => !Object.hasOwn(catalogues.en, item))).toEqual([]);
    expect(items.filter((item) => !Object.hasOwn(catalogues.ja, item))).toEqual([]);
  });

  it('name the version the application reports, which is the package version', () => {
    const pkg = JSON.parse(readFileSync(new URL('../../../package.json', import.meta.url), 'utf8'));
    expect([appVersion, releases[0].version]).toEqual([pkg.version, pkg.version]);
  });
});

describe('what a manifest offers', () => {
  const base = { lang: 'en' as const, skipped: null, releasePage: 'https://example.org/releases' };
  it.each([
    ['the same version', { version: '1.8.0' }, base, null],
    ['an older version', { version: '1.7.1', notes: 'x' }, base, null],
    ['no version', { url: 'https://x', notes: 'y' }, base, null],
    ['a version that is not text', { version: 2 }, base, null],
    ['the skipped version', { version: '1.9.0' }, { ...base, skipped: '1.9.0' }, null],
    ['a JSON array', ['1.9.0'], base, null],
    ['null', null, base, null],
    [
      'a newer version after a skipped older one',
      { version: '1.9.1', url: 'https://x/dl' },
      { ...base, skipped: '1.9.0' },
      { version: '1.9.1', url: 'https://x/dl', notes: '' },
    ],
    [
      'notes in the interface language first',
      { version: '1.9.0', notes: '預設', notesI18n: { en: 'Faster export', ja: '高速化' } },
      base,
      { version: '1.9.0', url: 'https://example.org/releases', notes: 'Faster export' },
    ],
    [
      'the plain notes when the language has none',
      { version: '1.9.0', notes: '更快的匯出', notesI18n: { ja: '高速化' } },
      base,
      { version: '1.9.0', url: 'https://example.org/releases', notes: '更快的匯出' },
    ],
    [
      'no notes when neither is text',
      { version: '1.9.0', notes: 5, notesI18n: 'en' },
      base,
      { version: '1.9.0', url: 'https://example.org/releases', notes: '' },
    ],
  ])('%s', (_case, manifest, options, offer) => {
    expect(offerFrom(manifest, options)).toEqual(offer);
  });
});

describe('the update check', () => {
  const answer = (body: string, status = 200) => vi.fn(async () => new Response(body, { status }));
  const context = (fetch: typeof globalThis.fetch, overrides = {}) => ({
    manifest: 'https://updates.example/nuv.json',
    releasePage: 'https://example.org/releases',
    eligible: true,
    fetch,
    ...overrides,
  });

  it('makes no request with an empty endpoint or outside the desktop host', async () => {
    const fetch = answer('{"version":"9.0.0"}');
    expect(await fetchUpdateOffer(context(fetch, { manifest: '' }))).toBeNull();
    expect(await fetchUpdateOffer(context(fetch, { eligible: false }))).toBeNull();
    expect(fetch).not.toHaveBeenCalled();
  });

  it('asks once, bypassing the cache, and answers in the interface language', async () => {
    setEnvironment(quietEnvironment({ storage: memoryStorage({ nuvLang: 'ja' }) }));
    initLanguage();
    const fetch = answer('{"version":"1.9.0","notesI18n":{"ja":"新機能"}}');
    expect(await fetchUpdateOffer(context(fetch))).toEqual({ version: '1.9.0', url: 'https://example.org/releases', notes: '新機能' });
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(fetch.mock.calls[0]).toEqual(['https://updates.example/nuv.json', expect.objectContaining({ cache: 'no-store' })]);
  });

  it('stays away from the version the user skipped', async () => {
    setEnvironment(quietEnvironment({ storage: memoryStorage({ [skipVersionKey]: '1.9.0' }) }));
    expect(await fetchUpdateOffer(context(answer('{"version":"1.9.0"}')))).toBeNull();
    expect(await fetchUpdateOffer(context(answer('{"version":"1.9.1"}')))).toMatchObject({ version: '1.9.1' });
  });

  it.each([
    ['a server error', answer('{"version":"9.0.0"}', 500)],
    ['a body that is not JSON', answer('<html>maintenance</html>')],
    ['a network failure', vi.fn(async () => Promise.reject(new TypeError('offline')))],
  ])('ends silently on %s', async (_case, fetch) => {
    expect(await fetchUpdateOffer(context(fetch as typeof globalThis.fetch))).toBeNull();
  });
});

describe('user guides', () => {
  it.each([
    ['zh', 'zh-Hant', 'ZEV ozar — 使用說明'],
    ['en', 'en', 'NUV — User Guide'],
    ['ja', 'ja', 'NUV — 使い方'],
  ] as const)('%s is a complete document of its own, without script, link or picture', (lang, htmlLang, title) => {
    const doc = guideDocument(lang);
    expect(doc.startsWith('<!doctype html>')).toBe(true);
    expect(doc).toContain(`<html lang="${htmlLang}">`);
    expect(doc).toContain(`<title>${title}</title>`);
    expect(doc).toContain('background:#f4f3ec');
    expect(doc).not.toMatch(/<script|<a[\s>]|<img|<link|<iframe|<object|<embed|\son[a-z]+=|href=|src=|url\(|@import|javascript:/i);
    // Nine sections: eight headed ones and the closing line.
    expect(doc.match(/<p class="kicker">/g)).toHaveLength(8);
    expect(doc).toContain('class="closing"');
  });

  it('are written in their own language, not left in another', () => {
    const [zh, en, ja] = (['zh', 'en', 'ja'] as const).map((lang) => guideDocument(lang).replace(/<style>[\s\S]*<\/style>/, ''));
    expect(en).not.toMatch(/[\u3040-\u30ff]/);
    expect(zh).not.toMatch(/[\u3040-\u30ff]/);
    expect(ja.match(/[\u3040-\u30ff]/g)!.length).toBeGreaterThan(500);
  });
});
