// The project document: its records, the one function every incoming document
// passes through, ids, and which chapters have something to show.

import { blockTypeOf, chapterTable, isAspectKey, type AspectKey, type BlockType, type ChapterRow } from './tables';

/** A `data:` URL holding a base64 image. */
export type ImageRef = string;

/** A hand-drawn frame. Its layers belong to the sketch editor; the core only
 *  carries the record and never changes it in place. */
export type SketchRecord = { readonly [key: string]: unknown };

/** Camera data of a scouting photo, as the companion app wrote it. */
export interface ScoutMeta {
  /** Lens focal length in millimetres. */
  focal?: number;
  /** "s35" for Super 35, anything else for full frame. */
  system?: string;
  [key: string]: unknown;
}

export type ProjectMode = 'ppm' | 'schedule';

export interface Meta {
  title: string;
  client: string;
  taxId?: string;
  version: number;
  logo: ImageRef | null;
}

export interface Contact {
  role: string;
  name: string;
  phone: string;
  ig?: string;
  onCall?: false;
}

export interface Film {
  id: string;
  name: string;
}

export interface Cut {
  id: string;
  groupId: string;
  filmId: string;
  shot: string;
  desc: string;
  vo: string;
  sup: string;
  imageRef: ImageRef | null;
  /** Absent on cuts added blank in this session; null after a load. */
  sketch?: SketchRecord | null;
  prompt: string;
  props: string;
  note: string;
  sec?: number;
  scoutRef?: ImageRef | null;
  scoutMeta?: ScoutMeta;
  hidden?: true;
}

export interface CallGroup {
  label: string;
  time: string;
  loc: string;
}

export interface RundownBlock {
  id: string;
  durMin: number;
  type: BlockType;
  title: string;
  loc: string;
  mapUrl: string;
  park: string;
  /** Absent on blocks added in this session until a picture is set. */
  parkImage?: ImageRef | null;
  props: string;
  cutIds: string[];
  note: string;
}

export interface Vehicle {
  id: string;
  label: string;
  plate: string;
  driver: string;
  driverPhone: string;
  passengers: string[];
}

export interface ShootDay {
  id: string;
  date: string;
  callTime: string;
  callGroups: CallGroup[];
  rundown: RundownBlock[];
  vehicles?: Vehicle[];
  notes?: string[];
}

export interface Milestone {
  id: string;
  label: string;
  start: string;
  end: string;
  color?: string;
}

export interface RefItem {
  id: string;
  imageRef: ImageRef | null;
  title: string;
  note: string;
  portrait?: boolean;
  cutRefs?: string[];
  videoFile?: string;
  videoUrl?: string;
  trimStart?: number;
  trimEnd?: number;
  [key: string]: unknown;
}

export type RefPages = { [pageId: string]: RefItem[] };

export interface Project {
  meta: Meta;
  contacts: Contact[];
  films: Film[];
  cuts: Cut[];
  days: ShootDay[];
  milestones: Milestone[];
  refPages: RefPages;
  hiddenChapters: string[];
  mode: ProjectMode;
  aspect?: Exclude<AspectKey, '16:9'>;
  staffInDeck?: true;
}

export type IdPrefix = 'c' | 'g' | 'f' | 'd' | 'b' | 'v' | 'm' | 'r';

let idCounter = 0;

/** Prefix, milliseconds since 1970 in base 36, then a page-wide counter, so
 *  two ids made within one millisecond still differ. */
export function newId(prefix: IdPrefix | string = 'c'): string {
  idCounter += 1;
  return prefix + Date.now().toString(36) + idCounter;
}

/** Film letters A to Z, then AA, AB ... like spreadsheet columns. */
export function filmLetter(position: number): string {
  let n = Math.max(0, Math.floor(position));
  let letters = '';
  do {
    letters = String.fromCharCode(65 + (n % 26)) + letters;
    n = Math.floor(n / 26) - 1;
  } while (n >= 0);
  return letters;
}

type Loose = { readonly [key: string]: unknown };

const noKeys: Loose = Object.freeze({});

/** Reads a JSON value as a record; anything else reads as having no keys. */
function record(value: unknown): Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Loose) : noKeys;
}

function list(value: unknown): readonly unknown[] {
  return Array.isArray(value) ? value : [];
}

/** Missing (null or undefined) takes the default; anything else passes. */
function or<T>(value: unknown, fallback: T): T {
  return (value ?? fallback) as T;
}

/** A fresh copy of a JSON-like value: objects and arrays are copied, strings
 *  and other leaves are shared. A "__proto__" key stays an ordinary key. */
export function copyJsonLike<T>(value: T): T {
  return copyNested(value, 0);
}

/** Nesting that plain recursion copies; anything deeper continues with its
 *  own stack, since free-form values from a hand-made or hostile document may
 *  be nested far deeper than the call stack allows. */
const recursionDepth = 256;

function copyNested<T>(value: T, depth: number): T {
  if (typeof value !== 'object' || value === null) return value;
  if (depth >= recursionDepth) return copyWithOwnStack(value);
  if (Array.isArray(value)) {
    const out = new Array(value.length);
    for (let i = 0; i < value.length; i++) out[i] = copyNested(value[i], depth + 1);
    return out as T;
  }
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value)) setCopied(out, key, copyNested((value as Record<string, unknown>)[key], depth + 1));
  return out as T;
}

function setCopied(out: Record<string, unknown>, key: string, item: unknown): void {
  if (key === '__proto__') Object.defineProperty(out, key, { value: item, enumerable: true, writable: true, configurable: true });
  else out[key] = item;
}

function copyWithOwnStack<T extends object>(value: T): T {
  const root = emptyLike(value);
  const pending: [object, Record<string, unknown> | unknown[]][] = [[value, root]];
  for (let next = pending.pop(); next; next = pending.pop()) {
    const [source, target] = next;
    if (Array.isArray(source)) {
      const out = target as unknown[];
      for (let i = 0; i < source.length; i++) out[i] = copyStep(source[i], pending);
      continue;
    }
    const out = target as Record<string, unknown>;
    for (const key of Object.keys(source)) setCopied(out, key, copyStep((source as Record<string, unknown>)[key], pending));
  }
  return root as T;
}

function emptyLike(value: object): Record<string, unknown> | unknown[] {
  return Array.isArray(value) ? new Array(value.length) : {};
}

/** A leaf as it is; an object or array as an empty copy queued for filling. */
function copyStep(value: unknown, pending: [object, Record<string, unknown> | unknown[]][]): unknown {
  if (typeof value !== 'object' || value === null) return value;
  const copy = emptyLike(value);
  pending.push([value, copy]);
  return copy;
}

function normalizeFilms(input: unknown): Film[] {
  const films = list(input);
  if (films.length === 0) return [{ id: newId('f'), name: 'A路' }];
  return films.map((element, position) => {
    const film = record(element);
    return { id: (film.id ?? newId('f')) as string, name: or(film.name, filmLetter(position) + '路') };
  });
}

function normalizeMeta(input: unknown): Meta {
  const meta = record(input);
  const out: Meta = { title: or(meta.title, '未命名案子'), client: or(meta.client, '') } as Meta;
  if (meta.taxId) out.taxId = meta.taxId as string;
  out.version = or(meta.version, 1);
  out.logo = or(meta.logo, null);
  return out;
}

/** Stored in Chinese whatever the interface language: they stand in for a
 *  crew list that older documents never had. */
function placeholderContacts(): Contact[] {
  return [
    { role: '製片', name: '示意製片', phone: '0900-000-000' },
    { role: '監製', name: '示意監製', phone: '0900-000-000' },
    { role: '導演', name: '示意導演', phone: '0900-000-000' },
  ];
}

function normalizeContact(element: unknown): Contact {
  const contact = record(element);
  const out: Contact = { role: or(contact.role, ''), name: or(contact.name, ''), phone: or(contact.phone, '') };
  if (contact.ig) out.ig = contact.ig as string;
  if (contact.onCall === false) out.onCall = false;
  return out;
}

function normalizeCut(element: unknown, filmIds: ReadonlySet<unknown>, firstFilmId: string): Cut {
  const cut = record(element);
  const out: Cut = {
    id: (cut.id ?? newId('c')) as string,
    groupId: (cut.groupId ?? newId('g')) as string,
    filmId: cut.filmId && filmIds.has(cut.filmId) ? (cut.filmId as string) : firstFilmId,
    shot: or(cut.shot, ''),
    desc: or(cut.desc, ''),
    vo: or(cut.vo, ''),
    sup: or(cut.sup, ''),
    imageRef: or(cut.imageRef, null),
    // Sketch records are never changed in place, so the loaded one is kept as is.
    sketch: or(cut.sketch, null),
    prompt: or(cut.prompt, ''),
    props: or(cut.props, ''),
    note: or(cut.note, ''),
  };
  if (typeof cut.sec === 'number' && cut.sec > 0) out.sec = cut.sec;
  if (cut.scoutRef) out.scoutRef = cut.scoutRef as ImageRef;
  if (cut.scoutMeta) out.scoutMeta = copyJsonLike(cut.scoutMeta) as ScoutMeta;
  if (cut.hidden) out.hidden = true;
  return out;
}

function normalizeBlock(element: unknown): RundownBlock {
  const block = record(element);
  return {
    id: (block.id ?? newId('b')) as string,
    durMin: typeof block.durMin === 'number' && block.durMin >= 5 ? block.durMin : 30,
    type: blockTypeOf(block.type),
    title: or(block.title, ''),
    loc: or(block.loc, ''),
    mapUrl: or(block.mapUrl, ''),
    park: or(block.park, ''),
    parkImage: or(block.parkImage, null),
    props: or(block.props, ''),
    cutIds: Array.isArray(block.cutIds) ? block.cutIds.slice() : [],
    note: or(block.note, ''),
  };
}

function normalizeVehicle(element: unknown): Vehicle {
  const vehicle = record(element);
  return {
    id: (vehicle.id ?? newId('v')) as string,
    label: or(vehicle.label, ''),
    plate: or(vehicle.plate, ''),
    driver: or(vehicle.driver, ''),
    driverPhone: or(vehicle.driverPhone, ''),
    passengers: list(vehicle.passengers).filter((p): p is string => typeof p === 'string'),
  };
}

function normalizeDay(element: unknown): ShootDay {
  const day = record(element);
  const out: ShootDay = {
    id: (day.id ?? newId('d')) as string,
    date: or(day.date, ''),
    callTime: or(day.callTime, '08:00'),
    callGroups: list(day.callGroups).map((g) => {
      const group = record(g);
      return { label: or(group.label, ''), time: or(group.time, ''), loc: or(group.loc, '') };
    }),
    rundown: list(day.rundown).map(normalizeBlock),
  };
  if (Array.isArray(day.vehicles) && day.vehicles.length > 0) out.vehicles = day.vehicles.map(normalizeVehicle);
  // An empty notes list is the default and is left out, so that a document
  // reads back the same after it is saved and opened again.
  const notes = list(day.notes).filter((n): n is string => typeof n === 'string');
  if (notes.length > 0) out.notes = notes;
  return out;
}

function normalizeMilestone(element: unknown): Milestone {
  const milestone = record(element);
  const start = or<string>(milestone.start, '');
  const out: Milestone = {
    id: (milestone.id ?? newId('m')) as string,
    label: or(milestone.label, ''),
    start,
    end: or(milestone.end, start),
  };
  if (milestone.color != null) out.color = milestone.color as string;
  return out;
}

function normalizeRefPages(input: unknown): RefPages {
  // Reference items are the reference pages' own business and are carried
  // unchanged, but copied: the store edits these lists in place.
  return typeof input === 'object' && input !== null && !Array.isArray(input) ? (copyJsonLike(input) as RefPages) : {};
}

/** Turns any parsed JSON value into a complete, well-formed project. Never
 *  throws on parsed JSON and never modifies its argument. */
export function normalizeProject(input: unknown): Project {
  const source = record(input);
  const films = normalizeFilms(source.films);
  const filmIds = new Set<unknown>(films.map((f) => f.id));
  const firstFilmId = films[0].id;

  const project: Project = {
    meta: normalizeMeta(source.meta),
    contacts: Array.isArray(source.contacts) ? source.contacts.map(normalizeContact) : placeholderContacts(),
    films,
    cuts: list(source.cuts).map((cut) => normalizeCut(cut, filmIds, firstFilmId)),
    days: list(source.days).map(normalizeDay),
    milestones: list(source.milestones).map(normalizeMilestone),
    refPages: normalizeRefPages(source.refPages),
    hiddenChapters: list(source.hiddenChapters).filter((id): id is string => typeof id === 'string'),
    mode: source.mode === 'schedule' ? 'schedule' : 'ppm',
  };
  if (isAspectKey(source.aspect) && source.aspect !== '16:9') project.aspect = source.aspect;
  if (source.staffInDeck === true) project.staffInDeck = true;
  return project;
}

function hasText(value: unknown): boolean {
  return typeof value === 'string' && value.trim() !== '';
}

/** Whether a reference item shows anything: a picture, words, a video or cuts. */
export function refItemHasContent(item: RefItem | null | undefined): boolean {
  if (!item) return false;
  return (
    Boolean(item.imageRef) ||
    hasText(item.title) ||
    hasText(item.note) ||
    Boolean(item.videoFile) ||
    Boolean(item.videoUrl) ||
    (Array.isArray(item.cutRefs) && item.cutRefs.length > 0)
  );
}

function chapterHasContent(project: Project, row: ChapterRow): boolean {
  switch (row.kind) {
    case 'storyboard':
      return project.cuts.length > 0;
    case 'schedule':
      return project.milestones.length > 0 || project.days.length > 0;
    case 'staff':
      return project.staffInDeck === true && project.contacts.some((c) => hasText(c.name));
    case 'refpage': {
      const items = Object.hasOwn(project.refPages, row.id) ? project.refPages[row.id] : undefined;
      return Array.isArray(items) && items.some(refItemHasContent);
    }
    case 'agenda':
      return false;
  }
}

/** The chapters that go into preview, print and export, in chapter order. */
export function deckChapters(project: Project, includeHidden = false): ChapterRow[] {
  return chapterTable.filter(
    (row) =>
      row.kind !== 'agenda' &&
      (includeHidden || !project.hiddenChapters.includes(row.id)) &&
      chapterHasContent(project, row),
  );
}

