// Editable fields of the crew pages are addressed by data attributes, so the
// field the user clicked into can be found again after a save re-rendered the
// page (a refused call time, a role that moved its row).
import { focusAtEnd, isEditableText } from '../../kit/editing';

const keys = ['meta', 'dayfield', 'ct', 'ctfield', 'cg', 'cgfield', 'vh', 'vhfield', 'nt', 'ntfield', 'sp', 'spfield'];

function selectorFor(field: HTMLElement): string | null {
  const parts: string[] = [];
  for (let node: HTMLElement | null = field; node; node = node.parentElement) {
    for (const key of keys) {
      const value = node.dataset[key];
      if (value !== undefined) parts.unshift(`[data-${key}="${CSS.escape(value)}"]`);
    }
  }
  return parts.length > 0 ? parts.join(' ') : null;
}

/** Saves a field that lost focus; when the save re-rendered the page, the
 *  field the focus went to is focused again in its new form. */
export function saveKeepingCrewFocus(event: FocusEvent, container: HTMLElement, save: () => void): void {
  const next = event.relatedTarget;
  const selector = isEditableText(next) && container.contains(next) ? selectorFor(next) : null;
  save();
  if (!selector || (next as Element).isConnected) return;
  focusAtEnd(container.querySelector<HTMLElement>(selector));
}

/** The index a data attribute holds, or null. */
export function indexOf(element: Element | null, key: string): number | null {
  const value = element instanceof HTMLElement ? element.dataset[key] : undefined;
  if (value === undefined || !/^\d+$/.test(value)) return null;
  return Number(value);
}
