// The one document store of the page. Every change to the open project is a
// named operation here; each records an undo step and tells the views (render
// listeners) and the autosave (change listeners). View state that is not part
// of the document (current film, day, chapter, selection, display switches)
// lives here too and is never saved.

import { addDaysToDate } from './clock';
import { environment } from './env';
import { currentLang, tr, trFormat } from './i18n';
import {
  copyJsonLike,
  filmLetter,
  newId,
  type CallGroup,
  type Contact,
  type Cut,
  type Film,
  type ImageRef,
  type Milestone,
  type Project,
  type ProjectMode,
  type RefItem,
  type RundownBlock,
  type ScoutMeta,
  type ShootDay,
  type SketchRecord,
  type Vehicle,
} from './model';
import { regroupCuts } from './numbering';
import { blockTypes, isRefPageId } from './tables';

export type Listener = () => void;

/** A mutator returns false when it found nothing to change; no step is kept. */
export type Mutator = (project: Project) => void | boolean;

/** Steps back that undo keeps. */
export const undoLimit = 50;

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

export interface ImportedFilms {
  films: number;
  cuts: number;
  /** Id of the first new film, or empty. */
  firstFid: string;
}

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

export type CutTextKey = 'shot' | 'desc' | 'vo' | 'sup';
export type MetaTextKey = 'title' | 'client' | 'taxId';
export type BlockTextKey = 'title' | 'loc' | 'mapUrl' | 'park' | 'props' | 'note';
export type CallGroupKey = keyof CallGroup;
export type VehicleKey = 'label' | 'plate' | 'driver' | 'driverPhone' | 'passengers';
export type ContactKey = 'role' | 'name' | 'phone' | 'ig';
export type RefTextKey = 'title' | 'note' | 'videoUrl';
export type MilestoneDateKey = 'start' | 'end';
export type ShiftMode = 'move' | 'end' | 'start';

const cutTextKeys: readonly string[] = ['shot', 'desc', 'vo', 'sup'];
const metaTextKeys: readonly string[] = ['title', 'client', 'taxId'];
const blockTextKeys: readonly string[] = ['title', 'loc', 'mapUrl', 'park', 'props', 'note'];
const callGroupKeys: readonly string[] = ['label', 'time', 'loc'];
const vehicleTextKeys: readonly string[] = ['label', 'plate', 'driver', 'driverPhone'];
const contactTextKeys: readonly string[] = ['role', 'name', 'phone'];
const refTextKeys: readonly string[] = ['title', 'note', 'videoUrl'];

/** A stored on/off setting: "1" is on, any other stored text is off. */
export function readFlag(key: string, fallback: boolean): boolean {
  let stored: string | null;
  try {
    stored = environment().storage.getItem(key);
  } catch {
    // Storage the web view refuses to open must not stop the page from starting.
    return fallback;
  }
  return stored === null ? fallback : stored === '1';
}

function writeFlag(key: string, on: boolean): void {
  try {
    environment().storage.setItem(key, on ? '1' : '0');
  } catch {
    // The switch still holds for this session; only remembering it failed.
  }
}

/** Calls every listener in order even when one throws, then rethrows the first failure. */
function callEach(listeners: readonly Listener[]): void {
  let failure: { error: unknown } | undefined;
  for (let i = 0, n = listeners.length; i < n; i++) {
    try {
      listeners[i]();
    } catch (error) {
      failure ??= { error };
    }
  }
  if (failure) throw failure.error;
}

function setOwn(target: Record<string, unknown>, key: string, value: unknown): void {
  if (key === '__proto__') Object.defineProperty(target, key, { value, enumerable: true, writable: true, configurable: true });
  else target[key] = value;
}

/** Copy of a cut for the history: its sketch record is shared (sketches are
 *  never changed in place) and strings are shared as all strings are. */
function cloneCut(cut: Cut): Cut {
  const out = { ...cut } as Record<string, unknown>;
  // Only scout data is nested (and odd values an old document carried in).
  // Assigning to a key the spread already created never reaches a setter.
  for (const key in out) {
    const value = out[key];
    if (key !== 'sketch' && typeof value === 'object' && value !== null) out[key] = copyJsonLike(value);
  }
  return out as unknown as Cut;
}

function sameList(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function imageOf(value: unknown): ImageRef | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

function givenId(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** Takes the item with fromId out and puts it after toId when it was above
 *  it, before toId when it was below. Returns false when either is missing. */
function moveById<T extends { id: string }>(items: T[], fromId: string, toId: string): boolean {
  const from = items.findIndex((item) => item.id === fromId);
  const to = items.findIndex((item) => item.id === toId);
  if (from < 0 || to < 0 || from === to) return false;
  const [moved] = items.splice(from, 1);
  const target = items.findIndex((item) => item.id === toId);
  items.splice(from < to ? target + 1 : target, 0, moved);
  return true;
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

/** Passenger names typed as one text: split at commas (ASCII or full-width),
 *  ideographic commas and white space. */
export function splitPassengers(text: string): string[] {
  return String(text)
    .split(/[,，、\s]+/)
    .map((name) => name.trim())
    .filter((name) => name !== '');
}

function blankCut(filmId: string, groupId: string): Cut {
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

export class ProjectStore {
  project: Project;
  undoStack: Project[] = [];
  redoStack: Project[] = [];
  listeners: Listener[] = [];
  mutateListeners: Listener[] = [];
  selectedId: string | null = null;
  selectedIds: string[] = [];
  touchSelect = false;
  currentDayId: string;
  currentChapter: string = 'storyboard';
  portraitDense = true;
  scoutMode = false;
  showShot: boolean;
  showSec: boolean;
  showVoScript: boolean;
  currentFilmId: string;

  constructor(project: Project) {
    this.project = project;
    this.currentDayId = project.days[0]?.id ?? '';
    this.currentFilmId = project.films[0]?.id ?? '';
    const japanese = currentLang() === 'ja';
    this.showShot = readFlag('nuvShowShot', japanese);
    this.showSec = readFlag('nuvShowSec', japanese);
    this.showVoScript = readFlag('nuvShowVo', false);
  }

  // ---- core ----------------------------------------------------------------

  get(): Project {
    return this.project;
  }

  subscribe(listener: Listener): void {
    this.listeners.push(listener);
  }

  onMutate(listener: Listener): void {
    this.mutateListeners.push(listener);
  }

  emit(): void {
    callEach(this.listeners);
  }

  touched(): void {
    callEach(this.mutateListeners);
  }

  /** Deep copy in which every cut's sketch record is shared with the source. */
  clone(project: Project): Project {
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(project)) {
      const value = (project as unknown as Record<string, unknown>)[key];
      setOwn(out, key, key === 'cuts' && Array.isArray(value) ? value.map(cloneCut) : copyJsonLike(value));
    }
    return out as unknown as Project;
  }

  snapshot(): void {
    this.pushUndo(this.clone(this.project));
  }

  private pushUndo(snapshot: Project): void {
    this.undoStack.push(snapshot);
    if (this.undoStack.length > undoLimit) this.undoStack.shift();
    this.redoStack = [];
  }

  /** Renders, and lets the autosave know even when a render listener fails,
   *  so that a broken view never costs the user an edit. */
  private emitAndTouch(): void {
    try {
      this.emit();
    } finally {
      this.touched();
    }
  }

  private change(kind: 'commit' | 'direct' | 'text', mutator: Mutator): boolean {
    const before = this.clone(this.project);
    let outcome: void | boolean;
    try {
      outcome = mutator(this.project);
    } catch (error) {
      // A change that fails halfway must not leave half an edit behind.
      this.project = before;
      throw error;
    }
    if (outcome === false) return false;
    this.pushUndo(before);
    if (kind === 'commit') this.project.cuts = regroupCuts(this.project.cuts);
    if (kind === 'text') this.touched();
    else this.emitAndTouch();
    return true;
  }

  /** Undo step, change, regroup continuous shots, render, autosave. Returns
   *  whether a step was recorded (a mutator returning false records none). */
  commit(mutator: Mutator): boolean {
    return this.change('commit', mutator);
  }

  private direct(mutator: Mutator): boolean {
    return this.change('direct', mutator);
  }

  /** An in-place text edit: no re-render, which would disturb typing. */
  private text(target: object | undefined, key: string, value: unknown): void {
    if (!target) return;
    const record = target as Record<string, unknown>;
    if (record[key] === value) return;
    this.change('text', () => {
      record[key] = value;
    });
  }

  canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  canRedo(): boolean {
    return this.redoStack.length > 0;
  }

  undo(): void {
    const previous = this.undoStack.pop();
    if (!previous) return;
    this.redoStack.push(this.clone(this.project));
    this.restore(previous);
  }

  redo(): void {
    const next = this.redoStack.pop();
    if (!next) return;
    // No cap here: only new steps grow the history.
    this.undoStack.push(this.clone(this.project));
    this.restore(next);
  }

  private restore(project: Project): void {
    this.project = project;
    this.selectedId = null;
    this.selectedIds = [];
    this.emitAndTouch();
  }

  /** Installs a loaded project: fresh history, first day and film. Loading is
   *  not an edit, so the autosave is not told. */
  replaceProject(project: Project): void {
    this.project = project;
    this.undoStack = [];
    this.redoStack = [];
    this.selectedId = null;
    this.selectedIds = [];
    this.currentDayId = project.days[0]?.id ?? '';
    this.currentFilmId = project.films[0]?.id ?? '';
    if (project.mode === 'schedule') this.currentChapter = 'schedule';
    this.emit();
  }

  // ---- lookups ---------------------------------------------------------------

  private cut(cutId: string): Cut | undefined {
    return this.project.cuts.find((c) => c.id === cutId);
  }

  private block(blockId: string): RundownBlock | undefined {
    return this.currentDay()?.rundown.find((b) => b.id === blockId);
  }

  private refList(pageId: string): RefItem[] | undefined {
    if (!isRefPageId(pageId)) return undefined;
    const items = Object.hasOwn(this.project.refPages, pageId) ? this.project.refPages[pageId] : undefined;
    return Array.isArray(items) ? items : undefined;
  }

  private refItem(pageId: string, itemId: string): RefItem | undefined {
    return this.refList(pageId)?.find((item) => item?.id === itemId);
  }

  private milestone(id: string): Milestone | undefined {
    return this.project.milestones.find((m) => m.id === id);
  }

  private clearSelection(): void {
    this.selectedId = null;
    this.selectedIds = [];
  }

  private selectOnly(cutId: string): void {
    this.selectedId = cutId;
    this.selectedIds = [cutId];
  }

  // ---- project and meta ------------------------------------------------------

  setMode(mode: ProjectMode): void {
    if ((this.project.mode ?? 'ppm') === mode) return;
    this.direct((p) => {
      p.mode = mode;
      if (mode === 'schedule') this.currentChapter = 'schedule';
    });
  }

  editMeta(key: MetaTextKey, value: string): void {
    if (!metaTextKeys.includes(key) || this.project.meta[key] === value) return;
    this.direct((p) => {
      p.meta[key] = value;
    });
  }

  setLogo(image: ImageRef | null): void {
    if (this.project.meta.logo === image) return;
    this.direct((p) => {
      p.meta.logo = image;
    });
  }

  toggleChapterHidden(chapterId: string): void {
    this.direct((p) => {
      const at = p.hiddenChapters.indexOf(chapterId);
      if (at >= 0) p.hiddenChapters.splice(at, 1);
      else p.hiddenChapters.push(chapterId);
    });
  }

  // ---- films -----------------------------------------------------------------

  currentFilm(): Film {
    const films = this.project.films;
    return films.find((f) => f.id === this.currentFilmId) ?? films[0];
  }

  setFilm(filmId: string): void {
    if (this.currentFilmId === filmId) return;
    this.currentFilmId = filmId;
    this.clearSelection();
    this.touchSelect = false;
    this.emit();
  }

  addFilm(): string {
    const id = newId('f');
    this.commit((p) => {
      p.films.push({ id, name: trFormat('{x}路', { x: filmLetter(p.films.length) }) });
      this.currentFilmId = id;
      // The selection belongs to the film that was showing.
      this.clearSelection();
      this.touchSelect = false;
    });
    return id;
  }

  renameFilm(filmId: string, name: string): void {
    const film = this.project.films.find((f) => f.id === filmId);
    const trimmed = String(name).trim();
    if (!film || trimmed === '' || trimmed === film.name) {
      // Puts the old name back into the tab the user typed in.
      this.emit();
      return;
    }
    this.commit(() => {
      film.name = trimmed;
    });
  }

  deleteFilm(filmId: string): void {
    const films = this.project.films;
    if (films.length <= 1 || !films.some((f) => f.id === filmId)) return;
    this.commit((p) => {
      const gone = new Set(p.cuts.filter((c) => c.filmId === filmId).map((c) => c.id));
      p.films = p.films.filter((f) => f.id !== filmId);
      p.cuts = p.cuts.filter((c) => !gone.has(c.id));
      if (gone.size > 0) {
        for (const day of p.days) for (const block of day.rundown) {
          if (Array.isArray(block.cutIds) && block.cutIds.some((id) => gone.has(id))) {
            block.cutIds = block.cutIds.filter((id) => !gone.has(id));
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
      }
      if (this.currentFilmId === filmId) this.currentFilmId = p.films[0].id;
      this.clearSelection();
    });
  }

  /** Chooses the project id and group of an incoming package cut: its own id
   *  unless the project already uses it, and its own group unless that group
   *  already exists here, in which case one fresh group replaces it. */
  private idsForIncoming(
    pkg: PackageCut,
    usedIds: Set<string>,
    existingGroups: ReadonlySet<string>,
    groupReplacements: Map<string, string>,
  ): { id: string; groupId: string } {
    const pkgId = givenId(pkg.id);
    const id = pkgId !== undefined && !usedIds.has(pkgId) ? pkgId : newId('c');
    usedIds.add(id);
    let groupId = givenId(pkg.groupId) ?? id;
    if (existingGroups.has(groupId)) {
      let replacement = groupReplacements.get(groupId);
      if (!replacement) {
        replacement = newId('g');
        groupReplacements.set(groupId, replacement);
      }
      groupId = replacement;
    }
    return { id, groupId };
  }

  /** Adds the cuts of a companion-app package as new films, one per package film. */
  importAsNewFilm(packageFilms: readonly PackageFilm[], packageCuts: readonly PackageCut[]): ImportedFilms {
    const buckets = new Map<string, PackageCut[]>();
    for (const pkg of packageCuts) {
      if (!pkg || typeof pkg !== 'object') continue;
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

    const result: ImportedFilms = { films: 0, cuts: 0, firstFid: '' };
    if (ordered.length === 0) return result;

    this.commit((p) => {
      const usedIds = new Set(p.cuts.map((c) => c.id));
      const existingGroups = new Set(p.cuts.map((c) => c.groupId));
      const groupReplacements = new Map<string, string>();
      for (const bucket of ordered) {
        const filmId = newId('f');
        p.films.push({ id: filmId, name: trFormat('{x}路', { x: filmLetter(Math.min(p.films.length, 25)) }) });
        if (!result.firstFid) result.firstFid = filmId;
        result.films += 1;
        for (const pkg of bucket) {
          const { id, groupId } = this.idsForIncoming(pkg, usedIds, existingGroups, groupReplacements);
          const imageRef = imageOf(pkg.imageRef);
          const scoutRef = imageOf(pkg.scoutRef);
          const cut: Cut = {
            id,
            groupId,
            filmId,
            shot: textOf(pkg.shot),
            desc: textOf(pkg.desc),
            vo: textOf(pkg.vo),
            sup: textOf(pkg.sup),
            imageRef: imageRef ?? scoutRef,
            sketch: null,
            prompt: '',
            props: '',
            note: textOf(pkg.note),
          };
          if (imageRef && scoutRef) cut.scoutRef = scoutRef;
          if (pkg.scoutMeta && typeof pkg.scoutMeta === 'object') cut.scoutMeta = copyJsonLike(pkg.scoutMeta);
          p.cuts.push(cut);
          result.cuts += 1;
        }
      }
    });
    if (result.firstFid) this.setFilm(result.firstFid);
    return result;
  }

  // ---- cuts ------------------------------------------------------------------

  /** A blank cut after the given one (or at the end of its film); selected. */
  addCutAfter(cutId: string | null): string {
    const after = cutId === null ? undefined : this.cut(cutId);
    const filmId = after?.filmId ?? this.currentFilm()?.id ?? this.project.films[0]?.id ?? '';
    const fresh = blankCut(filmId, newId('g'));
    this.commit((p) => {
      let at: number;
      if (after) at = p.cuts.indexOf(after) + 1;
      else {
        let last = -1;
        p.cuts.forEach((c, i) => {
          if (c.filmId === filmId) last = i;
        });
        at = last >= 0 ? last + 1 : p.cuts.length;
      }
      p.cuts.splice(at, 0, fresh);
      this.selectOnly(fresh.id);
    });
    return fresh.id;
  }

  duplicateCut(cutId: string): string | undefined {
    const source = this.cut(cutId);
    if (!source) return undefined;
    // The sketch record is shared on purpose: it is never changed in place.
    const copy: Cut = { ...source, id: newId('c'), groupId: newId('g') };
    this.commit((p) => {
      p.cuts.splice(p.cuts.indexOf(source) + 1, 0, copy);
      this.selectOnly(copy.id);
    });
    return copy.id;
  }

  deleteCut(cutId: string): void {
    if (this.project.cuts.length <= 1 || !this.cut(cutId)) return;
    this.commit((p) => {
      p.cuts = p.cuts.filter((c) => c.id !== cutId);
      this.clearSelection();
    });
  }

  deleteCuts(cutIds: readonly string[]): void {
    const gone = new Set(cutIds);
    const remaining = this.project.cuts.filter((c) => !gone.has(c.id));
    if (remaining.length === this.project.cuts.length || remaining.length === 0) return;
    this.commit((p) => {
      p.cuts = remaining;
      this.clearSelection();
    });
  }

  /** A further shot of the cut's continuous shot, after its last member. */
  addSubShot(cutId: string): string | undefined {
    const source = this.cut(cutId);
    if (!source) return undefined;
    const fresh = blankCut(source.filmId, source.groupId);
    this.commit((p) => {
      let last = -1;
      p.cuts.forEach((c, i) => {
        if (c.groupId === source.groupId) last = i;
      });
      p.cuts.splice(last + 1, 0, fresh);
      this.selectOnly(fresh.id);
    });
    return fresh.id;
  }

  /** Makes the listed cuts one continuous shot, gathered where the first stands. */
  groupCuts(cutIds: readonly string[]): void {
    if (cutIds.length < 2) return;
    const wanted = new Set(cutIds);
    const members = this.project.cuts.filter((c) => wanted.has(c.id));
    if (members.length < 2) return;
    const groupId = members[0].groupId;
    const alreadyOneShot =
      members.every((c) => c.groupId === groupId) &&
      this.project.cuts.every((c) => c.groupId !== groupId || wanted.has(c.id));
    if (alreadyOneShot) return;
    const fresh = newId('g');
    this.commit(() => {
      for (const cut of members) cut.groupId = fresh;
    });
  }

  dissolveGroup(cutId: string): void {
    const source = this.cut(cutId);
    if (!source) return;
    const members = this.project.cuts.filter((c) => c.groupId === source.groupId);
    if (members.length < 2) return;
    this.commit(() => {
      for (const cut of members) cut.groupId = newId('g');
    });
  }

  /** Drops the dragged cut's whole continuous shot next to the target's. */
  moveGroup(draggedCutId: string, targetCutId: string): void {
    if (draggedCutId === targetCutId) return;
    const dragged = this.cut(draggedCutId);
    const target = this.cut(targetCutId);
    if (!dragged || !target || dragged.groupId === target.groupId) return;
    this.commit((p) => {
      const moving = p.cuts.filter((c) => c.groupId === dragged.groupId);
      const rest = p.cuts.filter((c) => c.groupId !== dragged.groupId);
      const draggedFirst = p.cuts.findIndex((c) => c.groupId === dragged.groupId);
      const targetFirst = p.cuts.findIndex((c) => c.groupId === target.groupId);
      let at: number;
      if (draggedFirst < targetFirst) {
        at = rest.length;
        while (at > 0 && rest[at - 1].groupId !== target.groupId) at--;
      } else {
        at = rest.findIndex((c) => c.groupId === target.groupId);
      }
      const next = [...rest.slice(0, at), ...moving, ...rest.slice(at)];
      if (sameList(next, p.cuts)) return false;
      p.cuts = next;
    });
  }

  /** One new cut per picture at the end of the list; returns their ids. */
  addCutsFromImages(imageRefs: readonly ImageRef[]): string[] {
    if (imageRefs.length === 0) return [];
    const filmId = this.currentFilm()?.id ?? '';
    const fresh = imageRefs.map((image) => ({ ...blankCut(filmId, newId('g')), imageRef: image }));
    this.commit((p) => {
      p.cuts.push(...fresh);
    });
    return fresh.map((c) => c.id);
  }

  setImage(cutId: string, image: ImageRef | null): void {
    const cut = this.cut(cutId);
    if (!cut || cut.imageRef === image) return;
    this.commit(() => {
      cut.imageRef = image;
    });
  }

  /** Sketch and its rendering change together; the record must be a new one. */
  setCutSketch(cutId: string, sketch: SketchRecord | null, image: ImageRef | null): void {
    const cut = this.cut(cutId);
    if (!cut || ((cut.sketch ?? null) === sketch && cut.imageRef === image)) return;
    this.commit(() => {
      cut.sketch = sketch;
      cut.imageRef = image;
    });
  }

  setHidden(cutId: string, hidden: boolean): void {
    const cut = this.cut(cutId);
    if (!cut || Boolean(cut.hidden) === hidden) return;
    this.commit(() => {
      if (hidden) cut.hidden = true;
      else delete cut.hidden;
    });
  }

  showCuts(cutIds: readonly string[]): void {
    const wanted = new Set(cutIds);
    const hidden = this.project.cuts.filter((c) => wanted.has(c.id) && 'hidden' in c);
    if (hidden.length === 0) return;
    this.commit(() => {
      for (const cut of hidden) delete cut.hidden;
    });
  }

  editField(cutId: string, key: CutTextKey, value: string): void {
    if (!cutTextKeys.includes(key)) return;
    this.text(this.cut(cutId), key, value);
  }

  editSec(cutId: string, text: string): void {
    const cut = this.cut(cutId);
    if (!cut) return;
    const seconds = parseSeconds(text);
    if (cut.sec === seconds) return;
    this.change('text', () => {
      if (seconds === undefined) delete cut.sec;
      else cut.sec = seconds;
    });
  }

  // ---- scouting photos -------------------------------------------------------

  setScoutMode(on: boolean): void {
    if (this.scoutMode === on) return;
    this.scoutMode = on;
    this.emit();
  }

  /** A hand-picked photo carries no camera data. */
  setScoutImage(cutId: string, image: ImageRef | null): void {
    const cut = this.cut(cutId);
    if (!cut || (cut.scoutRef === image && !('scoutMeta' in cut))) return;
    this.commit(() => {
      cut.scoutRef = image;
      delete cut.scoutMeta;
    });
  }

  clearScout(cutId: string): void {
    this.clearScoutMany([cutId]);
  }

  clearScoutMany(cutIds: readonly string[]): void {
    const wanted = new Set(cutIds);
    const cuts = this.project.cuts.filter((c) => wanted.has(c.id) && ('scoutRef' in c || 'scoutMeta' in c));
    if (cuts.length === 0) return;
    this.commit((p) => {
      for (const cut of cuts) {
        delete cut.scoutRef;
        delete cut.scoutMeta;
      }
      // Leaving scout view here renders once instead of twice.
      if (!p.cuts.some((c) => c.scoutRef)) this.scoutMode = false;
    });
  }

  clearAllScout(): void {
    const cuts = this.project.cuts.filter((c) => 'scoutRef' in c || 'scoutMeta' in c);
    if (cuts.length === 0) {
      this.setScoutMode(false);
      return;
    }
    this.commit(() => {
      for (const cut of cuts) {
        delete cut.scoutRef;
        delete cut.scoutMeta;
      }
      this.scoutMode = false;
    });
  }

  /** Attaches matched scouting photos and inserts the package's extra cuts,
   *  hidden, next to their package neighbours, all in one step. */
  importScout(matches: readonly ScoutMatch[], extras: readonly ScoutExtra[]): void {
    const modeChanged = !this.scoutMode;
    this.scoutMode = true;
    const matched = matches
      .map((match) => ({ match, cut: this.cut(match.id) }))
      .filter(
        ({ match, cut }) =>
          cut !== undefined && (cut.scoutRef !== match.scoutRef || (match.scoutMeta != null && cut.scoutMeta !== match.scoutMeta)),
      );
    const incoming = extras.filter((extra) => extra && extra.cut && typeof extra.cut === 'object');
    const recorded =
      (matched.length > 0 || incoming.length > 0) &&
      this.commit((p) => {
        for (const { match, cut } of matched) {
          cut!.scoutRef = match.scoutRef;
          if (match.scoutMeta != null) cut!.scoutMeta = copyJsonLike(match.scoutMeta);
        }
        const usedIds = new Set(p.cuts.map((c) => c.id));
        const existingGroups = new Set(p.cuts.map((c) => c.groupId));
        const groupReplacements = new Map<string, string>();
        const projectIdOf = new Map<string, string>();
        for (const { cut: pkg, prevPkgId, headAnchorId } of incoming) {
          const { id, groupId } = this.idsForIncoming(pkg, usedIds, existingGroups, groupReplacements);
          const pkgId = givenId(pkg.id);
          if (pkgId !== undefined) projectIdOf.set(pkgId, id);

          let at = p.cuts.length;
          let filmId = p.films[0]?.id ?? '';
          const prevId = givenId(prevPkgId) === undefined ? undefined : projectIdOf.get(prevPkgId!) ?? prevPkgId!;
          const prevAt = prevId === undefined ? -1 : p.cuts.findIndex((c) => c.id === prevId);
          if (prevAt >= 0) {
            at = prevAt + 1;
            filmId = p.cuts[prevAt].filmId;
          } else if (givenId(headAnchorId) !== undefined) {
            const anchorAt = p.cuts.findIndex((c) => c.id === headAnchorId);
            at = Math.max(anchorAt, 0);
            if (anchorAt >= 0) filmId = p.cuts[anchorAt].filmId;
          }

          const cut: Cut = {
            id,
            groupId,
            filmId,
            shot: textOf(pkg.shot),
            desc: textOf(pkg.desc),
            vo: textOf(pkg.vo),
            sup: textOf(pkg.sup),
            imageRef: imageOf(pkg.imageRef),
            sketch: null,
            prompt: '',
            props: '',
            note: textOf(pkg.note),
          };
          const scoutRef = imageOf(pkg.scoutRef);
          if (scoutRef) cut.scoutRef = scoutRef;
          if (pkg.scoutMeta && typeof pkg.scoutMeta === 'object') cut.scoutMeta = copyJsonLike(pkg.scoutMeta);
          // Extras arrive hidden and take no number until the user shows them.
          cut.hidden = true;
          p.cuts.splice(at, 0, cut);
        }
      });
    if (!recorded && modeChanged) this.emit();
  }

  // ---- selection (view state) -----------------------------------------------

  select(cutId: string | null): void {
    this.selectedId = cutId;
    this.selectedIds = cutId === null ? [] : [cutId];
    if (cutId === null) this.touchSelect = false;
    this.emit();
  }

  toggleSelect(cutId: string, silent = false): void {
    const at = this.selectedIds.indexOf(cutId);
    if (at >= 0) this.selectedIds = this.selectedIds.filter((id) => id !== cutId);
    else this.selectedIds = [...this.selectedIds, cutId];
    this.selectedId = this.selectedIds.length > 0 ? this.selectedIds[this.selectedIds.length - 1] : null;
    if (this.selectedIds.length === 0) this.touchSelect = false;
    if (!silent) this.emit();
  }

  /** Selects every cut of the given cut's film from the primary selection to it. */
  selectRange(cutId: string): void {
    const cuts = this.project.cuts;
    const from = this.selectedId === null ? -1 : cuts.findIndex((c) => c.id === this.selectedId);
    const to = cuts.findIndex((c) => c.id === cutId);
    if (from < 0 || to < 0) {
      this.select(cutId);
      return;
    }
    const filmId = cuts[to].filmId;
    this.selectedIds = cuts
      .slice(Math.min(from, to), Math.max(from, to) + 1)
      .filter((c) => c.filmId === filmId)
      .map((c) => c.id);
    this.selectedId = cutId;
    this.emit();
  }

  isSelected(cutId: string): boolean {
    return this.selectedIds.length > 0 ? this.selectedIds.includes(cutId) : this.selectedId === cutId;
  }

  // ---- shoot days and rundown ------------------------------------------------

  currentDay(): ShootDay | undefined {
    return this.project.days.find((d) => d.id === this.currentDayId);
  }

  setDay(dayId: string): void {
    this.currentDayId = dayId;
    this.emit();
  }

  /** A new day shaped like the first one (call time, call groups, blocks),
   *  without its date, cuts, pictures, vehicles or notes. */
  addDay(): string {
    const first = this.project.days[0];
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
    this.commit((p) => {
      p.days.push(day);
      this.currentDayId = id;
    });
    return id;
  }

  deleteDay(dayId: string): void {
    const days = this.project.days;
    if (days.length <= 1 || !days.some((d) => d.id === dayId)) return;
    this.commit((p) => {
      p.days = p.days.filter((d) => d.id !== dayId);
      if (this.currentDayId === dayId) this.currentDayId = p.days[0].id;
    });
  }

  setDayDate(date: string): void {
    const day = this.currentDay();
    if (!day || day.date === date) {
      this.emit();
      return;
    }
    this.commit(() => {
      day.date = date;
    });
  }

  /** Accepts H:MM or HH:MM up to 23:59; anything else shows the old time again. */
  setDayCallTime(text: string): void {
    const day = this.currentDay();
    if (!day) return;
    const match = /^(\d{1,2}):(\d{2})$/.exec(String(text).trim());
    const time = match && Number(match[1]) <= 23 && Number(match[2]) <= 59 ? `${match[1].padStart(2, '0')}:${match[2]}` : undefined;
    if (time === undefined || time === day.callTime) {
      this.emit();
      return;
    }
    this.commit(() => {
      day.callTime = time;
    });
  }

  addBlockAfter(blockId: string | null): string | undefined {
    const day = this.currentDay();
    if (!day) return undefined;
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
    this.commit(() => {
      // An id that is no longer there puts the block first.
      const at = blockId === null ? day.rundown.length : day.rundown.findIndex((b) => b.id === blockId) + 1;
      day.rundown.splice(at, 0, block);
    });
    return block.id;
  }

  deleteBlock(blockId: string): void {
    const day = this.currentDay();
    const block = this.block(blockId);
    if (!day || !block) return;
    this.commit(() => {
      day.rundown = day.rundown.filter((b) => b !== block);
    });
  }

  moveBlock(fromId: string, toId: string): void {
    if (fromId === toId) return;
    const day = this.currentDay();
    if (!day || !this.block(fromId) || !this.block(toId)) return;
    this.commit(() => moveById(day.rundown, fromId, toId));
  }

  adjustBlockDuration(blockId: string, deltaMinutes: number): void {
    const block = this.block(blockId);
    if (!block) return;
    const durMin = Math.max(5, block.durMin + deltaMinutes);
    if (!Number.isFinite(durMin) || durMin === block.durMin) return;
    this.commit(() => {
      block.durMin = durMin;
    });
  }

  cycleBlockType(blockId: string): void {
    const block = this.block(blockId);
    if (!block) return;
    const at = blockTypes.findIndex((row) => row.type === block.type);
    // A type outside the list (at = -1) starts the cycle again at call.
    const next = blockTypes[(at + 1) % blockTypes.length].type;
    this.commit(() => {
      block.type = next;
    });
  }

  editBlockField(blockId: string, key: BlockTextKey, value: string): void {
    if (!blockTextKeys.includes(key)) return;
    this.text(this.block(blockId), key, value);
  }

  setBlockCuts(blockId: string, cutIds: readonly string[]): void {
    const block = this.block(blockId);
    if (!block || (Array.isArray(block.cutIds) && sameList(block.cutIds, cutIds))) return;
    this.commit(() => {
      block.cutIds = cutIds.slice();
    });
  }

  setBlockParkImage(blockId: string, image: ImageRef | null): void {
    const block = this.block(blockId);
    if (!block || (block.parkImage ?? null) === image) return;
    this.commit(() => {
      block.parkImage = image;
    });
  }

  /** Adds cuts to a block of any day, in storyboard order, dropping ids of
   *  cuts that no longer exist. */
  assignCutsToBlock(blockId: string, cutIds: readonly string[]): void {
    let block: RundownBlock | undefined;
    for (const day of this.project.days) {
      block = day.rundown.find((b) => b.id === blockId);
      if (block) break;
    }
    if (!block) return;
    const old = Array.isArray(block.cutIds) ? block.cutIds : [];
    const wanted = new Set([...old, ...cutIds]);
    const seen = new Set<string>();
    const next: string[] = [];
    for (const cut of this.project.cuts) {
      if (wanted.has(cut.id) && !seen.has(cut.id)) {
        seen.add(cut.id);
        next.push(cut.id);
      }
    }
    if (sameList(next, old)) return;
    const target = block;
    this.commit(() => {
      target.cutIds = next;
    });
  }

  // ---- call sheet of the current day -----------------------------------------

  addCallGroup(): void {
    const day = this.currentDay();
    if (!day) return;
    this.commit(() => {
      day.callGroups.push({ label: '', time: '', loc: '' });
    });
  }

  deleteCallGroup(index: number): void {
    const day = this.currentDay();
    if (!day || !inRange(day.callGroups, index)) return;
    this.commit(() => {
      day.callGroups.splice(index, 1);
    });
  }

  moveCallGroup(from: number, to: number): void {
    if (from === to) return;
    const day = this.currentDay();
    if (!day || !inRange(day.callGroups, from) || !inRange(day.callGroups, to)) return;
    this.commit(() => {
      const [group] = day.callGroups.splice(from, 1);
      day.callGroups.splice(to, 0, group);
    });
  }

  editCallGroup(index: number, key: CallGroupKey, value: string): void {
    const day = this.currentDay();
    if (!day || !inRange(day.callGroups, index) || !callGroupKeys.includes(key)) return;
    this.text(day.callGroups[index], key, value);
  }

  addVehicle(): void {
    const day = this.currentDay();
    if (!day) return;
    this.commit(() => {
      const vehicle: Vehicle = { id: newId('v'), label: '', plate: '', driver: '', driverPhone: '', passengers: [] };
      if (Array.isArray(day.vehicles)) day.vehicles.push(vehicle);
      else day.vehicles = [vehicle];
    });
  }

  deleteVehicle(index: number): void {
    const day = this.currentDay();
    if (!day || !day.vehicles || !inRange(day.vehicles, index)) return;
    this.commit(() => {
      day.vehicles!.splice(index, 1);
      if (day.vehicles!.length === 0) delete day.vehicles;
    });
  }

  editVehicle(index: number, key: VehicleKey, value: string): void {
    const day = this.currentDay();
    if (!day || !day.vehicles || !inRange(day.vehicles, index)) return;
    const vehicle = day.vehicles[index];
    if (key === 'passengers') {
      const names = splitPassengers(value);
      if (Array.isArray(vehicle.passengers) && sameList(vehicle.passengers, names)) return;
      this.change('text', () => {
        vehicle.passengers = names;
      });
      return;
    }
    if (vehicleTextKeys.includes(key)) this.text(vehicle, key, value);
  }

  addNote(): void {
    const day = this.currentDay();
    if (!day) return;
    this.commit(() => {
      if (Array.isArray(day.notes)) day.notes.push('');
      else day.notes = [''];
    });
  }

  deleteNote(index: number): void {
    const day = this.currentDay();
    if (!day || !day.notes || !inRange(day.notes, index)) return;
    this.commit(() => {
      day.notes!.splice(index, 1);
      if (day.notes!.length === 0) delete day.notes;
    });
  }

  editNote(index: number, text: string): void {
    const day = this.currentDay();
    if (!day || !day.notes || !inRange(day.notes, index)) return;
    this.text(day.notes, String(index), text);
  }

  // ---- contacts --------------------------------------------------------------

  addContact(role = '', onCall = true): void {
    this.commit((p) => {
      const contact: Contact = { role, name: '', phone: '' };
      if (onCall === false) contact.onCall = false;
      p.contacts.push(contact);
    });
  }

  deleteContact(index: number): void {
    if (!inRange(this.project.contacts, index)) return;
    this.commit((p) => {
      p.contacts.splice(index, 1);
    });
  }

  /** Handles are kept without at-signs; an empty handle removes the key. */
  editContact(index: number, key: ContactKey, value: string): void {
    const contact = inRange(this.project.contacts, index) ? this.project.contacts[index] : undefined;
    if (!contact) return;
    if (key !== 'ig') {
      if (contactTextKeys.includes(key)) this.text(contact, key, value);
      return;
    }
    const handle = String(value).trim().replace(/^@+/, '').trim();
    if ((contact.ig ?? '') === handle) return;
    this.change('text', () => {
      if (handle === '') delete contact.ig;
      else contact.ig = handle;
    });
  }

  setContactOnCall(index: number, on: boolean): void {
    const contact = inRange(this.project.contacts, index) ? this.project.contacts[index] : undefined;
    if (!contact || (contact.onCall !== false) === on) return;
    this.commit(() => {
      if (on) delete contact.onCall;
      else contact.onCall = false;
    });
  }

  setStaffInDeck(on: boolean): void {
    if ((this.project.staffInDeck === true) === on) return;
    this.commit((p) => {
      if (on) p.staffInDeck = true;
      else delete p.staffInDeck;
    });
  }

  // ---- reference pages -------------------------------------------------------

  addRefItem(pageId: string): string | undefined {
    if (!isRefPageId(pageId)) return undefined;
    const item: RefItem = { id: newId('r'), imageRef: null, title: '', note: '' };
    this.commit((p) => {
      const items = this.refList(pageId);
      if (items) items.push(item);
      else p.refPages[pageId] = [item];
    });
    return item.id;
  }

  moveRefItem(pageId: string, fromId: string, toId: string): void {
    if (fromId === toId) return;
    const items = this.refList(pageId);
    if (!items || !this.refItem(pageId, fromId) || !this.refItem(pageId, toId)) return;
    this.commit(() => moveById(items, fromId, toId));
  }

  deleteRefItem(pageId: string, itemId: string): void {
    const items = this.refList(pageId);
    const item = this.refItem(pageId, itemId);
    if (!items || !item) return;
    this.commit(() => {
      items.splice(items.indexOf(item), 1);
    });
  }

  setRefImage(pageId: string, itemId: string, image: ImageRef | null, portrait?: boolean): void {
    const item = this.refItem(pageId, itemId);
    if (!item || (item.imageRef === image && (portrait === undefined || item.portrait === portrait))) return;
    this.commit(() => {
      item.imageRef = image;
      if (portrait !== undefined) item.portrait = portrait;
    });
  }

  setRefCuts(pageId: string, itemId: string, cutIds: readonly string[]): void {
    const item = this.refItem(pageId, itemId);
    if (!item || (Array.isArray(item.cutRefs) && sameList(item.cutRefs, cutIds))) return;
    this.commit(() => {
      item.cutRefs = cutIds.slice();
    });
  }

  setRefVideoFile(
    pageId: string,
    itemId: string,
    videoFile: string,
    poster?: ImageRef | null,
    trimStart?: number,
    trimEnd?: number,
    portrait?: boolean,
  ): void {
    const item = this.refItem(pageId, itemId);
    if (!item) return;
    const unchanged =
      item.videoFile === videoFile &&
      (!poster || item.imageRef === poster) &&
      item.trimStart === trimStart &&
      item.trimEnd === trimEnd &&
      (portrait === undefined || item.portrait === portrait);
    if (unchanged) return;
    this.commit(() => {
      item.videoFile = videoFile;
      if (poster) item.imageRef = poster;
      if (trimStart === undefined) delete item.trimStart;
      else item.trimStart = trimStart;
      if (trimEnd === undefined) delete item.trimEnd;
      else item.trimEnd = trimEnd;
      if (portrait !== undefined) item.portrait = portrait;
    });
  }

  editRefField(pageId: string, itemId: string, key: RefTextKey, value: string): void {
    if (!refTextKeys.includes(key)) return;
    const item = this.refItem(pageId, itemId);
    if (key === 'videoUrl' && item && value === '' && !('videoUrl' in item)) return;
    this.text(item, key, value);
  }

  // ---- milestones -------------------------------------------------------------

  addMilestone(): string {
    const p = this.project;
    const last = p.milestones[p.milestones.length - 1];
    const date = last?.end || p.days[0]?.date || '';
    const milestone: Milestone = { id: newId('m'), label: tr('新事項'), start: date, end: date };
    this.commit(() => {
      p.milestones.push(milestone);
    });
    return milestone.id;
  }

  deleteMilestone(id: string): void {
    const milestone = this.milestone(id);
    if (!milestone) return;
    this.commit((p) => {
      p.milestones = p.milestones.filter((m) => m !== milestone);
    });
  }

  /** The end never falls before the start. */
  setMilestoneDate(id: string, key: MilestoneDateKey, date: string): void {
    const milestone = this.milestone(id);
    if (!milestone || (key !== 'start' && key !== 'end')) return;
    const next = { start: milestone.start, end: milestone.end, [key]: date };
    if (next.start && next.end && next.end < next.start) next.end = next.start;
    if (next.start === milestone.start && next.end === milestone.end) return;
    this.commit(() => {
      milestone.start = next.start;
      milestone.end = next.end;
    });
  }

  editMilestoneLabel(id: string, label: string): void {
    this.text(this.milestone(id), 'label', label);
  }

  moveMilestone(id: string, delta: number): void {
    const list = this.project.milestones;
    const from = list.findIndex((m) => m.id === id);
    const to = from + delta;
    if (from < 0 || to === from || !inRange(list, to)) return;
    this.commit(() => {
      [list[from], list[to]] = [list[to], list[from]];
    });
  }

  setMilestoneColor(id: string, color: string | null): void {
    const milestone = this.milestone(id);
    if (!milestone || (milestone.color ?? null) === color) return;
    this.commit(() => {
      if (color === null) delete milestone.color;
      else milestone.color = color;
    });
  }

  /** Drags a bar on the chart: "move" shifts both ends, "end" and any other
   *  mode (the start) shift one end without crossing the other. */
  shiftMilestone(id: string, days: number, mode: ShiftMode | string): void {
    if (days === 0) return;
    const milestone = this.milestone(id);
    if (!milestone || !milestone.start || !milestone.end) return;
    let { start, end } = milestone;
    if (mode === 'move') {
      start = addDaysToDate(start, days);
      end = addDaysToDate(end, days);
    } else if (mode === 'end') {
      end = addDaysToDate(end, days);
      if (end < start) end = start;
    } else {
      start = addDaysToDate(start, days);
      if (start > end) start = end;
    }
    if (start === milestone.start && end === milestone.end) return;
    this.commit(() => {
      milestone.start = start;
      milestone.end = end;
    });
  }

  // ---- board display (view state) --------------------------------------------

  setChapter(chapterId: string): void {
    this.currentChapter = chapterId;
    this.emit();
  }

  setPortraitDense(on: boolean): void {
    if (this.portraitDense === on) return;
    this.portraitDense = on;
    this.emit();
  }

  setShowShot(on: boolean): void {
    this.showShot = on;
    writeFlag('nuvShowShot', on);
    this.emit();
  }

  setShowSec(on: boolean): void {
    this.showSec = on;
    writeFlag('nuvShowSec', on);
    this.emit();
  }

  setShowVoScript(on: boolean): void {
    this.showVoScript = on;
    writeFlag('nuvShowVo', on);
    this.emit();
  }
}

function inRange(list: readonly unknown[], index: number): boolean {
  return Number.isInteger(index) && index >= 0 && index < list.length;
}
