// Cuts of the storyboard: adding, copying, deleting, continuous shots,
// reordering, frames, hiding and the texts of a card. Positions are positions
// in the project-wide cut list.

import { newId, type Cut, type ImageRef, type Project, type SketchRecord } from '../model';
import { edit, sameList, setField, yielding, type Edit } from './edit';

export type CutTextKey = 'shot' | 'desc' | 'vo' | 'sup';
const cutTextKeys: readonly string[] = ['shot', 'desc', 'vo', 'sup'];

export function blankCut(filmId: string, groupId: string): Cut {
  return {
    id: newId('c'),
    groupId,
    filmId,
    shot: '',
    desc: '',
    vo: '',
    sup: '',
    imageRef: null,
    prompt: '',
    props: '',
    note: '',
  };
}

/** The cut an id names; with duplicate ids in a hand-made document, the
 *  first, which is the one every operation acts on. */
export function findCut(project: Project, cutId: string): Cut | undefined {
  return project.cuts.find((c) => c.id === cutId);
}

/** A blank cut after the given one, or at the end of its film (the given
 *  film when no cut is given), or at the end of the list for an empty film. */
export function addCutAfter(project: Project, cutId: string | null, filmId: string): Edit<string> {
  const after = cutId === null ? undefined : findCut(project, cutId);
  const fresh = blankCut(after?.filmId ?? filmId, newId('g'));
  return yielding(fresh.id, (p) => {
    let at: number;
    if (after) at = p.cuts.indexOf(after) + 1;
    else {
      let last = -1;
      p.cuts.forEach((c, i) => {
        if (c.filmId === fresh.filmId) last = i;
      });
      at = last >= 0 ? last + 1 : p.cuts.length;
    }
    p.cuts.splice(at, 0, fresh);
  });
}

/** A shallow copy with its own id and group right after the cut. The sketch
 *  record is shared on purpose: it is never changed in place. */
export function duplicateCut(project: Project, cutId: string): Edit<string> | null {
  const source = findCut(project, cutId);
  if (!source) return null;
  const copy: Cut = { ...source, id: newId('c'), groupId: newId('g') };
  return yielding(copy.id, (p) => {
    p.cuts.splice(p.cuts.indexOf(source) + 1, 0, copy);
  });
}

/** Removes one cut, never the last one. Where a hand-made document gives two
 *  cuts the same id, only the one the id finds goes. */
export function deleteCut(project: Project, cutId: string): Edit | null {
  const cut = findCut(project, cutId);
  if (project.cuts.length <= 1 || !cut) return null;
  return edit((p) => {
    p.cuts.splice(p.cuts.indexOf(cut), 1);
  });
}

/** Removes the listed cuts unless none would be left; one cut per listed id,
 *  as `deleteCut` does. */
export function deleteCuts(project: Project, cutIds: readonly string[]): Edit | null {
  const gone = new Set<Cut>();
  for (const id of new Set(cutIds)) {
    const cut = findCut(project, id);
    if (cut) gone.add(cut);
  }
  if (gone.size === 0 || gone.size === project.cuts.length) return null;
  return edit((p) => {
    p.cuts = p.cuts.filter((c) => !gone.has(c));
  });
}

/** A further shot of the cut's continuous shot, after its last member. */
export function addSubShot(project: Project, cutId: string): Edit<string> | null {
  const source = findCut(project, cutId);
  if (!source) return null;
  const fresh = blankCut(source.filmId, source.groupId);
  return yielding(fresh.id, (p) => {
    let last = -1;
    p.cuts.forEach((c, i) => {
      if (c.groupId === source.groupId) last = i;
    });
    p.cuts.splice(last + 1, 0, fresh);
  });
}

/** Makes the listed cuts one continuous shot; regrouping gathers them where
 *  the first stands. */
export function groupCuts(project: Project, cutIds: readonly string[]): Edit | null {
  if (cutIds.length < 2) return null;
  const wanted = new Set(cutIds);
  const members = project.cuts.filter((c) => wanted.has(c.id));
  if (members.length < 2) return null;
  const groupId = members[0].groupId;
  const alreadyOneShot =
    members.every((c) => c.groupId === groupId) && project.cuts.every((c) => c.groupId !== groupId || wanted.has(c.id));
  if (alreadyOneShot) return null;
  const fresh = newId('g');
  return edit(() => {
    for (const cut of members) cut.groupId = fresh;
  });
}

export function dissolveGroup(project: Project, cutId: string): Edit | null {
  const source = findCut(project, cutId);
  if (!source) return null;
  const members = project.cuts.filter((c) => c.groupId === source.groupId);
  if (members.length < 2) return null;
  return edit(() => {
    for (const cut of members) cut.groupId = newId('g');
  });
}

/** Drops the dragged cut's whole continuous shot after the target's shot when
 *  it came from above, before it when it came from below. */
export function moveGroup(project: Project, draggedCutId: string, targetCutId: string): Edit | null {
  if (draggedCutId === targetCutId) return null;
  const dragged = findCut(project, draggedCutId);
  const target = findCut(project, targetCutId);
  if (!dragged || !target || dragged.groupId === target.groupId) return null;
  const cuts = project.cuts;
  const moving = cuts.filter((c) => c.groupId === dragged.groupId);
  const rest = cuts.filter((c) => c.groupId !== dragged.groupId);
  const draggedFirst = cuts.findIndex((c) => c.groupId === dragged.groupId);
  const targetFirst = cuts.findIndex((c) => c.groupId === target.groupId);
  let at: number;
  if (draggedFirst < targetFirst) {
    at = rest.length;
    while (at > 0 && rest[at - 1].groupId !== target.groupId) at--;
  } else {
    at = rest.findIndex((c) => c.groupId === target.groupId);
  }
  const next = [...rest.slice(0, at), ...moving, ...rest.slice(at)];
  if (sameList(next, cuts)) return null;
  return edit((p) => {
    p.cuts = next;
  });
}

/** One new cut per picture at the end of the list, in the given film. */
export function addCutsFromImages(_project: Project, imageRefs: readonly ImageRef[], filmId: string): Edit<string[]> | null {
  if (imageRefs.length === 0) return null;
  const fresh = imageRefs.map((image) => ({ ...blankCut(filmId, newId('g')), imageRef: image }));
  return yielding(
    fresh.map((c) => c.id),
    (p) => {
      p.cuts.push(...fresh);
    },
  );
}

export function setImage(project: Project, cutId: string, image: ImageRef | null): Edit | null {
  const cut = findCut(project, cutId);
  if (!cut) return null;
  return setField(cut, 'imageRef', image);
}

/** Sketch and its rendering change together; the record must be a new one. */
export function setCutSketch(project: Project, cutId: string, sketch: SketchRecord | null, image: ImageRef | null): Edit | null {
  const cut = findCut(project, cutId);
  if (!cut || ((cut.sketch ?? null) === sketch && cut.imageRef === image)) return null;
  return edit(() => {
    cut.sketch = sketch;
    cut.imageRef = image;
  });
}

export function setHidden(project: Project, cutId: string, hidden: boolean): Edit | null {
  const cut = findCut(project, cutId);
  if (!cut || Boolean(cut.hidden) === hidden) return null;
  return edit(() => {
    if (hidden) cut.hidden = true;
    else delete cut.hidden;
  });
}

export function showCuts(project: Project, cutIds: readonly string[]): Edit | null {
  const wanted = new Set(cutIds);
  const hidden = project.cuts.filter((c) => wanted.has(c.id) && 'hidden' in c);
  if (hidden.length === 0) return null;
  return edit(() => {
    for (const cut of hidden) delete cut.hidden;
  });
}

export function editField(project: Project, cutId: string, key: CutTextKey, value: string): Edit | null {
  if (!cutTextKeys.includes(key)) return null;
  return setField(findCut(project, cutId), key, value);
}

/** Seconds typed by the user: full-width digits count, anything but digits
 *  and the decimal point is ignored, rounded to one decimal. Undefined when
 *  nothing positive is left. */
export function parseSeconds(text: string): number | undefined {
  const ascii = String(text)
    .replace(/[０-９．]/g, (ch) => String.fromCharCode(ch.charCodeAt(0) - 65248))
    .replace(/[^0-9.]/g, '');
  const match = /^(\d*)(?:\.(\d*))?/.exec(ascii);
  const whole = match?.[1] ?? '';
  const fraction = match?.[2] ?? '';
  if (whole === '' && fraction === '') return undefined;
  // Round on the digits rather than on the binary value, so 1.15 gives 1.2.
  let tenths = Number((whole || '0') + (fraction[0] ?? '0'));
  if ((fraction[1] ?? '0') >= '5') tenths += 1;
  const seconds = tenths / 10;
  return Number.isFinite(seconds) && seconds > 0 ? seconds : undefined;
}

/** Anything that is not a positive number of seconds removes `sec`. */
export function editSec(project: Project, cutId: string, text: string): Edit | null {
  const cut = findCut(project, cutId);
  if (!cut) return null;
  const seconds = parseSeconds(text);
  if (cut.sec === seconds) return null;
  return edit(() => {
    if (seconds === undefined) delete cut.sec;
    else cut.sec = seconds;
  });
}
