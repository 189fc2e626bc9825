// How a camera package's cuts relate to the open project: photos for cuts it
// has, cuts shot on location for a film it has, and cuts of a film it lacks.
import type { PackageCut, Project, ScoutExtra, ScoutMatch } from '../../core';

export interface PackageSorting {
  /** Package cuts that carry an id: the only ones the import looks at. */
  cuts: PackageCut[];
  /** Package cuts with a scout photo. */
  photos: PackageCut[];
  /** Photos whose cut the project has. */
  matched: PackageCut[];
  /** Cuts the project lacks, of a film the package shares with it. */
  fieldCuts: PackageCut[];
  /** Cuts the project lacks, of a film it does not share. */
  strayCuts: PackageCut[];
}

const filmOf = (cut: PackageCut): string => (typeof cut.filmId === 'string' ? cut.filmId : '');

export function packageCuts(doc: unknown): PackageCut[] {
  const cuts = (doc as { cuts?: unknown } | null)?.cuts;
  if (!Array.isArray(cuts)) return [];
  return cuts.filter((cut): cut is PackageCut => !!cut && typeof cut === 'object' && typeof cut.id === 'string' && cut.id !== '');
}

/** Sorts a package's cuts against the project (hidden cuts count as the project's). */
export function sortPackage(project: Project, doc: unknown): PackageSorting {
  const known = new Set(project.cuts.map((cut) => cut.id));
  const cuts = packageCuts(doc);
  const photos = cuts.filter((cut) => typeof cut.scoutRef === 'string' && cut.scoutRef !== '');
  const matched = photos.filter((cut) => known.has(cut.id!));
  const matchedFilms = new Set(cuts.filter((cut) => known.has(cut.id!)).map(filmOf));
  const unknown = cuts.filter((cut) => !known.has(cut.id!));
  return {
    cuts,
    photos,
    matched,
    fieldCuts: unknown.filter((cut) => matchedFilms.has(filmOf(cut))),
    strayCuts: unknown.filter((cut) => !matchedFilms.has(filmOf(cut))),
  };
}

export function scoutMatches(photos: readonly PackageCut[]): ScoutMatch[] {
  return photos.map((cut) => (cut.scoutMeta ? { id: cut.id!, scoutRef: cut.scoutRef!, scoutMeta: cut.scoutMeta } : { id: cut.id!, scoutRef: cut.scoutRef! }));
}

/** Each field cut with its neighbours in the package: the nearest earlier cut
 *  of its film, and the first cut of its film that the project has. */
export function fieldExtras(project: Project, sorting: PackageSorting): ScoutExtra[] {
  const known = new Set(project.cuts.map((cut) => cut.id));
  return sorting.fieldCuts.map((cut) => {
    const film = filmOf(cut);
    const sameFilm = sorting.cuts.filter((other) => filmOf(other) === film);
    const before = sameFilm.slice(0, sameFilm.indexOf(cut));
    const extra: ScoutExtra = { cut };
    const previous = before[before.length - 1];
    if (previous) extra.prevPkgId = previous.id;
    const head = sameFilm.find((other) => known.has(other.id!));
    if (head) extra.headAnchorId = head.id;
    return extra;
  });
}

/** Matched cuts that already hold a scout photo, which the import replaces. */
export function alreadyScouted(project: Project, ids: Iterable<string>): number {
  const wanted = new Set(ids);
  return project.cuts.filter((cut) => wanted.has(cut.id) && !!cut.scoutRef).length;
}
