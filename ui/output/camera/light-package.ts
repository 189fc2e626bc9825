// What the phone receives: the storyboard alone, in the key order the camera
// app reads, without the cuts the board hides.
import { titleFileName, type Cut, type Film, type ImageRef, type Project, type ScoutMeta } from '../../core';

/** A cut as the phone reads it: the storyboard's own fields, the rest emptied. */
export interface LightCut extends Pick<Cut, 'id' | 'groupId' | 'filmId' | 'shot' | 'desc' | 'vo' | 'sup' | 'imageRef'> {
  prompt: '';
  props: '';
  note: '';
  scoutRef?: ImageRef;
  scoutMeta?: ScoutMeta;
}

export interface LightDocument {
  meta: { title: string; client: string; version: number };
  films: Film[];
  cuts: LightCut[];
  days: [];
  milestones: [];
  refPages: Record<string, never>;
  mode: 'ppm';
  aspect?: string;
}

function lightCut(cut: Cut): LightCut {
  const reduced: LightCut = {
    id: cut.id,
    groupId: cut.groupId,
    filmId: cut.filmId,
    shot: cut.shot,
    desc: cut.desc,
    vo: cut.vo,
    sup: cut.sup,
    imageRef: cut.imageRef,
    prompt: '',
    props: '',
    note: '',
  };
  if (cut.scoutRef) reduced.scoutRef = cut.scoutRef;
  if (cut.scoutMeta && Object.keys(cut.scoutMeta).length > 0) reduced.scoutMeta = cut.scoutMeta;
  return reduced;
}

/** The reduced document of the light package, keys in the order written. */
export function lightPackageDocument(project: Project): LightDocument {
  const { title, client, version } = project.meta;
  const doc: LightDocument = {
    meta: { title, client, version },
    films: project.films,
    cuts: project.cuts.filter((cut) => !cut.hidden).map(lightCut),
    days: [],
    milestones: [],
    refPages: {},
    mode: 'ppm',
  };
  if (project.aspect && project.aspect !== ('16:9' as string)) doc.aspect = project.aspect;
  return doc;
}

/** "<title>_分鏡.nuv", the title made safe for a file name. */
export function lightPackageFileName(title: string): string {
  return `${titleFileName(title || '分鏡') || '分鏡'}_分鏡.nuv`;
}

/** The light package's bytes as written: JSON with two-space indentation, UTF-8. */
export function lightPackageJson(project: Project): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(lightPackageDocument(project), null, 2));
}
