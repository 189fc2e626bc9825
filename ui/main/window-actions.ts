// The window's own actions: the top bar's buttons and the shortcuts that work
// in every chapter. A button press confirms undo and redo with a toast; the
// keys act silently, since the change shows where the user is looking.
import { tr } from '../core';
import { ActionTable, commandKey, keyName } from '../kit/actions';
import { flashToast } from '../kit/toast';
import type { Shell } from './context';
import { currentTheme, toggleTheme } from './theme';

const undoToastMs = 700;

/** The theme button names the theme it switches to. */
export function showThemeCaption(root: ParentNode): void {
  const button = root.querySelector<HTMLElement>('[data-top="theme"]');
  if (button) button.textContent = currentTheme() === 'dark' ? tr('淺色') : tr('深色');
}

const top = (value: string) => ({ data: 'top', value });

export const windowActions = new ActionTable<Shell>([
  {
    name: 'save',
    click: top('save'),
    // The key works while typing too: the keyboard handler commits the field first.
    keyTest: (e) => commandKey(e) && keyName(e) === 's',
    available: ({ features }) => !!features.lifecycle,
    perform: ({ store, features }) => features.lifecycle?.saveNow(store),
  },
  {
    name: 'undo',
    click: top('undo'),
    keyTest: (e) => commandKey(e) && keyName(e) === 'z' && !e.shiftKey,
    available: ({ store }) => store.canUndo(),
    perform: ({ store }, clicked) => {
      store.undo();
      if (clicked) flashToast(tr('↩︎ 上一步'), undoToastMs);
    },
  },
  {
    name: 'redo',
    click: top('redo'),
    keyTest: (e) => commandKey(e) && ((keyName(e) === 'z' && e.shiftKey) || keyName(e) === 'y'),
    available: ({ store }) => store.canRedo(),
    perform: ({ store }, clicked) => {
      store.redo();
      if (clicked) flashToast(tr('↪︎ 下一步'), undoToastMs);
    },
  },
  { name: 'preview', click: top('preview'), perform: ({ store, features }) => features.preview?.(store) },
  { name: 'export', click: top('export'), perform: ({ store, features }) => features.exportDialog?.(store) },
  { name: 'help', click: top('help'), perform: ({ features }) => features.help?.openHelp() },
  { name: 'hub', click: top('hub'), perform: ({ store, features }) => features.lifecycle?.openHub(store) },
  { name: 'save-as', click: top('save-as'), perform: ({ store, features }) => features.lifecycle?.saveAs(store) },
  {
    name: 'theme',
    click: top('theme'),
    perform: () => {
      toggleTheme();
      showThemeCaption(document);
    },
  },
]);
