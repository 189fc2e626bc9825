// What the main window's pieces share besides the store: page-level view
// state that is never saved, and the render entry points.
import type { ProjectStore } from '../core';
import type { PageFeatures } from './features';

export interface PageState {
  /** Cut id + ":vo" or ":sup": rows shown although empty, because the user
   *  asked for them with "+ VO" or "+ Super". */
  openRows: Set<string>;
  /** Position among the shown cuts from which card numbers flash at the next
   *  board render; -1 for none. */
  flashIndex: number;
  /** Pointer type of the last press in the board ("mouse", "touch", "pen"). */
  pointerType: string;
}

export interface Shell {
  store: ProjectStore;
  features: PageFeatures;
  state: PageState;
  /** Renders the whole window from the store. */
  render(): void;
  /** Rebuilds only the storyboard toolbar. */
  renderToolbar(): void;
  board: HTMLElement;
  /** Set by the board wiring: restores transient board touches after a render. */
  afterBoardRender?: () => void;
}

export function newPageState(): PageState {
  return { openRows: new Set(), flashIndex: -1, pointerType: 'mouse' };
}
