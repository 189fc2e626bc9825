// Scouting photos on cuts: picked by hand, cleared, or brought back from the
// companion camera app together with the extra cuts it shot.

import { copyJsonLike, type Cut, type ImageRef, type Project, type ScoutMeta } from '../model';
import { edit, type Edit } from './edit';
import { findCut } from './cuts';
import { cutFromPackage, givenId, imageOf, IncomingIds, isPackageCut, type PackageCut } from './package-cuts';

export interface ScoutMatch {
  /** An existing cut. */
  id: string;
  scoutRef: ImageRef;
  scoutMeta?: ScoutMeta;
}

export interface ScoutExtra {
  cut: PackageCut;
  /** Package id of the cut before it in the package. */
  prevPkgId?: string;
  /** The existing cut it should precede. */
  headAnchorId?: string;
}

/** A hand-picked photo carries no camera data. */
export function setScoutImage(project: Project, cutId: string, image: ImageRef | null): Edit | null {
  const cut = findCut(project, cutId);
  if (!cut || (cut.scoutRef === image && !('scoutMeta' in cut))) return null;
  return edit(() => {
    cut.scoutRef = image;
    delete cut.scoutMeta;
  });
}

function clearScoutOf(cuts: readonly Cut[]): Edit | null {
  if (cuts.length === 0) return null;
  return edit(() => {
    for (const cut of cuts) {
      delete cut.scoutRef;
      delete cut.scoutMeta;
    }
  });
}

export function clearScoutMany(project: Project, cutIds: readonly string[]): Edit | null {
  const wanted = new Set(cutIds);
  return clearScoutOf(project.cuts.filter((c) => wanted.has(c.id) && ('scoutRef' in c || 'scoutMeta' in c)));
}

export function clearAllScout(project: Project): Edit | null {
  return clearScoutOf(project.cuts.filter((c) => 'scoutRef' in c || 'scoutMeta' in c));
}

export function hasScoutPhotos(project: Project): boolean {
  return project.cuts.some((c) => c.scoutRef);
}

/** Where an extra cut goes: after the cut its package neighbour became, else
 *  before its head anchor (the start of the list when the anchor is gone),
 *  else at the end; it joins the film of the cut it is placed by. */
function placeExtra(p: Project, extra: ScoutExtra, projectIdOf: ReadonlyMap<string, string>): { at: number; filmId: string } {
  const prevPkgId = givenId(extra.prevPkgId);
  const prevId = prevPkgId === undefined ? undefined : projectIdOf.get(prevPkgId) ?? prevPkgId;
  const prevAt = prevId === undefined ? -1 : p.cuts.findIndex((c) => c.id === prevId);
  if (prevAt >= 0) return { at: prevAt + 1, filmId: p.cuts[prevAt].filmId };
  const firstFilmId = p.films[0]?.id ?? '';
  if (givenId(extra.headAnchorId) !== undefined) {
    const anchorAt = p.cuts.findIndex((c) => c.id === extra.headAnchorId);
    return anchorAt >= 0 ? { at: anchorAt, filmId: p.cuts[anchorAt].filmId } : { at: 0, filmId: firstFilmId };
  }
  return { at: p.cuts.length, filmId: firstFilmId };
}

/** Attaches matched photos and inserts the package's extra cuts, hidden, next
 *  to their package neighbours, all as one change. */
export function importScout(project: Project, matches: readonly ScoutMatch[], extras: readonly ScoutExtra[]): Edit | null {
  const matched = matches
    .map((match) => ({ match, cut: findCut(project, match.id) }))
    .filter(
      (pair): pair is { match: ScoutMatch; cut: Cut } =>
        pair.cut !== undefined &&
        (pair.cut.scoutRef !== pair.match.scoutRef || (pair.match.scoutMeta != null && pair.cut.scoutMeta !== pair.match.scoutMeta)),
    );
  const incoming = extras.filter((extra) => extra && isPackageCut(extra.cut));
  if (matched.length === 0 && incoming.length === 0) return null;
  return edit((p) => {
    for (const { match, cut } of matched) {
      cut.scoutRef = match.scoutRef;
      if (match.scoutMeta != null) cut.scoutMeta = copyJsonLike(match.scoutMeta);
    }
    const ids = new IncomingIds(p);
    const projectIdOf = new Map<string, string>();
    for (const extra of incoming) {
      const pkg = extra.cut;
      const chosen = ids.choose(pkg);
      const pkgId = givenId(pkg.id);
      if (pkgId !== undefined) projectIdOf.set(pkgId, chosen.id);
      const { at, filmId } = placeExtra(p, extra, projectIdOf);
      const cut = cutFromPackage(pkg, chosen, filmId, { imageRef: imageOf(pkg.imageRef), scoutRef: imageOf(pkg.scoutRef) });
      // Extras arrive hidden and take no number until the user shows them.
      cut.hidden = true;
      p.cuts.splice(at, 0, cut);
    }
  });
}
