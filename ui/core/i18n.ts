// Interface language and text lookup. Every text is written in the page in its
// Chinese wording; that wording is the key of the English and Japanese
// catalogues. The language is fixed for the life of the page: changing it means
// storing the choice and reloading.

import { en } from './catalogue/en';
import { ja } from './catalogue/ja';
import { environment, type CoreEnvironment } from './env';

export type Lang = 'zh' | 'en' | 'ja';

export const languages: readonly Lang[] = ['zh', 'en', 'ja'];

/** The translations, keyed by the Chinese source text. Chinese needs no table. */
export const catalogues: { readonly en: Readonly<Record<string, string>>; readonly ja: Readonly<Record<string, string>> } = {
  en,
  ja,
};

const storedLanguageKey = 'nuvLang';

const documentLang: Record<Lang, string> = { zh: 'zh-Hant', en: 'en', ja: 'ja' };

function isLang(value: unknown): value is Lang {
  return value === 'zh' || value === 'en' || value === 'ja';
}

// Chinese until the page runs the start-up choice, so Node and tools that never
// install an environment see the source texts.
let chosen: Lang = 'zh';

/** The interface language. Read it when you need it; it is settled by `initLanguage`. */
export function currentLang(): Lang {
  return chosen;
}

function storedLanguage(env: CoreEnvironment): string | null {
  // A web view with storage switched off throws on access; that only means
  // there is no remembered choice.
  try {
    return env.storage.getItem(storedLanguageKey);
  } catch {
    return null;
  }
}

/** The start-up rule: URL parameter, then the remembered choice, then the web view's language. */
export function chooseLanguage(env: CoreEnvironment): Lang {
  const fromUrl = env.param('lang');
  if (isLang(fromUrl)) return fromUrl;
  const stored = storedLanguage(env);
  if (isLang(stored)) return stored;
  const view = env.viewLanguage.toLowerCase();
  if (view.startsWith('en')) return 'en';
  if (view.startsWith('ja')) return 'ja';
  return 'zh';
}

export interface InitLanguageOptions {
  /** Use this language instead of the start-up rule (tests and tools rendering a fixed language). */
  lang?: Lang;
}

/**
 * Settles the interface language and marks the document with it. The page calls
 * this once, right after installing its environment; tests may call it again to
 * switch languages without a reload.
 */
export function initLanguage(options: InitLanguageOptions = {}): Lang {
  const env = environment();
  chosen = options.lang ?? chooseLanguage(env);
  env.setDocumentLang(documentLang[chosen]);
  return chosen;
}

/** Remembers the choice and reloads, since every view was rendered in the old language. */
export function setLanguage(lang: Lang): void {
  if (!isLang(lang) || lang === chosen) return;
  const env = environment();
  env.storage.setItem(storedLanguageKey, lang);
  env.reload();
}

/** The text in the interface language; a text without a translation shows in Chinese. */
export function tr(text: string): string {
  if (chosen === 'zh') return text;
  const catalogue = catalogues[chosen];
  return Object.hasOwn(catalogue, text) ? catalogue[text] : text;
}

export type FormatValues = Readonly<Record<string, string | number>>;

/**
 * `tr` of the text with each {key} replaced by its value. Values are inserted
 * verbatim in a single pass, so a name the user typed that happens to contain
 * "{n}" is shown as typed. Callers that place the result in markup escape it.
 */
export function trFormat(text: string, values: FormatValues): string {
  return tr(text).replace(/\{([^{}]+)\}/g, (placeholder, key: string) =>
    Object.hasOwn(values, key) ? String(values[key]) : placeholder,
  );
}

/** The fields of a chapter-table row that its captions are made from. */
export interface ChapterCaptionRow {
  /** Chinese label. */
  readonly label: string;
  /** English caption shown above the Chinese and Japanese labels. */
  readonly en: string;
  /** Caption shown to English-language users. */
  readonly enIntl: string;
  /** Japanese label. */
  readonly ja: string;
}

export interface ChapterCaption {
  /** The large caption. */
  cap: string;
  /** The second line; empty when the language shows none. */
  sub: string;
}

export function chapterCaption(row: ChapterCaptionRow): ChapterCaption {
  switch (chosen) {
    case 'en':
      return { cap: row.enIntl, sub: '' };
    case 'ja':
      return { cap: row.en, sub: row.ja };
    case 'zh':
      return { cap: row.en, sub: row.label };
  }
}
