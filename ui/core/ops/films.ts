// Storyboard versions ("films") and importing a companion-app package as new films.

import { trFormat } from '../i18n';
import { filmLetter, newId, type Project } from '../model';
import { edit, yielding, type Edit } from './edit';
import { cutFromPackage, imageOf, IncomingIds, isPackageCut, type PackageCut, type PackageFilm } from './package-cuts';

export interface ImportedFilms {
  films: number;
  cuts: number;
  /** Id of the first new film, or empty. */
  firstFid: string;
}

/** Named by the letter of its position: "B路" ("Version B") after one film. */
export function addFilm(project: Project): Edit<string> {
  const id = newId('f');
  return yielding(id, (p) => {
    p.films.push({ id, name: trFormat('{x}路', { x: filmLetter(project.films.length) }) });
  });
}

/** Null as well for a blank or unchanged name: the caller shows the old name again. */
export function renameFilm(project: Project, filmId: string, name: string): Edit | null {
  const film = project.films.find((f) => f.id === filmId);
  const trimmed = String(name).trim();
  if (!film || trimmed === '' || trimmed === film.name) return null;
  return edit(() => {
    film.name = trimmed;
  });
}

/** Removes the film and its cuts, and their ids from every block and reference. */
export function deleteFilm(project: Project, filmId: string): Edit | null {
  if (project.films.length <= 1 || !project.films.some((f) => f.id === filmId)) return null;
  return edit((p) => {
    const gone = new Set(p.cuts.filter((c) => c.filmId === filmId).map((c) => c.id));
    p.films = p.films.filter((f) => f.id !== filmId);
    p.cuts = p.cuts.filter((c) => !gone.has(c.id));
    if (gone.size === 0) return;
    for (const day of p.days) {
      for (const block of day.rundown) {
        if (Array.isArray(block.cutIds) && block.cutIds.some((id) => gone.has(id))) {
          block.cutIds = block.cutIds.filter((id) => !gone.has(id));
        }
      }
    }
    for (const items of Object.values(p.refPages)) {
      if (!Array.isArray(items)) continue;
      for (const item of items) {
        if (item && Array.isArray(item.cutRefs) && item.cutRefs.some((id) => gone.has(id))) {
          item.cutRefs = item.cutRefs.filter((id) => !gone.has(id));
        }
      }
    }
  });
}

/** The package's cuts by film, package films first in package order, then
 *  any other film key in the order it first appears. */
function bucketsByFilm(packageFilms: readonly PackageFilm[], packageCuts: readonly PackageCut[]): PackageCut[][] {
  const buckets = new Map<string, PackageCut[]>();
  for (const pkg of packageCuts) {
    if (!isPackageCut(pkg)) continue;
    const key = typeof pkg.filmId === 'string' ? pkg.filmId : '';
    const bucket = buckets.get(key);
    if (bucket) bucket.push(pkg);
    else buckets.set(key, [pkg]);
  }
  const ordered: PackageCut[][] = [];
  for (const film of packageFilms ?? []) {
    const key = typeof film?.id === 'string' ? film.id : undefined;
    const bucket = key === undefined ? undefined : buckets.get(key);
    if (bucket && !ordered.includes(bucket)) ordered.push(bucket);
  }
  for (const bucket of buckets.values()) if (!ordered.includes(bucket)) ordered.push(bucket);
  return ordered;
}

/** Adds the cuts of a companion-app package as new films, one per package film. */
export function importAsNewFilm(
  project: Project,
  packageFilms: readonly PackageFilm[],
  packageCuts: readonly PackageCut[],
): Edit<ImportedFilms> | null {
  const buckets = bucketsByFilm(packageFilms, packageCuts);
  if (buckets.length === 0) return null;
  const result: ImportedFilms = { films: 0, cuts: 0, firstFid: '' };
  return yielding(result, (p) => {
    const ids = new IncomingIds(p);
    for (const bucket of buckets) {
      const filmId = newId('f');
      p.films.push({ id: filmId, name: trFormat('{x}路', { x: filmLetter(Math.min(p.films.length, 25)) }) });
      if (!result.firstFid) result.firstFid = filmId;
      result.films += 1;
      for (const pkg of bucket) {
        const imageRef = imageOf(pkg.imageRef);
        const scoutRef = imageOf(pkg.scoutRef);
        // A package cut with only a photo shows the photo as its frame.
        p.cuts.push(cutFromPackage(pkg, ids.choose(pkg), filmId, { imageRef: imageRef ?? scoutRef, scoutRef: imageRef ? scoutRef : null }));
        result.cuts += 1;
      }
    }
  });
}
