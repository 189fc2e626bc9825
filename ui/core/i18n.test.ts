import { afterEach, describe, expect, it, vi } from 'vitest';
import { memoryStorage, quietEnvironment, setEnvironment, type KeyValueStorage } from './env';
import { chapterCaption, currentLang, initLanguage, setLanguage, tr, trFormat, type Lang } from './i18n';

interface PageSetup {
  param?: string;
  stored?: string;
  view?: string;
  storage?: KeyValueStorage;
}

// A page environment that records what the core does to the page.
function installPage({ param, stored, view = '', storage }: PageSetup = {}) {
  const page = {
    storage: storage ?? memoryStorage(stored === undefined ? {} : { nuvLang: stored }),
    documentLang: 'zh-Hant',
    reloads: 0,
  };
  setEnvironment(
    quietEnvironment({
      storage: page.storage,
      param: (name) => (name === 'lang' ? (param ?? null) : null),
      viewLanguage: view,
      setDocumentLang: (lang) => void (page.documentLang = lang),
      reload: () => void page.reloads++,
    }),
  );
  return page;
}

function startIn(lang: Lang) {
  const page = installPage();
  initLanguage({ lang });
  return page;
}

afterEach(() => {
  setEnvironment(quietEnvironment());
  initLanguage();
});

describe('language at start-up', () => {
  it('is Chinese in a fresh core with no page around it', async () => {
    vi.resetModules();
    const fresh = await import('./i18n');
    expect(fresh.currentLang()).toBe('zh');
    expect(fresh.tr('分鏡')).toBe('分鏡');
  });

  const throwingStorage: KeyValueStorage = {
    getItem: () => {
      throw new Error('storage disabled');
    },
    setItem: () => undefined,
    removeItem: () => undefined,
  };

  it.each<[string, PageSetup, Lang, string]>([
    ['nothing to go by', {}, 'zh', 'zh-Hant'],
    ['lang=fr falls through to the stored choice', { param: 'fr', stored: 'en', view: 'ja-JP' }, 'en', 'en'],
    ['lang=fr falls through to the web view', { param: 'fr', view: 'ja-JP' }, 'ja', 'ja'],
    ['lang=fr with nothing else', { param: 'fr' }, 'zh', 'zh-Hant'],
    ['lang must match exactly', { param: 'EN' }, 'zh', 'zh-Hant'],
    ['lang beats the stored choice', { param: 'ja', stored: 'en' }, 'ja', 'ja'],
    ['stored "en" beats a Japanese web view', { stored: 'en', view: 'ja-JP' }, 'en', 'en'],
    ['stored zh beats an English web view', { stored: 'zh', view: 'en-US' }, 'zh', 'zh-Hant'],
    ['an unknown stored value is ignored', { stored: 'fr', view: 'EN-gb' }, 'en', 'en'],
    ['the web view language is compared lower-cased', { view: 'JA' }, 'ja', 'ja'],
    ['a Chinese web view', { view: 'zh-TW' }, 'zh', 'zh-Hant'],
    ['unreadable storage counts as nothing stored', { storage: throwingStorage, view: 'en-US' }, 'en', 'en'],
  ])('%s', (_case, setup, lang, documentLang) => {
    const page = installPage(setup);
    page.documentLang = '';
    expect(initLanguage()).toBe(lang);
    expect(currentLang()).toBe(lang);
    expect(page.documentLang).toBe(documentLang);
  });
});

describe('tr', () => {
  it.each<[Lang, string]>([
    ['zh', '分鏡'],
    ['en', 'Storyboard'],
    ['ja', '絵コンテ'],
  ])('shows a catalogued text in %s', (lang, shown) => {
    startIn(lang);
    expect(tr('分鏡')).toBe(shown);
  });

  // Object member names are not catalogue entries.
  it.each<[Lang, string]>(
    (['zh', 'en', 'ja'] as const).flatMap((lang) =>
      ['這段文字沒有翻譯', 'constructor', 'toString', '__proto__', ''].map((text): [Lang, string] => [lang, text]),
    ),
  )('leaves an unknown text unchanged in %s: %j', (lang, text) => {
    startIn(lang);
    expect(tr(text)).toBe(text);
  });
});

describe('trFormat', () => {
  it.each<[string, Lang, string, Record<string, string | number>, string]>([
    ['a count in English', 'en', '已選 {n} 顆', { n: 3 }, '3 selected'],
    ['a count in Chinese', 'zh', '已選 {n} 顆', { n: 3 }, '已選 3 顆'],
    ['several placeholders', 'en', '頁 {a} / {b}', { a: 2, b: 5 }, 'Page 2 / 5'],
    ['a placeholder used twice', 'en', '{n} 到 {n}', { n: 7 }, '7 到 7'],
    ['a placeholder without a value stays', 'en', '頁 {a} / {b}', { a: 2 }, 'Page 2 / {b}'],
    ['replacement patterns in a value are plain text', 'en', '存檔失敗：{err}', { err: "disk $& full $'" }, "Save failed: disk $& full $'"],
    ['a value that looks like a placeholder is not filled in again', 'en', '刪除「{name}」？此路的 {n} 顆分鏡（含 Rundown 指派）會一併刪除。', { name: '{n}', n: 4 }, 'Delete “{n}”? Its 4 shots (incl. schedule assignments) will be removed.'],
    ['inherited names are not values', 'en', '{toString}', {}, '{toString}'],
  ])('%s', (_case, lang, text, values, shown) => {
    startIn(lang);
    expect(trFormat(text, values)).toBe(shown);
  });
});

describe('setLanguage', () => {
  it('does nothing for the language in use', () => {
    const page = installPage({ stored: 'en' });
    initLanguage();
    setLanguage('en');
    expect(page.reloads).toBe(0);
    expect(page.storage.getItem('nuvLang')).toBe('en');
  });

  it('stores another language and reloads into it', () => {
    const page = installPage({ view: 'en-US' });
    initLanguage();
    setLanguage('ja');
    expect(page.reloads).toBe(1);
    expect(page.storage.getItem('nuvLang')).toBe('ja');
    expect(currentLang()).toBe('en');
    // What the reloaded page will choose.
    expect(initLanguage()).toBe('ja');
  });
});

describe('chapterCaption', () => {
  const storyboard = { label: '分鏡', en: 'STORYBOARD', enIntl: 'STORYBOARD', ja: '絵コンテ' };
  const actor = { label: '演員', en: 'ACTOR', enIntl: 'TALENT', ja: 'キャスト' };

  it.each<[Lang, typeof actor, { cap: string; sub: string }]>([
    ['zh', actor, { cap: 'ACTOR', sub: '演員' }],
    ['en', actor, { cap: 'TALENT', sub: '' }],
    ['ja', actor, { cap: 'ACTOR', sub: 'キャスト' }],
    ['ja', storyboard, { cap: 'STORYBOARD', sub: '絵コンテ' }],
  ])('in %s for %j', (lang, row, caption) => {
    startIn(lang);
    expect(chapterCaption(row)).toEqual(caption);
  });
});
