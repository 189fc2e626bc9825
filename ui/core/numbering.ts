// Visible cut numbers and storyboard page counts. Nothing is stored: labels
// follow the current order of the cuts every time they are asked for.

import { filmLetter, type Cut, type Film } from './model';
import { tr } from './i18n';
import { aspectInfo } from './tables';

export interface CutLabel {
  /** Group number with at least two digits, or "—" for a hidden cut. */
  main: string;
  /** Position inside a continuous shot, from 1; null for single shots and hidden cuts. */
  sub: number | null;
  /** The complete label, such as "03-2" or "B-01". */
  label: string;
  /** Visible cuts in the cut's group; 1 for hidden cuts. */
  groupSize: number;
}

/** Label of a hidden cut. */
export const hiddenCutLabel = '隱藏';

/** A label as the interface shows it. A hidden cut's label names its state
 *  ("Hidden"), in words of its own: the catalogue's "隱藏" is the Hide button. */
export function labelText(label: string): string {
  return label === hiddenCutLabel ? tr('已隱藏') : label;
}

/** Gathers each continuous-shot group at the place of its first member; cuts
 *  otherwise keep their order. Films are ignored: a group spans the list. */
export function regroupCuts<T extends Pick<Cut, 'groupId'>>(cuts: readonly T[]): T[] {
  const groups = new Map<unknown, T[]>();
  for (const cut of cuts) {
    const members = groups.get(cut.groupId);
    if (members) members.push(cut);
    else groups.set(cut.groupId, [cut]);
  }
  if (groups.size === cuts.length) return cuts.slice();
  const out: T[] = [];
  for (const members of groups.values()) for (const cut of members) out.push(cut);
  return out;
}

function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/** Numbers the visible cuts of every film: 01, 02, 03-1, 03-2 ..., with the
 *  film letter in front (A-01, B-01) when the project has several films. */
export function cutLabels(
  cuts: readonly Pick<Cut, 'id' | 'groupId' | 'filmId' | 'hidden'>[],
  films: readonly Pick<Film, 'id'>[],
): Map<string, CutLabel> {
  const filmOrder: unknown[] = [];
  const cutsByFilm = new Map<unknown, (typeof cuts)[number][]>();
  for (const film of films) {
    if (cutsByFilm.has(film.id)) continue;
    cutsByFilm.set(film.id, []);
    filmOrder.push(film.id);
  }
  for (const cut of cuts) {
    let filmCuts = cutsByFilm.get(cut.filmId);
    if (!filmCuts) {
      filmCuts = [];
      cutsByFilm.set(cut.filmId, filmCuts);
      filmOrder.push(cut.filmId);
    }
    filmCuts.push(cut);
  }
  const multiFilm = filmOrder.length > 1;

  const labels = new Map<string, CutLabel>();
  filmOrder.forEach((filmId, position) => {
    const prefix = multiFilm ? filmLetter(position) + '-' : '';
    const groups = new Map<unknown, string[]>();
    for (const cut of cutsByFilm.get(filmId) ?? []) {
      if (cut.hidden) {
        labels.set(cut.id, { main: '—', sub: null, label: hiddenCutLabel, groupSize: 1 });
        continue;
      }
      const members = groups.get(cut.groupId);
      if (members) members.push(cut.id);
      else groups.set(cut.groupId, [cut.id]);
    }
    let k = 0;
    for (const members of groups.values()) {
      k += 1;
      const main = twoDigits(k);
      if (members.length === 1) {
        labels.set(members[0], { main, sub: null, label: prefix + main, groupSize: 1 });
        continue;
      }
      members.forEach((id, i) => {
        labels.set(id, { main, sub: i + 1, label: `${prefix}${main}-${i + 1}`, groupSize: members.length });
      });
    }
  });
  return labels;
}

/** Cuts on one storyboard page: 12 for portrait aspects, 8 otherwise. */
export function cutsPerPage(aspect?: unknown): number {
  return aspectInfo(aspect).portrait ? 12 : 8;
}

/** Pages needed for a number of cuts; never fewer than one. */
export function pageCount(count: number, aspect?: unknown): number {
  return Math.max(1, Math.ceil(count / cutsPerPage(aspect)));
}
