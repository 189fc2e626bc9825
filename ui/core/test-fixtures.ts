// The one project builder of the unit tests and the page tests, described
// with domain verbs:
//
//   makeProject().titled('Board').withCuts(5).grouped(2, 5).hidden(3)
//
// Positions are 1-based over all cuts in document order. Ids are predictable:
// films f1, f2 … named "Version A", "Version B" …; cuts c1, c2 … counted over
// the whole document, each its own continuous shot g1, g2 … until grouped;
// days d1 …, blocks b1 …, milestones m1 …. A cut's description names its film
// and its place in it ("f2 cut 1"), so a card on the board says which it is.
//
// `grouped(...positions)` makes the cuts at those positions one continuous
// shot, wherever they stand, as the store's `groupCuts` does: `grouped(2, 5)`
// is two cuts, the second and the fifth (a split group until the first
// commit gathers it); a run of three is `grouped(2, 3, 4)`.
//
// `document()` is the file as a hand-made project.json would hold it (page
// tests serve it as a demo); `build()` is that file normalized, and `store()`
// a store around it.

import { copyJsonLike, normalizeProject, type Project, type RefItem } from './model';
import { ProjectStore } from './store';
import type { RefPageId } from './tables';

type Json = Record<string, unknown>;

/** A 2 × 2 PNG, enough to stand for a frame or a photo. */
export const tinyPng =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFElEQVR4nGP4z8DwHwyBNIQBBQBHVQf5t7N1QwAAAABJRU5ErkJggg==';

const filmName = (position: number) => `Version ${String.fromCharCode(65 + position)}`;

export class ProjectBuilder {
  private meta: Json = { title: 'Fixture project', client: '', version: 1, logo: null };
  private films: { id: string; name: string }[] = [{ id: 'f1', name: filmName(0) }];
  private cuts: Json[] = [];
  private days: Json[] = [];
  private milestones: Json[] = [];
  private refPages: Record<string, RefItem[]> = {};
  private contacts: Json[] = [];
  private extra: Json = {};
  private blockCount = 0;

  titled(title: string): this {
    this.meta.title = title;
    return this;
  }

  /** The project has films f1 … fn ("Version A" …). */
  withFilms(count: number): this {
    for (let i = this.films.length; i < count; i++) this.films.push({ id: `f${i + 1}`, name: filmName(i) });
    return this;
  }

  /** Appends single-shot cuts to a film (the first by default). */
  withCuts(count: number, filmId = 'f1', fields: Json = {}): this {
    for (let i = 0; i < count; i++) {
      const n = this.cuts.length + 1;
      const inFilm = this.cuts.filter((cut) => cut.filmId === filmId).length + 1;
      this.cuts.push({ id: `c${n}`, groupId: `g${n}`, filmId, desc: `${filmId} cut ${inFilm}`, ...fields });
    }
    return this;
  }

  /** The cuts at these positions become one continuous shot. */
  grouped(...positions: number[]): this {
    const groupId = this.cut(positions[0]).groupId;
    for (const p of positions) this.cut(p).groupId = groupId;
    return this;
  }

  hidden(...positions: number[]): this {
    for (const p of positions) this.cut(p).hidden = true;
    return this;
  }

  /** Fields of the cut at a position. */
  cutWith(position: number, fields: Json): this {
    Object.assign(this.cut(position), fields);
    return this;
  }

  /** Seconds of the first cuts, in order; undefined leaves a cut untimed. */
  withSeconds(...seconds: (number | undefined)[]): this {
    seconds.forEach((sec, i) => {
      if (sec !== undefined) this.cut(i + 1).sec = sec;
    });
    return this;
  }

  /** VO of the first cuts, in order. */
  withVo(...vo: string[]): this {
    vo.forEach((text, i) => {
      this.cut(i + 1).vo = text;
    });
    return this;
  }

  /** A scouting photo (and camera data) on the cut at a position. */
  withScout(position: number, meta?: Json): this {
    this.cut(position).scoutRef = tinyPng;
    if (meta) this.cut(position).scoutMeta = meta;
    return this;
  }

  /** Appends a shoot day with the given block lengths in minutes. */
  withDay(options: { date?: string; callTime?: string; blocks?: number[]; callGroups?: number } = {}): this {
    const n = this.days.length + 1;
    this.days.push({
      id: `d${n}`,
      date: options.date ?? '',
      callTime: options.callTime ?? '08:00',
      callGroups: Array.from({ length: options.callGroups ?? 0 }, (_, i) => ({ label: `group ${i + 1}`, time: '07:00', loc: '' })),
      rundown: (options.blocks ?? []).map((durMin) => ({ id: `b${++this.blockCount}`, durMin, type: 'shoot', title: `block ${this.blockCount}` })),
    });
    return this;
  }

  /** Fields of the last day's block at a 1-based position. */
  blockWith(position: number, fields: Json): this {
    const day = this.days[this.days.length - 1];
    Object.assign((day.rundown as Json[])[position - 1], fields);
    return this;
  }

  /** Fields of the last day. */
  dayWith(fields: Json): this {
    Object.assign(this.days[this.days.length - 1], fields);
    return this;
  }

  withMilestone(start: string, end?: string, fields: Json = {}): this {
    const n = this.milestones.length + 1;
    this.milestones.push({ id: `m${n}`, label: `item ${n}`, start, ...(end === undefined ? {} : { end }), ...fields });
    return this;
  }

  withRefItem(pageId: RefPageId, fields: Partial<RefItem> = {}): this {
    const items = (this.refPages[pageId] ??= []);
    items.push({ id: `r${pageId}${items.length + 1}`, imageRef: null, title: '', note: '', ...fields });
    return this;
  }

  withContacts(...names: string[]): this {
    for (const name of names) this.contacts.push({ role: 'role', name, phone: '' });
    return this;
  }

  /** Appends crew members as the file holds them ({ role, name, phone, ig, onCall }). */
  withCrew(...people: Json[]): this {
    for (const person of people) this.contacts.push({ role: '', name: '', phone: '', ...person });
    return this;
  }

  /** Top-level keys as the file holds them (mode, aspect, days, meta …);
   *  they win over what the other verbs built. */
  with(fields: Json): this {
    Object.assign(this.extra, fields);
    return this;
  }

  /** The project file as written by hand, before normalization. */
  document(): Json {
    const { meta, films, cuts, days, milestones, refPages, contacts } = this;
    return copyJsonLike({ meta, contacts, films, cuts, days, milestones, refPages, ...this.extra });
  }

  build(): Project {
    return normalizeProject(this.document());
  }

  store(): ProjectStore {
    return new ProjectStore(this.build());
  }

  private cut(position: number): Json {
    const cut = this.cuts[position - 1];
    if (!cut) throw new Error(`the fixture has no cut at position ${position}`);
    return cut;
  }
}

export function makeProject(): ProjectBuilder {
  return new ProjectBuilder();
}

/** Cut ids in list order. */
export function cutOrder(project: Project): string[] {
  return project.cuts.map((c) => c.id);
}
