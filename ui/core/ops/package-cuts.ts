// Cuts that arrive in a package from the companion camera app, either as new
// films or as extra cuts beside matched scouting photos. Both ways choose ids
// and build the cut by the same rules.

import { copyJsonLike, newId, type Cut, type ImageRef, type Project, type ScoutMeta } from '../model';

/** A cut as the companion camera app packs it. Every key may be missing. */
export interface PackageCut {
  id?: string;
  groupId?: string;
  filmId?: string;
  shot?: string;
  desc?: string;
  vo?: string;
  sup?: string;
  imageRef?: ImageRef | null;
  scoutRef?: ImageRef | null;
  scoutMeta?: ScoutMeta | null;
  note?: string;
}

export interface PackageFilm {
  id?: string;
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function imageOf(value: unknown): ImageRef | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

export function givenId(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export function isPackageCut(value: unknown): value is PackageCut {
  return typeof value === 'object' && value !== null;
}

/** Chooses project ids for the cuts of one import: a package id unless the
 *  project (or an earlier cut of the import) already uses it, and a package
 *  group unless that group already exists here, in which case one fresh
 *  group replaces it for every cut that carries it. */
export class IncomingIds {
  private readonly used: Set<string>;
  private readonly existingGroups: ReadonlySet<string>;
  private readonly replacements = new Map<string, string>();

  constructor(project: Project) {
    this.used = new Set(project.cuts.map((c) => c.id));
    this.existingGroups = new Set(project.cuts.map((c) => c.groupId));
  }

  choose(pkg: PackageCut): { id: string; groupId: string } {
    const pkgId = givenId(pkg.id);
    const id = pkgId !== undefined && !this.used.has(pkgId) ? pkgId : newId('c');
    this.used.add(id);
    let groupId = givenId(pkg.groupId) ?? id;
    if (this.existingGroups.has(groupId)) {
      let replacement = this.replacements.get(groupId);
      if (!replacement) {
        replacement = newId('g');
        this.replacements.set(groupId, replacement);
      }
      groupId = replacement;
    }
    return { id, groupId };
  }
}

/** The project cut for a package cut: its texts and note, the given frame
 *  and scouting photo, no sketch, empty prompt and props, and its camera data
 *  when it has any. */
export function cutFromPackage(
  pkg: PackageCut,
  ids: { id: string; groupId: string },
  filmId: string,
  pictures: { imageRef: ImageRef | null; scoutRef: ImageRef | null },
): Cut {
  const cut: Cut = {
    id: ids.id,
    groupId: ids.groupId,
    filmId,
    shot: textOf(pkg.shot),
    desc: textOf(pkg.desc),
    vo: textOf(pkg.vo),
    sup: textOf(pkg.sup),
    imageRef: pictures.imageRef,
    sketch: null,
    prompt: '',
    props: '',
    note: textOf(pkg.note),
  };
  if (pictures.scoutRef) cut.scoutRef = pictures.scoutRef;
  if (pkg.scoutMeta && typeof pkg.scoutMeta === 'object') cut.scoutMeta = copyJsonLike(pkg.scoutMeta);
  return cut;
}
