// Small projects for tests, described with domain verbs:
//   makeProject().withCuts(5).grouped(2, 5).store()
// Ids are predictable: films f1, f2 ..., cuts c1, c2 ... (each in its own
// group g1, g2 ... until grouped), days d1 ..., blocks b1 ..., milestones m1 ...

import { copyJsonLike, normalizeProject, type Project, type RefItem } from './model';
import { ProjectStore } from './store';
import type { RefPageId } from './tables';

type Doc = {
  films: { id: string; name: string }[];
  cuts: Record<string, unknown>[];
  days: Record<string, unknown>[];
  milestones: Record<string, unknown>[];
  refPages: Record<string, RefItem[]>;
  contacts: Record<string, unknown>[];
  extra: Record<string, unknown>;
};

export class ProjectFixture {
  private doc: Doc = { films: [{ id: 'f1', name: 'A路' }], cuts: [], days: [], milestones: [], refPages: {}, contacts: [], extra: {} };
  private blockCount = 0;

  /** Replaces the film list with films f1 ... fn. */
  withFilms(count: number): this {
    this.doc.films = Array.from({ length: count }, (_, i) => ({ id: `f${i + 1}`, name: `${String.fromCharCode(65 + i)}路` }));
    return this;
  }

  /** Appends single-shot cuts to a film (the first by default). */
  withCuts(count: number, filmId = this.doc.films[0].id, fields: Record<string, unknown> = {}): this {
    for (let i = 0; i < count; i++) {
      const n = this.doc.cuts.length + 1;
      this.doc.cuts.push({ id: `c${n}`, groupId: `g${n}`, filmId, desc: `shot ${n}`, ...fields });
    }
    return this;
  }

  /** Makes cuts at 1-based positions from..to one continuous shot. */
  grouped(from: number, to: number): this {
    const groupId = this.doc.cuts[from - 1].groupId;
    for (let i = from; i <= to; i++) this.doc.cuts[i - 1].groupId = groupId;
    return this;
  }

  /** Puts the cuts at the given 1-based positions into one group, wherever they stand. */
  groupedAt(...positions: number[]): this {
    const groupId = this.doc.cuts[positions[0] - 1].groupId;
    for (const p of positions) this.doc.cuts[p - 1].groupId = groupId;
    return this;
  }

  hidden(...positions: number[]): this {
    for (const p of positions) this.doc.cuts[p - 1].hidden = true;
    return this;
  }

  /** Sets fields of the cut at a 1-based position. */
  cutWith(position: number, fields: Record<string, unknown>): this {
    Object.assign(this.doc.cuts[position - 1], fields);
    return this;
  }

  /** Appends a shoot day with the given block lengths in minutes. */
  withDay(options: { date?: string; callTime?: string; blocks?: number[]; callGroups?: number } = {}): this {
    const n = this.doc.days.length + 1;
    this.doc.days.push({
      id: `d${n}`,
      date: options.date ?? '',
      callTime: options.callTime ?? '08:00',
      callGroups: Array.from({ length: options.callGroups ?? 0 }, (_, i) => ({ label: `group ${i + 1}`, time: '07:00', loc: '' })),
      rundown: (options.blocks ?? []).map((durMin) => ({ id: `b${++this.blockCount}`, durMin, type: 'shoot', title: `block ${this.blockCount}` })),
    });
    return this;
  }

  /** Fields of the last day's block at a 1-based position. */
  blockWith(position: number, fields: Record<string, unknown>): this {
    const day = this.doc.days[this.doc.days.length - 1];
    Object.assign((day.rundown as Record<string, unknown>[])[position - 1], fields);
    return this;
  }

  /** Fields of the last day. */
  dayWith(fields: Record<string, unknown>): this {
    Object.assign(this.doc.days[this.doc.days.length - 1], fields);
    return this;
  }

  withMilestone(start: string, end?: string, fields: Record<string, unknown> = {}): this {
    const n = this.doc.milestones.length + 1;
    this.doc.milestones.push({ id: `m${n}`, label: `item ${n}`, start, ...(end === undefined ? {} : { end }), ...fields });
    return this;
  }

  withRefItem(pageId: RefPageId, fields: Partial<RefItem> = {}): this {
    const items = (this.doc.refPages[pageId] ??= []);
    items.push({ id: `r${pageId}${items.length + 1}`, imageRef: null, title: '', note: '', ...fields });
    return this;
  }

  withContacts(...names: string[]): this {
    for (const name of names) this.doc.contacts.push({ role: 'role', name, phone: '' });
    return this;
  }

  /** Top-level keys such as mode, aspect or staffInDeck. */
  with(fields: Record<string, unknown>): this {
    Object.assign(this.doc.extra, fields);
    return this;
  }

  build(): Project {
    const { extra, ...rest } = this.doc;
    return normalizeProject(copyJsonLike({ ...rest, ...extra }));
  }

  store(): ProjectStore {
    return new ProjectStore(this.build());
  }
}

export function makeProject(): ProjectFixture {
  return new ProjectFixture();
}

/** Cut ids in list order. */
export function cutOrder(project: Project): string[] {
  return project.cuts.map((c) => c.id);
}
