// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { ActionTable, type Action } from './actions';

interface Log {
  done: string[];
  allowed: boolean;
}

const rows: Action<Log>[] = [
  { name: 'hide', click: { data: 'hide' }, perform: (log, id) => void log.done.push(`hide ${id}`) },
  { name: 'after', click: { data: 'tb', value: 'after' }, keyTest: (e) => e.key === 'Enter', perform: (log) => void log.done.push('after') },
  { name: 'guarded', keyTest: (e) => e.key === 'x', available: (log) => log.allowed, perform: (log) => void log.done.push('guarded') },
  { name: 'nothing', keyTest: (e) => e.key === 'y', perform: () => false },
  { name: 'fallback', keyTest: (e) => e.key === 'y', perform: (log) => void log.done.push('fallback') },
];

/** A minimal element chain: what `clicked` reads of the DOM. */
function element(dataset: Record<string, string>, parent: unknown = null) {
  return Object.assign(Object.create(globalThis.HTMLElement?.prototype ?? Object.prototype), { dataset, parentElement: parent });
}

describe('action table', () => {
  it('runs key actions only when available, and falls through to the next row when one did nothing', () => {
    const table = new ActionTable(rows);
    const log: Log = { done: [], allowed: false };
    const key = (k: string) => table.performKey({ key: k } as KeyboardEvent, log);
    expect([key('x'), key('Enter'), key('y'), key('q')]).toEqual([false, true, true, false]);
    log.allowed = true;
    expect(key('x')).toBe(true);
    expect(log.done).toEqual(['after', 'fallback', 'guarded']);
    expect(table.available('guarded', log)).toBe(true);
    expect(table.available('no-such-action', log)).toBe(false);
  });

  it('takes the nearest named element of a click, with its attribute value as the argument', () => {
    // Needs HTMLElement to tell elements apart; Node has none, so stand one in.
    class FakeElement {}
    const saved = globalThis.HTMLElement;
    globalThis.HTMLElement = FakeElement as never;
    try {
      const root = element({});
      const card = element({ hide: 'c1' }, root);
      const button = element({ tb: 'after' }, card);
      const inner = element({}, button);
      const table = new ActionTable(rows);
      expect(table.clicked(inner, root)?.action.name).toBe('after');
      const onCard = table.clicked(element({}, card), root);
      expect([onCard?.action.name, onCard?.argument]).toEqual(['hide', 'c1']);
      expect(table.clicked(element({ tb: 'other' }, root), root)).toBeNull();
    } finally {
      globalThis.HTMLElement = saved;
    }
  });
});
