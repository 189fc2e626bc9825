// In-place editable text: every field of the page that the user types into
// directly (card texts, titles, names). A field is saved when it loses focus,
// never while the user is still typing.

/** Whether key presses on this element are typing rather than commands. */
/** An input method is still choosing characters: its Enter and Escape belong
 *  to the candidate window, not to us. */
export function composing(event: KeyboardEvent): boolean {
  return event.isComposing || event.keyCode === 229;
}

export function isEditableText(target: EventTarget | null): target is HTMLElement {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement) return !target.readOnly && !target.disabled;
  if (target instanceof HTMLInputElement) {
    return !target.readOnly && !target.disabled && !['button', 'checkbox', 'radio', 'range', 'file', 'color', 'submit', 'reset', 'image'].includes(target.type);
  }
  return false;
}

/** Enter does not end editing (input methods confirm candidates with it, and
 *  an accidental Enter should not jump away); Shift+Enter, or a field that
 *  accepts line breaks, gets its line break. Escape leaves the field, keeping
 *  what was typed: the focus-loss handler saves it. */
export function bindEditKeys(container: HTMLElement, acceptsLineBreaks?: (element: HTMLElement) => boolean): void {
  container.addEventListener('keydown', (event) => {
    const field = event.target;
    if (!isEditableText(field) || composing(event)) return;
    if (event.key === 'Enter') {
      if (event.shiftKey || acceptsLineBreaks?.(field)) return;
      event.preventDefault();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      field.blur();
    }
  });
}

/** The text of an editable element as the user sees it, line breaks included. */
export function fieldText(element: HTMLElement): string {
  if (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) return element.value;
  return element.innerText.replace(/\u00a0/g, ' ');
}

/** Puts the caret after the last character of a field. */
export function focusAtEnd(element: HTMLElement | null | undefined): void {
  if (!element) return;
  element.focus();
  if (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) {
    element.setSelectionRange(element.value.length, element.value.length);
    return;
  }
  const selection = window.getSelection();
  if (!selection) return;
  const range = document.createRange();
  range.selectNodeContents(element);
  range.collapse(false);
  selection.removeAllRanges();
  selection.addRange(range);
}

/** Pasting into editable text takes the plain text only, so formatting from
 *  mail or a web page never lands in a card. */
export function installPlainPaste(root: Document = document): void {
  root.addEventListener('paste', (event) => {
    const field = event.target instanceof Node ? (event.target instanceof HTMLElement ? event.target : event.target.parentElement) : null;
    if (!field || !field.isContentEditable) return;
    event.preventDefault();
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!text) return;
    // insertText keeps the field's own undo history working.
    if (document.execCommand('insertText', false, text)) return;
    const selection = window.getSelection();
    if (!selection || selection.rangeCount === 0) return;
    const range = selection.getRangeAt(0);
    range.deleteContents();
    const node = document.createTextNode(text);
    range.insertNode(node);
    range.setStartAfter(node);
    range.collapse(true);
    selection.removeAllRanges();
    selection.addRange(range);
  });
}

/** Empty editable text shows its placeholder through :empty; the line break a
 *  browser leaves behind after deleting everything would hide it. */
export function installEmptyFieldCleanup(root: Document = document): void {
  root.addEventListener('input', (event) => {
    const field = event.target;
    if (field instanceof HTMLElement && field.isContentEditable && field.textContent === '' && field.innerHTML !== '') {
      field.replaceChildren();
    }
  });
}

/** Identifies an editable field well enough to find its copy after a render. */
function fieldSelector(element: Element | null): string | null {
  if (!(element instanceof HTMLElement)) return null;
  const esc = (value: string) => CSS.escape(value);
  if (element.id) return `#${esc(element.id)}`;
  if (element.dataset.meta) return `[data-meta="${esc(element.dataset.meta)}"]`;
  if (element.dataset.filmname) return `[data-filmname="${esc(element.dataset.filmname)}"]`;
  if (element.dataset.cut && element.dataset.field) return `[data-cut="${esc(element.dataset.cut)}"][data-field="${esc(element.dataset.field)}"]`;
  return null;
}

/** Saves a field that lost focus. A save that re-renders would swallow the
 *  click that moved the focus to another field; that field is focused again
 *  in its re-rendered form. */
export function saveKeepingFocus(event: FocusEvent, save: () => void): void {
  const next = event.relatedTarget;
  const selector = isEditableText(next) ? fieldSelector(next) : null;
  save();
  if (!selector || (next as Element).isConnected) return;
  focusAtEnd(document.querySelector<HTMLElement>(selector));
}
