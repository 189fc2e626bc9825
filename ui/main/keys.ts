// The main window's keyboard shortcuts. Typing always wins: apart from save,
// no shortcut fires while the key goes to editable text. Storyboard keys are
// rows of the storyboard's action table, beside its buttons.
import { chapterKind } from '../core';
import { ActionTable, commandKey, keyName } from '../kit/actions';
import { composing } from '../kit/editing';
import { isEditableText } from '../kit/editing';
import { anyOverlayOpen } from '../kit/overlay';
import { boardActions } from './board/board-actions';
import type { Shell } from './context';

const windowActions = new ActionTable<Shell>([
  { name: 'undo', keyTest: (e) => commandKey(e) && keyName(e) === 'z' && !e.shiftKey, perform: ({ store }) => store.undo() },
  { name: 'redo', keyTest: (e) => commandKey(e) && ((keyName(e) === 'z' && e.shiftKey) || keyName(e) === 'y'), perform: ({ store }) => store.redo() },
]);

export function installKeyboard(shell: Shell): void {
  const { store } = shell;
  document.addEventListener('keydown', (event) => {
    if (commandKey(event) && keyName(event) === 's') {
      event.preventDefault();
      // Leaving the field saves what is being typed before the project is written.
      (document.activeElement as HTMLElement | null)?.blur?.();
      shell.features.lifecycle?.saveNow(store);
      return;
    }
    if (event.defaultPrevented || anyOverlayOpen() || composing(event) || isEditableText(event.target)) return;
    const acted =
      windowActions.performKey(event, shell) ||
      (chapterKind(store.currentChapter) === 'storyboard' && boardActions.performKey(event, { shell, element: null, target: null }));
    if (acted) event.preventDefault();
  });
}
