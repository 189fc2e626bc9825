// The match board's pairing rules, apart from its drawing: photos on the left
// (by index), the board's visible cuts on the right (by id).

export interface Pair {
  photo: number;
  cutId: string;
}

export interface MatchState {
  readonly photoCount: number;
  readonly cutIds: readonly string[];
  /** In the order they were made. */
  pairs: Pair[];
  /** Pairs that "Undo" takes back, most recent last. */
  history: Pair[];
  /** The selected photo, or -1. */
  selected: number;
}

export function newMatchState(photoCount: number, cutIds: readonly string[]): MatchState {
  return { photoCount, cutIds, pairs: [], history: [], selected: photoCount > 0 ? 0 : -1 };
}

const isPaired = (state: MatchState, photo: number) => state.pairs.some((pair) => pair.photo === photo);

function firstUnpairedPhoto(state: MatchState): number {
  for (let photo = 0; photo < state.photoCount; photo++) if (!isPaired(state, photo)) return photo;
  return -1;
}

/** The next unpaired photo after `from`, wrapping round; -1 when all are paired. */
function nextUnpairedPhoto(state: MatchState, from: number): number {
  for (let step = 1; step <= state.photoCount; step++) {
    const photo = (from + step) % state.photoCount;
    if (!isPaired(state, photo)) return photo;
  }
  return -1;
}

export function pairOfCut(state: MatchState, cutId: string): Pair | undefined {
  return state.pairs.find((pair) => pair.cutId === cutId);
}

/** A click on an unpaired cell: pairs it with the selected photo and moves on
 *  to the next unpaired one; without a usable selection it only selects. */
export function pairWith(state: MatchState, cutId: string): void {
  if (pairOfCut(state, cutId)) return;
  const photo = state.selected;
  if (photo < 0 || photo >= state.photoCount || isPaired(state, photo)) {
    state.selected = firstUnpairedPhoto(state);
    return;
  }
  const pair = { photo, cutId };
  state.pairs.push(pair);
  state.history.push(pair);
  state.selected = nextUnpairedPhoto(state, photo);
}

/** A click on a paired cell: the photo goes back and is selected. */
export function unpair(state: MatchState, cutId: string): void {
  const pair = pairOfCut(state, cutId);
  if (!pair) return;
  state.pairs = state.pairs.filter((p) => p !== pair);
  state.history = state.history.filter((p) => p !== pair);
  state.selected = pair.photo;
}

export function undoPair(state: MatchState): void {
  const pair = state.history.pop();
  if (!pair) return;
  state.pairs = state.pairs.filter((p) => p !== pair);
  state.selected = pair.photo;
}

export function clearPairs(state: MatchState): void {
  state.pairs = [];
  state.history = [];
  state.selected = state.photoCount > 0 ? 0 : -1;
}

/** Photo k to the k-th cut, as far as both go. */
export function autoPair(state: MatchState): void {
  state.pairs = [];
  state.history = [];
  const n = Math.min(state.photoCount, state.cutIds.length);
  for (let k = 0; k < n; k++) {
    const pair = { photo: k, cutId: state.cutIds[k]! };
    state.pairs.push(pair);
    state.history.push(pair);
  }
  state.selected = firstUnpairedPhoto(state);
}

export function nextUnpairedCut(state: MatchState): string | null {
  return state.cutIds.find((id) => !pairOfCut(state, id)) ?? null;
}
