// Light and dark themes. The palette lives in the style sheet under
// [data-theme]; the choice persists under "nuvTheme".
import { environment } from '../core';

export type Theme = 'light' | 'dark';

const themeKey = 'nuvTheme';

export function storedTheme(): Theme {
  try {
    return environment().storage.getItem(themeKey) === 'dark' ? 'dark' : 'light';
  } catch {
    return 'light';
  }
}

export function currentTheme(): Theme {
  return document.documentElement.dataset.theme === 'dark' ? 'dark' : 'light';
}

export function applyTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme;
}

export function toggleTheme(): Theme {
  const next: Theme = currentTheme() === 'dark' ? 'light' : 'dark';
  try {
    environment().storage.setItem(themeKey, next);
  } catch {
    // A full or blocked storage only costs the choice on the next start.
  }
  applyTheme(next);
  return next;
}
