// Undo and redo over whole-document snapshots. The history only keeps
// copies; what a copy is (and what it may share with the live document) is
// the owner's choice, passed in as `copy`.

/** Steps back that undo keeps. */
export const undoLimit = 50;

export class History<T> {
  /** Oldest first. */
  undoStack: T[] = [];
  /** Most recently undone last. */
  redoStack: T[] = [];

  constructor(
    private readonly copy: (document: T) => T,
    private readonly limit = undoLimit,
  ) {}

  /** Keeps the document as it was before a new step. A new step makes the
   *  undone ones unreachable, so redo starts over. */
  record(before: T): void {
    this.undoStack.push(before);
    if (this.undoStack.length > this.limit) this.undoStack.shift();
    this.redoStack = [];
  }

  /** Takes back the step recorded last, when it was recorded by mistake
   *  (the change it stood for failed halfway). */
  dropLast(): void {
    this.undoStack.pop();
  }

  canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  canRedo(): boolean {
    return this.redoStack.length > 0;
  }

  /** The document one step back, or undefined when there is none; the
   *  current one becomes redoable. */
  undo(current: T): T | undefined {
    const previous = this.undoStack.pop();
    if (previous === undefined) return undefined;
    this.redoStack.push(this.copy(current));
    return previous;
  }

  /** Mirror of `undo`. No cap here: only `record` adds new steps, so the two
   *  stacks together never hold more than the limit. */
  redo(current: T): T | undefined {
    const next = this.redoStack.pop();
    if (next === undefined) return undefined;
    this.undoStack.push(this.copy(current));
    return next;
  }

  clear(): void {
    this.undoStack = [];
    this.redoStack = [];
  }
}
