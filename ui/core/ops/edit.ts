// What every document operation returns. An operation reads the document and
// its arguments and decides; it writes nothing itself. The edit it returns
// holds the change, which the store makes on the same document once the undo
// history has its copy. No edit (null) means there is nothing to change, and
// no step is recorded.

import type { Project } from '../model';

export type Change = (project: Project) => void;

export interface Edit<T = undefined> {
  change: Change;
  /** What the operation yields to its caller: a new id, counts. */
  value: T;
}

export function edit(change: Change): Edit {
  return { change, value: undefined };
}

export function yielding<T>(value: T, change: Change): Edit<T> {
  return { change, value };
}

/** Writes one field of a record; nothing when the record is missing or
 *  already holds the value. */
export function setField(target: object | undefined, key: string, value: unknown): Edit | null {
  if (!target) return null;
  const record = target as Record<string, unknown>;
  if (record[key] === value) return null;
  return edit(() => {
    record[key] = value;
  });
}

export function sameList(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

export function inRange(list: readonly unknown[], index: number): boolean {
  return Number.isInteger(index) && index >= 0 && index < list.length;
}

/** Takes the item with fromId out and puts it after toId when it was above
 *  it, before toId when it was below. Nothing when either is missing. */
export function moveById<T extends { id: string }>(items: T[], fromId: string, toId: string): Edit | null {
  const from = items.findIndex((item) => item.id === fromId);
  const to = items.findIndex((item) => item.id === toId);
  if (from < 0 || to < 0 || from === to) return null;
  return edit(() => {
    const [moved] = items.splice(from, 1);
    const target = items.findIndex((item) => item.id === toId);
    items.splice(from < to ? target + 1 : target, 0, moved);
  });
}
