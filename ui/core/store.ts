// The one document store of the page. Every change to the open project is a
// named operation here: the operation decides (a function of `ops/`), the
// store records the undo step (`history.ts`), makes the change and tells the
// views (render listeners) and the autosave (change listeners). View state
// that is not part of the document (current film, day, chapter, selection,
// display switches) lives here too and is never saved.
//
// Every document operation reports whether it recorded a step: `true` or
// `false`, or for an operation that yields a new id, the id (undefined when
// nothing was made). Callers never compare the document to find out.

import { environment } from './env';
import { currentLang } from './i18n';
import { copyJsonLike, type Cut, type Film, type ImageRef, type Project, type ProjectMode, type ShootDay, type SketchRecord } from './model';
import { regroupCuts } from './numbering';
import { History } from './history';
import type { Edit } from './ops/edit';
import * as callSheet from './ops/call-sheet';
import * as contacts from './ops/contacts';
import * as cuts from './ops/cuts';
import * as days from './ops/days';
import * as films from './ops/films';
import * as meta from './ops/meta';
import * as milestones from './ops/milestones';
import * as refs from './ops/refs';
import * as scout from './ops/scout';

import type { CallGroupKey, VehicleKey } from './ops/call-sheet';
import type { ContactKey } from './ops/contacts';
import type { CutTextKey } from './ops/cuts';
import type { BlockTextKey } from './ops/days';
import type { ImportedFilms } from './ops/films';
import type { MetaTextKey } from './ops/meta';
import type { MilestoneDateKey, ShiftMode } from './ops/milestones';
import type { PackageCut, PackageFilm } from './ops/package-cuts';
import type { RefTextKey } from './ops/refs';
import type { ScoutExtra, ScoutMatch } from './ops/scout';

export { undoLimit } from './history';
export { parseSeconds } from './ops/cuts';
export { splitPassengers } from './ops/call-sheet';
export type { CallGroupKey, ContactKey, CutTextKey, BlockTextKey, ImportedFilms, MetaTextKey, MilestoneDateKey, ShiftMode, PackageCut, PackageFilm, RefTextKey, ScoutExtra, ScoutMatch, VehicleKey };

export type Listener = () => void;

/** A mutator returns false when it found nothing to change; no step is kept. */
export type Mutator = (project: Project) => void | boolean;

/** commit: step, regroup, render, autosave. direct: the same without
 *  regrouping. text: step and autosave only; the field already shows the
 *  new text and a render would disturb typing. */
type Kind = 'commit' | 'direct' | 'text';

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

/** Deep copy in which every cut's sketch record is shared with the source. */
function cloneProject(project: Project): Project {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(project)) {
    const value = (project as unknown as Record<string, unknown>)[key];
    setOwn(out, key, key === 'cuts' && Array.isArray(value) ? value.map(cloneCut) : copyJsonLike(value));
  }
  return out as unknown as Project;
}

export class ProjectStore {
  project: Project;
  // Through `clone`, so that a store with another copy rule uses it throughout.
  private readonly history = new History<Project>((project) => this.clone(project));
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

  /** Snapshots, oldest first. */
  get undoStack(): readonly Project[] {
    return this.history.undoStack;
  }

  /** Snapshots, most recently undone last. */
  get redoStack(): readonly Project[] {
    return this.history.redoStack;
  }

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
    return cloneProject(project);
  }

  snapshot(): void {
    this.history.record(this.clone(this.project));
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

  /** Records the step, makes the change, then the view-state follow-up, and
   *  tells the listeners the kind asks for. Returns whether a step was
   *  recorded: nothing is recorded without an edit. */
  private apply<T>(kind: Kind, planned: Edit<T> | null, after?: (value: T) => void): boolean {
    if (!planned) return false;
    const before = this.clone(this.project);
    this.history.record(before);
    try {
      planned.change(this.project);
      after?.(planned.value);
    } catch (error) {
      // A change that fails halfway must not leave half an edit behind.
      this.project = before;
      this.history.dropLast();
      throw error;
    }
    if (kind === 'commit') this.project.cuts = regroupCuts(this.project.cuts);
    if (kind === 'text') this.touched();
    else this.emitAndTouch();
    return true;
  }

  /** Undo step, change, regroup continuous shots, render, autosave. Returns
   *  whether a step was recorded (a mutator returning false records none). */
  commit(mutator: Mutator): boolean {
    const before = this.clone(this.project);
    let outcome: void | boolean;
    try {
      outcome = mutator(this.project);
    } catch (error) {
      this.project = before;
      throw error;
    }
    if (outcome === false) return false;
    this.history.record(before);
    this.project.cuts = regroupCuts(this.project.cuts);
    this.emitAndTouch();
    return true;
  }

  canUndo(): boolean {
    return this.history.canUndo();
  }

  canRedo(): boolean {
    return this.history.canRedo();
  }

  undo(): void {
    this.restore(this.history.undo(this.project));
  }

  redo(): void {
    this.restore(this.history.redo(this.project));
  }

  private restore(project: Project | undefined): void {
    if (!project) return;
    this.project = project;
    this.clearSelection();
    this.emitAndTouch();
  }

  /** Installs a loaded project: fresh history, first day and film. Loading is
   *  not an edit, so the autosave is not told. */
  replaceProject(project: Project): void {
    this.project = project;
    this.history.clear();
    this.clearSelection();
    this.currentDayId = project.days[0]?.id ?? '';
    this.currentFilmId = project.films[0]?.id ?? '';
    if (project.mode === 'schedule') this.currentChapter = 'schedule';
    this.emit();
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

  setMode(mode: ProjectMode): boolean {
    return this.apply('direct', meta.setMode(this.project, mode), () => {
      if (mode === 'schedule') this.currentChapter = 'schedule';
    });
  }

  editMeta(key: MetaTextKey, value: string): boolean {
    return this.apply('direct', meta.editMeta(this.project, key, value));
  }

  setLogo(image: ImageRef | null): boolean {
    return this.apply('direct', meta.setLogo(this.project, image));
  }

  toggleChapterHidden(chapterId: string): boolean {
    return this.apply('direct', meta.toggleChapterHidden(this.project, chapterId));
  }

  // ---- films -----------------------------------------------------------------

  currentFilm(): Film {
    const list = this.project.films;
    return list.find((f) => f.id === this.currentFilmId) ?? list[0];
  }

  setFilm(filmId: string): void {
    if (this.currentFilmId === filmId) return;
    this.currentFilmId = filmId;
    this.clearSelection();
    this.touchSelect = false;
    this.emit();
  }

  /** The new film becomes current; the selection belonged to the old one. */
  addFilm(): string {
    const planned = films.addFilm(this.project);
    this.apply('commit', planned, (id) => {
      this.currentFilmId = id;
      this.clearSelection();
      this.touchSelect = false;
    });
    return planned.value;
  }

  /** A refused name re-renders, which puts the old name back into the tab. */
  renameFilm(filmId: string, name: string): boolean {
    const recorded = this.apply('commit', films.renameFilm(this.project, filmId, name));
    if (!recorded) this.emit();
    return recorded;
  }

  deleteFilm(filmId: string): boolean {
    return this.apply('commit', films.deleteFilm(this.project, filmId), () => {
      if (this.currentFilmId === filmId) this.currentFilmId = this.project.films[0].id;
      this.clearSelection();
    });
  }

  /** Afterwards the first new film is shown. */
  importAsNewFilm(packageFilms: readonly PackageFilm[], packageCuts: readonly PackageCut[]): ImportedFilms {
    const planned = films.importAsNewFilm(this.project, packageFilms, packageCuts);
    if (!planned) return { films: 0, cuts: 0, firstFid: '' };
    this.apply('commit', planned);
    if (planned.value.firstFid) this.setFilm(planned.value.firstFid);
    return planned.value;
  }

  // ---- cuts ------------------------------------------------------------------

  private selectNew(planned: Edit<string> | null): string | undefined {
    this.apply('commit', planned, (id) => this.selectOnly(id));
    return planned?.value;
  }

  /** A blank cut after the given one (or at the end of its film); selected. */
  addCutAfter(cutId: string | null): string {
    const filmId = this.currentFilm()?.id ?? '';
    return this.selectNew(cuts.addCutAfter(this.project, cutId, filmId))!;
  }

  duplicateCut(cutId: string): string | undefined {
    return this.selectNew(cuts.duplicateCut(this.project, cutId));
  }

  deleteCut(cutId: string): boolean {
    return this.apply('commit', cuts.deleteCut(this.project, cutId), () => this.clearSelection());
  }

  deleteCuts(cutIds: readonly string[]): boolean {
    return this.apply('commit', cuts.deleteCuts(this.project, cutIds), () => this.clearSelection());
  }

  /** A further shot of the cut's continuous shot, after its last member. */
  addSubShot(cutId: string): string | undefined {
    return this.selectNew(cuts.addSubShot(this.project, cutId));
  }

  groupCuts(cutIds: readonly string[]): boolean {
    return this.apply('commit', cuts.groupCuts(this.project, cutIds));
  }

  dissolveGroup(cutId: string): boolean {
    return this.apply('commit', cuts.dissolveGroup(this.project, cutId));
  }

  /** Whether the shot moved. */
  moveGroup(draggedCutId: string, targetCutId: string): boolean {
    return this.apply('commit', cuts.moveGroup(this.project, draggedCutId, targetCutId));
  }

  /** One new cut per picture at the end of the list; returns their ids. */
  addCutsFromImages(imageRefs: readonly ImageRef[]): string[] {
    const planned = cuts.addCutsFromImages(this.project, imageRefs, this.currentFilm()?.id ?? '');
    this.apply('commit', planned);
    return planned?.value ?? [];
  }

  setImage(cutId: string, image: ImageRef | null): boolean {
    return this.apply('commit', cuts.setImage(this.project, cutId, image));
  }

  setCutSketch(cutId: string, sketch: SketchRecord | null, image: ImageRef | null): boolean {
    return this.apply('commit', cuts.setCutSketch(this.project, cutId, sketch, image));
  }

  setHidden(cutId: string, hidden: boolean): boolean {
    return this.apply('commit', cuts.setHidden(this.project, cutId, hidden));
  }

  showCuts(cutIds: readonly string[]): boolean {
    return this.apply('commit', cuts.showCuts(this.project, cutIds));
  }

  editField(cutId: string, key: CutTextKey, value: string): boolean {
    return this.apply('text', cuts.editField(this.project, cutId, key, value));
  }

  editSec(cutId: string, text: string): boolean {
    return this.apply('text', cuts.editSec(this.project, cutId, text));
  }

  // ---- scouting photos -------------------------------------------------------

  setScoutMode(on: boolean): void {
    if (this.scoutMode === on) return;
    this.scoutMode = on;
    this.emit();
  }

  setScoutImage(cutId: string, image: ImageRef | null): boolean {
    return this.apply('commit', scout.setScoutImage(this.project, cutId, image));
  }

  clearScout(cutId: string): boolean {
    return this.clearScoutMany([cutId]);
  }

  /** Leaving scout view inside the step renders once instead of twice. */
  clearScoutMany(cutIds: readonly string[]): boolean {
    return this.apply('commit', scout.clearScoutMany(this.project, cutIds), () => {
      if (!scout.hasScoutPhotos(this.project)) this.scoutMode = false;
    });
  }

  clearAllScout(): boolean {
    const recorded = this.apply('commit', scout.clearAllScout(this.project), () => {
      this.scoutMode = false;
    });
    if (!recorded) this.setScoutMode(false);
    return recorded;
  }

  /** Scout view comes on first, so the one render shows the new photos. */
  importScout(matches: readonly ScoutMatch[], extras: readonly ScoutExtra[]): boolean {
    const modeChanged = !this.scoutMode;
    this.scoutMode = true;
    const recorded = this.apply('commit', scout.importScout(this.project, matches, extras));
    if (!recorded && modeChanged) this.emit();
    return recorded;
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
    const list = this.project.cuts;
    const from = this.selectedId === null ? -1 : list.findIndex((c) => c.id === this.selectedId);
    const to = list.findIndex((c) => c.id === cutId);
    if (from < 0 || to < 0) {
      this.select(cutId);
      return;
    }
    const filmId = list[to].filmId;
    this.selectedIds = list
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
    return days.findDay(this.project, this.currentDayId);
  }

  setDay(dayId: string): void {
    this.currentDayId = dayId;
    this.emit();
  }

  /** The new day becomes current. */
  addDay(): string {
    const planned = days.addDay(this.project);
    this.apply('commit', planned, (id) => {
      this.currentDayId = id;
    });
    return planned.value;
  }

  deleteDay(dayId: string): boolean {
    return this.apply('commit', days.deleteDay(this.project, dayId), () => {
      if (this.currentDayId === dayId) this.currentDayId = this.project.days[0].id;
    });
  }

  /** A refused or unchanged date re-renders, which shows the old one again. */
  setDayDate(date: string): boolean {
    const recorded = this.apply('commit', days.setDayDate(this.project, this.currentDayId, date));
    if (!recorded) this.emit();
    return recorded;
  }

  /** Accepts H:MM or HH:MM up to 23:59; anything else shows the old time again. */
  setDayCallTime(text: string): boolean {
    if (!this.currentDay()) return false;
    const recorded = this.apply('commit', days.setDayCallTime(this.project, this.currentDayId, text));
    if (!recorded) this.emit();
    return recorded;
  }

  addBlockAfter(blockId: string | null): string | undefined {
    const planned = days.addBlockAfter(this.project, this.currentDayId, blockId);
    this.apply('commit', planned);
    return planned?.value;
  }

  deleteBlock(blockId: string): boolean {
    return this.apply('commit', days.deleteBlock(this.project, this.currentDayId, blockId));
  }

  moveBlock(fromId: string, toId: string): boolean {
    return this.apply('commit', days.moveBlock(this.project, this.currentDayId, fromId, toId));
  }

  adjustBlockDuration(blockId: string, deltaMinutes: number): boolean {
    return this.apply('commit', days.adjustBlockDuration(this.project, this.currentDayId, blockId, deltaMinutes));
  }

  cycleBlockType(blockId: string): boolean {
    return this.apply('commit', days.cycleBlockType(this.project, this.currentDayId, blockId));
  }

  editBlockField(blockId: string, key: BlockTextKey, value: string): boolean {
    return this.apply('text', days.editBlockField(this.project, this.currentDayId, blockId, key, value));
  }

  setBlockCuts(blockId: string, cutIds: readonly string[]): boolean {
    return this.apply('commit', days.setBlockCuts(this.project, this.currentDayId, blockId, cutIds));
  }

  setBlockParkImage(blockId: string, image: ImageRef | null): boolean {
    return this.apply('commit', days.setBlockParkImage(this.project, this.currentDayId, blockId, image));
  }

  /** Adds cuts to a block of any day. */
  assignCutsToBlock(blockId: string, cutIds: readonly string[]): boolean {
    return this.apply('commit', days.assignCutsToBlock(this.project, blockId, cutIds));
  }

  // ---- call sheet of the current day -----------------------------------------

  addCallGroup(): boolean {
    return this.apply('commit', callSheet.addCallGroup(this.project, this.currentDayId));
  }

  deleteCallGroup(index: number): boolean {
    return this.apply('commit', callSheet.deleteCallGroup(this.project, this.currentDayId, index));
  }

  moveCallGroup(from: number, to: number): boolean {
    return this.apply('commit', callSheet.moveCallGroup(this.project, this.currentDayId, from, to));
  }

  editCallGroup(index: number, key: CallGroupKey, value: string): boolean {
    return this.apply('text', callSheet.editCallGroup(this.project, this.currentDayId, index, key, value));
  }

  addVehicle(): boolean {
    return this.apply('commit', callSheet.addVehicle(this.project, this.currentDayId));
  }

  deleteVehicle(index: number): boolean {
    return this.apply('commit', callSheet.deleteVehicle(this.project, this.currentDayId, index));
  }

  editVehicle(index: number, key: VehicleKey, value: string): boolean {
    return this.apply('text', callSheet.editVehicle(this.project, this.currentDayId, index, key, value));
  }

  addNote(): boolean {
    return this.apply('commit', callSheet.addNote(this.project, this.currentDayId));
  }

  deleteNote(index: number): boolean {
    return this.apply('commit', callSheet.deleteNote(this.project, this.currentDayId, index));
  }

  editNote(index: number, text: string): boolean {
    return this.apply('text', callSheet.editNote(this.project, this.currentDayId, index, text));
  }

  // ---- contacts --------------------------------------------------------------

  addContact(role = '', onCall = true): boolean {
    return this.apply('commit', contacts.addContact(this.project, role, onCall));
  }

  deleteContact(index: number): boolean {
    return this.apply('commit', contacts.deleteContact(this.project, index));
  }

  editContact(index: number, key: ContactKey, value: string): boolean {
    return this.apply('text', contacts.editContact(this.project, index, key, value));
  }

  setContactOnCall(index: number, on: boolean): boolean {
    return this.apply('commit', contacts.setContactOnCall(this.project, index, on));
  }

  setStaffInDeck(on: boolean): boolean {
    return this.apply('commit', contacts.setStaffInDeck(this.project, on));
  }

  // ---- reference pages -------------------------------------------------------

  addRefItem(pageId: string): string | undefined {
    const planned = refs.addRefItem(this.project, pageId);
    this.apply('commit', planned);
    return planned?.value;
  }

  moveRefItem(pageId: string, fromId: string, toId: string): boolean {
    return this.apply('commit', refs.moveRefItem(this.project, pageId, fromId, toId));
  }

  deleteRefItem(pageId: string, itemId: string): boolean {
    return this.apply('commit', refs.deleteRefItem(this.project, pageId, itemId));
  }

  setRefImage(pageId: string, itemId: string, image: ImageRef | null, portrait?: boolean): boolean {
    return this.apply('commit', refs.setRefImage(this.project, pageId, itemId, image, portrait));
  }

  setRefCuts(pageId: string, itemId: string, cutIds: readonly string[]): boolean {
    return this.apply('commit', refs.setRefCuts(this.project, pageId, itemId, cutIds));
  }

  setRefVideoFile(
    pageId: string,
    itemId: string,
    videoFile: string,
    poster?: ImageRef | null,
    trimStart?: number,
    trimEnd?: number,
    portrait?: boolean,
  ): boolean {
    const video = { videoFile, poster, trimStart, trimEnd, portrait };
    return this.apply('commit', refs.setRefVideoFile(this.project, pageId, itemId, video));
  }

  editRefField(pageId: string, itemId: string, key: RefTextKey, value: string): boolean {
    return this.apply('text', refs.editRefField(this.project, pageId, itemId, key, value));
  }

  // ---- milestones -------------------------------------------------------------

  addMilestone(): string {
    const planned = milestones.addMilestone(this.project);
    this.apply('commit', planned);
    return planned.value;
  }

  deleteMilestone(id: string): boolean {
    return this.apply('commit', milestones.deleteMilestone(this.project, id));
  }

  setMilestoneDate(id: string, key: MilestoneDateKey, date: string): boolean {
    return this.apply('commit', milestones.setMilestoneDate(this.project, id, key, date));
  }

  editMilestoneLabel(id: string, label: string): boolean {
    return this.apply('text', milestones.editMilestoneLabel(this.project, id, label));
  }

  moveMilestone(id: string, delta: number): boolean {
    return this.apply('commit', milestones.moveMilestone(this.project, id, delta));
  }

  setMilestoneColor(id: string, color: string | null): boolean {
    return this.apply('commit', milestones.setMilestoneColor(this.project, id, color));
  }

  shiftMilestone(id: string, byDays: number, mode: ShiftMode | string): boolean {
    return this.apply('commit', milestones.shiftMilestone(this.project, id, byDays, mode));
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
