// The main window's keyboard shortcuts. Typing always wins: apart from save,
// no shortcut fires while the key goes to editable text. Storyboard keys are
// rows of the storyboard's action table, beside its buttons.
import { chapterKind } from '../core';
import { composing } from '../kit/editing';
import { isEditableText } from '../kit/editing';
import { anyOverlayOpen } from '../kit/overlay';
import { boardActions } from './board/board-actions';
import type { Shell } from './context';
import { windowActions } from './window-actions';


export function installKeyboard(shell: Shell): void {
  const { store } = shell;
  document.addEventListener('keydown', (event) => {
    // Save is the one shortcut that works while typing, and never opens the browser's own save.
    if (windowActions.isKey('save', event)) {
      event.preventDefault();
      // Leaving the field commits what is being typed, with or without a project file.
      (document.activeElement as HTMLElement | null)?.blur?.();
      windowActions.performByName('save', shell);
      return;
    }
    if (event.defaultPrevented || anyOverlayOpen() || composing(event) || isEditableText(event.target)) return;
    const acted =
      windowActions.performKey(event, shell) ||
      (chapterKind(store.currentChapter) === 'storyboard' && boardActions.performKey(event, { shell, element: null, target: null }));
    if (acted) event.preventDefault();
  });
}
