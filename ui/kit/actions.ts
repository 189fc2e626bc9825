// One table per surface turns a click, a toolbar button or a key into the
// same action. A row says which clickable element names it (a data attribute,
// whose value is the action's argument), which key performs it, and whether
// it is available now; the surface offers only what is available, and a key
// whose action is not available, or did nothing, is left to the browser.

export interface ActionClick {
  /** The data attribute's name without "data-" ("hide" for `data-hide`). */
  readonly data: string;
  /** When given, only elements whose attribute holds this value. */
  readonly value?: string;
}

export interface Action<C> {
  readonly name: string;
  readonly click?: ActionClick;
  readonly keyTest?: (event: KeyboardEvent) => boolean;
  readonly available?: (context: C) => boolean;
  /** Carries the action out with the clicked element's attribute value (none
   *  for keys); false when it did nothing. */
  readonly perform: (context: C, argument: string | undefined) => boolean | void;
}

export interface ClickedAction<C> {
  action: Action<C>;
  argument: string | undefined;
  element: HTMLElement;
}

function datasetKey(data: string): string {
  return data.replace(/-([a-z])/g, (_, letter: string) => letter.toUpperCase());
}

function clickMatches(click: ActionClick, element: HTMLElement): boolean {
  const value = element.dataset[datasetKey(click.data)];
  return value !== undefined && (click.value === undefined || value === click.value);
}

/** The platform's command key: ⌘ on a Mac, Ctrl elsewhere (either is taken). */
export function commandKey(event: KeyboardEvent): boolean {
  return event.metaKey || event.ctrlKey;
}

/** The key as typed, letters lower-cased whatever Shift or Caps Lock did. */
export function keyName(event: KeyboardEvent): string {
  return event.key.length === 1 ? event.key.toLowerCase() : event.key;
}

export class ActionTable<C> {
  private readonly byName: ReadonlyMap<string, Action<C>>;

  constructor(private readonly rows: readonly Action<C>[]) {
    this.byName = new Map(rows.map((row) => [row.name, row]));
  }

  available(name: string, context: C): boolean {
    const action = this.byName.get(name);
    return !!action && (action.available?.(context) ?? true);
  }

  /** The action a click names: the nearest element from the target outwards,
   *  inside `root`, that a row's click matches. */
  clicked(target: Element, root: Element): ClickedAction<C> | null {
    for (let element: Element | null = target; element && element !== root.parentElement; element = element.parentElement) {
      if (!(element instanceof HTMLElement)) continue;
      for (const action of this.rows) {
        if (action.click && clickMatches(action.click, element)) {
          return { action, element, argument: element.dataset[datasetKey(action.click.data)] };
        }
      }
      if (element === root) break;
    }
    return null;
  }

  /** Performs an action when available; true when it acted. */
  perform(action: Action<C>, context: C, argument?: string): boolean {
    if (!(action.available?.(context) ?? true)) return false;
    return action.perform(context, argument) !== false;
  }

  /** Whether the named action's key test accepts the event, available or not. */
  isKey(name: string, event: KeyboardEvent): boolean {
    return !!this.byName.get(name)?.keyTest?.(event);
  }

  performByName(name: string, context: C, argument?: string): boolean {
    const action = this.byName.get(name);
    return !!action && this.perform(action, context, argument);
  }

  /** Performs the first available action whose key test accepts the event;
   *  true when one acted (the caller then prevents the default). */
  performKey(event: KeyboardEvent, context: C): boolean {
    for (const action of this.rows) {
      if (action.keyTest?.(event) && this.perform(action, context)) return true;
    }
    return false;
  }
}
