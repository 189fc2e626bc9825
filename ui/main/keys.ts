// The main window's keyboard shortcuts. Typing always wins: apart from save,
// no shortcut fires while the key goes to editable text.
import { chapterKind } from '../core';
import { inHost } from '../kit/bridge';
import type { Shell } from './context';
import { addShotAfter, deleteSelection, duplicatePrimary } from './board/cut-actions';
import { composing } from '../kit/dialogs';
import { isEditableText } from '../kit/editing';
import { feature } from './features';
import { anyOverlayOpen } from '../kit/overlay';

export function installKeyboard(shell: Shell): void {
  const { store } = shell;
  document.addEventListener('keydown', (event) => {
    const mod = event.metaKey || event.ctrlKey;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    if (mod && key === 's') {
      event.preventDefault();
      // Leaving the field saves what is being typed before the project is written.
      (document.activeElement as HTMLElement | null)?.blur?.();
      if (inHost()) feature('saveNow')?.(store);
      return;
    }
    if (event.defaultPrevented || anyOverlayOpen() || composing(event) || isEditableText(event.target)) return;

    if (mod && key === 'z' && !event.shiftKey) {
      event.preventDefault();
      store.undo();
      return;
    }
    if (mod && ((key === 'z' && event.shiftKey) || key === 'y')) {
      event.preventDefault();
      store.redo();
      return;
    }
    if (chapterKind(store.currentChapter) !== 'storyboard') return;
    if (mod && key === 'd') {
      event.preventDefault();
      duplicatePrimary(shell);
    } else if (key === 'Enter' && !mod && !event.altKey) {
      event.preventDefault();
      addShotAfter(shell, store.selectedId);
    } else if ((key === 'Backspace' || key === 'Delete') && store.selectedId) {
      event.preventDefault();
      deleteSelection(shell);
    }
  });
}
