// Shoot days and their rundown. Operations on one day take its id; the store
// passes the current day's.

import { tr } from '../i18n';
import { copyJsonLike, newId, type ImageRef, type Project, type RundownBlock, type ShootDay } from '../model';
import { blockTypes } from '../tables';
import { edit, moveById, sameList, setField, yielding, type Edit } from './edit';

export type BlockTextKey = 'title' | 'loc' | 'mapUrl' | 'park' | 'props' | 'note';
const blockTextKeys: readonly string[] = ['title', 'loc', 'mapUrl', 'park', 'props', 'note'];

export function findDay(project: Project, dayId: string): ShootDay | undefined {
  return project.days.find((d) => d.id === dayId);
}

function findBlock(project: Project, dayId: string, blockId: string): RundownBlock | undefined {
  return findDay(project, dayId)?.rundown.find((b) => b.id === blockId);
}

/** A new day shaped like the first one (call time, call groups, blocks),
 *  without its date, cuts, pictures, vehicles or notes; without any day, a
 *  day with one call block. */
export function addDay(project: Project): Edit<string> {
  const first = project.days[0];
  const id = newId('d');
  const day: ShootDay = first
    ? {
        id,
        date: '',
        callTime: first.callTime,
        callGroups: first.callGroups.map((g) => copyJsonLike(g)),
        rundown: first.rundown.map((b) => ({ ...copyJsonLike(b), id: newId('b'), cutIds: [], parkImage: null })),
      }
    : {
        id,
        date: '',
        callTime: '08:00',
        callGroups: [],
        rundown: [
          {
            id: newId('b'),
            durMin: 30,
            type: 'call',
            title: tr('集合'),
            loc: '',
            mapUrl: '',
            park: '',
            parkImage: null,
            props: '',
            cutIds: [],
            note: '',
          },
        ],
      };
  return yielding(id, (p) => {
    p.days.push(day);
  });
}

/** Never the last day. */
export function deleteDay(project: Project, dayId: string): Edit | null {
  if (project.days.length <= 1 || !findDay(project, dayId)) return null;
  return edit((p) => {
    p.days = p.days.filter((d) => d.id !== dayId);
  });
}

/** Null as well for an unchanged date: the caller shows the old one again. */
export function setDayDate(project: Project, dayId: string, date: string): Edit | null {
  return setField(findDay(project, dayId), 'date', date);
}

/** H:MM or HH:MM up to 23:59, stored as HH:MM; anything else is refused. */
export function parseCallTime(text: string): string | undefined {
  const match = /^(\d{1,2}):(\d{2})$/.exec(String(text).trim());
  return match && Number(match[1]) <= 23 && Number(match[2]) <= 59 ? `${match[1].padStart(2, '0')}:${match[2]}` : undefined;
}

/** Null for a refused or unchanged time: the caller shows the old one again. */
export function setDayCallTime(project: Project, dayId: string, text: string): Edit | null {
  const time = parseCallTime(text);
  if (time === undefined) return null;
  return setField(findDay(project, dayId), 'callTime', time);
}

/** A new shooting block after the given one, at the end without one, first
 *  when the given one is no longer there. */
export function addBlockAfter(project: Project, dayId: string, blockId: string | null): Edit<string> | null {
  const day = findDay(project, dayId);
  if (!day) return null;
  const block: RundownBlock = {
    id: newId('b'),
    durMin: 30,
    type: 'shoot',
    title: tr('新時段'),
    loc: '',
    mapUrl: '',
    park: '',
    props: '',
    cutIds: [],
    note: '',
  };
  return yielding(block.id, () => {
    const at = blockId === null ? day.rundown.length : day.rundown.findIndex((b) => b.id === blockId) + 1;
    day.rundown.splice(at, 0, block);
  });
}

export function deleteBlock(project: Project, dayId: string, blockId: string): Edit | null {
  const day = findDay(project, dayId);
  const block = findBlock(project, dayId, blockId);
  if (!day || !block) return null;
  return edit(() => {
    day.rundown = day.rundown.filter((b) => b !== block);
  });
}

export function moveBlock(project: Project, dayId: string, fromId: string, toId: string): Edit | null {
  const day = findDay(project, dayId);
  return day ? moveById(day.rundown, fromId, toId) : null;
}

/** Never shorter than 5 minutes. */
export function adjustBlockDuration(project: Project, dayId: string, blockId: string, deltaMinutes: number): Edit | null {
  const block = findBlock(project, dayId, blockId);
  if (!block) return null;
  const durMin = Math.max(5, block.durMin + deltaMinutes);
  if (!Number.isFinite(durMin)) return null;
  return setField(block, 'durMin', durMin);
}

/** The next type in table order; a type outside the table starts at call. */
export function cycleBlockType(project: Project, dayId: string, blockId: string): Edit | null {
  const block = findBlock(project, dayId, blockId);
  if (!block) return null;
  const at = blockTypes.findIndex((row) => row.type === block.type);
  const next = blockTypes[(at + 1) % blockTypes.length].type;
  return edit(() => {
    block.type = next;
  });
}

export function editBlockField(project: Project, dayId: string, blockId: string, key: BlockTextKey, value: string): Edit | null {
  if (!blockTextKeys.includes(key)) return null;
  return setField(findBlock(project, dayId, blockId), key, value);
}

export function setBlockCuts(project: Project, dayId: string, blockId: string, cutIds: readonly string[]): Edit | null {
  const block = findBlock(project, dayId, blockId);
  if (!block || (Array.isArray(block.cutIds) && sameList(block.cutIds, cutIds))) return null;
  return edit(() => {
    block.cutIds = cutIds.slice();
  });
}

export function setBlockParkImage(project: Project, dayId: string, blockId: string, image: ImageRef | null): Edit | null {
  const block = findBlock(project, dayId, blockId);
  if (!block || (block.parkImage ?? null) === image) return null;
  return edit(() => {
    block.parkImage = image;
  });
}

/** Adds cuts to a block of any day, in storyboard order, dropping ids of
 *  cuts that no longer exist. */
export function assignCutsToBlock(project: Project, blockId: string, cutIds: readonly string[]): Edit | null {
  let block: RundownBlock | undefined;
  for (const day of project.days) {
    block = day.rundown.find((b) => b.id === blockId);
    if (block) break;
  }
  if (!block) return null;
  const old = Array.isArray(block.cutIds) ? block.cutIds : [];
  const wanted = new Set([...old, ...cutIds]);
  const seen = new Set<string>();
  const next: string[] = [];
  for (const cut of project.cuts) {
    if (wanted.has(cut.id) && !seen.has(cut.id)) {
      seen.add(cut.id);
      next.push(cut.id);
    }
  }
  if (sameList(next, old)) return null;
  const target = block;
  return edit(() => {
    target.cutIds = next;
  });
}
