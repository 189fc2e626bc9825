import { describe, expect, it } from 'vitest';
import { History } from './history';

type Doc = { n: number };
const copy = (doc: Doc): Doc => ({ ...doc });

/** Records the steps 0 → 1 → … → last on a fresh history and returns the live document. */
function walk(history: History<Doc>, last: number): Doc {
  let live: Doc = { n: 0 };
  for (let n = 1; n <= last; n++) {
    history.record(copy(live));
    live = { n };
  }
  return live;
}

describe('History', () => {
  it('undoes and redoes step by step, handing back copies of what was current', () => {
    const history = new History(copy);
    let live = walk(history, 3);
    const seen: number[] = [];
    for (let back = history.undo(live); back; back = history.undo(live)) {
      live = back;
      seen.push(live.n);
    }
    expect(seen).toEqual([2, 1, 0]);
    const ahead: number[] = [];
    for (let next = history.redo(live); next; next = history.redo(live)) {
      live = next;
      ahead.push(live.n);
    }
    expect(ahead).toEqual([1, 2, 3]);
    expect([history.canUndo(), history.canRedo()]).toEqual([true, false]);
  });

  it('keeps the given number of steps and drops the oldest', () => {
    const history = new History(copy, 3);
    let live = walk(history, 5);
    const seen: number[] = [];
    for (let back = history.undo(live); back; back = history.undo(live)) seen.push((live = back).n);
    expect(seen).toEqual([4, 3, 2]);
    // Redo is not capped by itself; the two stacks together stay within the limit.
    expect(history.undoStack.length + history.redoStack.length).toBe(3);
  });

  it('forgets the undone steps when a new one is recorded', () => {
    const history = new History(copy);
    let live = walk(history, 2);
    live = history.undo(live)!;
    expect(history.canRedo()).toBe(true);
    history.record(copy(live));
    expect(history.canRedo()).toBe(false);
    expect(history.redo(live)).toBeUndefined();
  });

  it('copies the current document onto the other stack, so later edits cannot reach it', () => {
    const history = new History(copy);
    const live = walk(history, 1);
    const back = history.undo(live)!;
    live.n = 99;
    expect(history.redo(back)).toEqual({ n: 1 });
  });

  it('takes back a step recorded for a change that failed, and clears on load', () => {
    const history = new History(copy);
    walk(history, 2);
    history.dropLast();
    expect(history.undoStack.map((d) => d.n)).toEqual([0]);
    history.clear();
    expect([history.canUndo(), history.canRedo()]).toEqual([false, false]);
  });
});
