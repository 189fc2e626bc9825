// The core never reads browser globals. The page installs the real environment
// at start-up; Node (tests, tools) runs with the quiet default below, in which
// nothing is stored, there are no URL parameters and the language is Chinese.

export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface CoreEnvironment {
  /** The web view's local storage. */
  storage: KeyValueStorage;
  /** A start parameter of the page URL (`lang`, `chap`, `demo`), or null. */
  param(name: string): string | null;
  /** The web view's language setting, e.g. "en-US". */
  viewLanguage: string;
  /** Sets the `lang` attribute of the document element. */
  setDocumentLang(lang: string): void;
  /** Reloads the page (language changes take effect on reload). */
  reload(): void;
}

export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage {
  const values = new Map(Object.entries(initial));
  return {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, String(value)),
    removeItem: (key) => void values.delete(key),
  };
}

export function quietEnvironment(overrides: Partial<CoreEnvironment> = {}): CoreEnvironment {
  return {
    storage: memoryStorage(),
    param: () => null,
    viewLanguage: '',
    setDocumentLang: () => undefined,
    reload: () => undefined,
    ...overrides,
  };
}

let current: CoreEnvironment = quietEnvironment();

export function setEnvironment(env: CoreEnvironment): void {
  current = env;
}

export function environment(): CoreEnvironment {
  return current;
}
