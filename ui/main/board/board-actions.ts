// Everything the storyboard does on a click, a toolbar button or a key, in one
// table. Board clicks come in three phases: switches that act on the board as
// it is (even while touch selection is on), the add button (off in touch
// selection, where taps only pick cards), and card clicks that first move the
// selection and then act on it.
import { cutLabels, tr, trFormat } from '../../core';
import { ActionTable, commandKey, keyName, type Action } from '../../kit/actions';
import { asText } from '../../kit/html';
import type { Shell } from '../context';
import { markTouched } from './card-cache';
import { boardLayout } from './board';
import { voScriptText } from './vo-script';
import { addShotAfter, addSubShot, deleteSelection, duplicatePrimary, linkSelected, openRow, unlinkGroup } from './cut-actions';

export interface BoardContext {
  shell: Shell;
  /** The clicked element carrying the action's attribute; null for keys and toolbar buttons. */
  element: HTMLElement | null;
  /** What the pointer actually hit. */
  target: Element | null;
}

export type ClickPhase = 'switch' | 'add' | 'card';

export interface BoardAction extends Action<BoardContext> {
  /** For board clicks: when in the click it acts (see above). */
  readonly phase?: ClickPhase;
}

const copiedMs = 1200;

export function cardById(board: HTMLElement, cutId: string): HTMLElement | undefined {
  return [...board.querySelectorAll<HTMLElement>('.cut[data-cut]')].find((el) => el.dataset.cut === cutId);
}

function replayFlash(number: Element | null): void {
  if (!number) return;
  markTouched(number);
  number.classList.remove('flash');
  void (number as HTMLElement).offsetWidth;
  number.classList.add('flash');
}

async function copyPlainText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // The clipboard API can be refused (no permission, no focus); the
    // selection-and-copy route still works there.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.cssText = 'position:fixed;left:-9999px;top:0;opacity:0';
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    area.remove();
    return copied;
  }
}

async function copyAll(shell: Shell, button: HTMLElement): Promise<void> {
  const ok = await copyPlainText(voScriptText(boardLayout(shell.store).shown));
  if (!ok) return;
  const label = button.textContent;
  markTouched(button);
  button.textContent = tr('已複製');
  setTimeout(() => {
    if (button.isConnected) button.textContent = label;
  }, copiedMs);
}

function jumpTo(shell: Shell, cutId: string): void {
  const card = cardById(shell.board, cutId);
  if (!card) return;
  card.scrollIntoView({ behavior: 'smooth', block: 'center' });
  replayFlash(card.querySelector('.cut-no'));
}

function cutOf(shell: Shell, id: string | undefined) {
  return id ? shell.store.get().cuts.find((cut) => cut.id === id) : undefined;
}

function cutLabelOf(shell: Shell, cutId: string): string {
  const project = shell.store.get();
  return cutLabels(project.cuts, project.films).get(cutId)?.label ?? '';
}

function deleteFilm(shell: Shell, filmId: string): void {
  const { store } = shell;
  const project = store.get();
  const film = project.films.find((f) => f.id === filmId);
  if (!film) return;
  const n = project.cuts.filter((cut) => cut.filmId === filmId).length;
  if (confirm(trFormat('刪除「{name}」？此路的 {n} 顆分鏡（含 Rundown 指派）會一併刪除。', { name: asText(film.name), n }))) store.deleteFilm(filmId);
}

function saveImage(shell: Shell, cutId: string): void {
  const { store } = shell;
  const cut = cutOf(shell, cutId);
  const image = store.scoutMode ? cut?.scoutRef : cut?.imageRef;
  if (!cut || !image) return;
  const title = asText(store.get().meta.title).trim() || (store.scoutMode ? '場勘' : '分鏡');
  void shell.features.intake.saveImageFile(image, `${title}_CUT${cutLabelOf(shell, cut.id) || cut.id}`);
}

async function assignToBlock(shell: Shell): Promise<void> {
  const { store } = shell;
  const pick = shell.features.blockPicker;
  if (!pick || !store.selectedId) return;
  // The selection at the time of the click is what gets assigned, whatever
  // happens while the picker is open.
  const ids = store.selectedIds.length > 1 ? [...store.selectedIds] : [store.selectedId];
  const blockId = await pick(store);
  if (blockId) store.assignCutsToBlock(blockId, ids);
}

async function importFrames(shell: Shell): Promise<void> {
  const images = await shell.features.intake.pickBoardImages(shell.store.get().aspect ?? '16:9');
  if (images.length > 0) shell.store.addCutsFromImages(images);
}

/** The toolbar acts on the selection, so a cut the user can no longer see
 *  leaves it: nothing may be duplicated or deleted out of sight. */
function hideFromHead(shell: Shell, cutId: string): void {
  const { store } = shell;
  store.setHidden(cutId, true);
  if (store.selectedIds.includes(cutId)) store.toggleSelect(cutId);
  else if (store.selectedId === cutId) store.select(null);
}

const hasSelection = ({ shell }: BoardContext) => !!shell.store.selectedId;
const toolbar = (value: string) => ({ data: 'tb', value });

const rows: BoardAction[] = [
    // The board as it is.
    { phase: 'switch', name: 'hide-cut', click: { data: 'hide' }, perform: ({ shell }, id) => void (id && hideFromHead(shell, id)) },
    { phase: 'switch', name: 'show-cuts', click: { data: 'showcuts' }, perform: ({ shell }, ids) => void (ids && shell.store.showCuts(JSON.parse(ids) as string[])) },
    { phase: 'switch', name: 'dense', click: { data: 'dense' }, perform: ({ shell }, dense) => shell.store.setPortraitDense(dense === '1') },
    {
      phase: 'switch',
      name: 'show-field',
      click: { data: 'showfield' },
      perform: ({ shell: { store } }, field) => {
        if (field === 'shot') store.setShowShot(!store.showShot);
        else if (field === 'sec') store.setShowSec(!store.showSec);
        else if (field === 'vo') store.setShowVoScript(!store.showVoScript);
        else return false;
      },
    },
    { phase: 'switch', name: 'copy-vo', click: { data: 'vocopy' }, perform: ({ shell, element }) => void (element && copyAll(shell, element)) },
    { phase: 'switch', name: 'jump-to-cut', click: { data: 'voline' }, perform: ({ shell }, id) => void (id && jumpTo(shell, id)) },
    { phase: 'switch', name: 'scout-mode', click: { data: 'scoutmode' }, perform: ({ shell }, on) => shell.store.setScoutMode(on === '1') },
    { phase: 'switch', name: 'add-film', click: { data: 'addfilm' }, perform: ({ shell }) => void shell.store.addFilm() },
    { phase: 'switch', name: 'delete-film', click: { data: 'delfilm' }, perform: ({ shell }, id) => void (id && deleteFilm(shell, id)) },
    {
      phase: 'switch',
      name: 'film-tab',
      click: { data: 'film' },
      // Typing into the tab's name field is not a switch.
      perform: ({ shell, target }, id) => (id && !target?.closest('[contenteditable="true"]') ? shell.store.setFilm(id) : false),
    },
    { phase: 'add', name: 'add-cut', click: { data: 'addcut' }, perform: ({ shell }) => addShotAfter(shell, shell.store.selectedId) },

    // Card clicks: the selection first, then the action.
    { name: 'import-scout', phase: 'card', click: { data: 'importscout' }, available: ({ shell }) => !!shell.features.camera, perform: ({ shell }) => shell.features.camera?.importCameraPackage(shell.store) },
    {
      name: 'clear-all-scout',
      phase: 'card',
      click: { data: 'clearallscout' },
      perform: ({ shell: { store } }) => {
        const n = store.get().cuts.filter((cut) => cut.scoutRef).length;
        if (confirm(trFormat('刪除本案全部 {n} 張場勘圖？分鏡圖不受影響（⌘Z 可復原）。', { n }))) store.clearAllScout();
      },
    },
    {
      name: 'clear-scout',
      phase: 'card',
      click: { data: 'clearscout' },
      perform: ({ shell: { store } }, id) => {
        if (id && confirm(tr('刪除這張場勘圖？分鏡圖不受影響（可 ⌘Z 復原）。'))) store.clearScout(id);
      },
    },
    { name: 'save-image', phase: 'card', click: { data: 'saveimg' }, perform: ({ shell }, id) => void (id && saveImage(shell, id)) },
    { name: 'recrop-scout', phase: 'card', click: { data: 'scoutimg' }, perform: ({ shell }, id) => void (id && shell.features.intake.recropScoutPhoto(shell.store, id)) },
    {
      name: 'add-scout',
      phase: 'card',
      click: { data: 'scout' },
      perform: ({ shell }, id) => (id && !cutOf(shell, id)?.scoutRef ? shell.features.intake.chooseScoutPhoto(shell.store, id) : false),
    },
    { name: 'sketch-frame', phase: 'card', click: { data: 'sketch' }, available: ({ shell }) => !!shell.features.sketch, perform: ({ shell }, id) => void (id && shell.features.sketch?.openSketchEditor(shell.store, id)) },
    {
      name: 'frame',
      phase: 'card',
      click: { data: 'thumb' },
      perform: ({ shell }, id) => {
        const cut = cutOf(shell, id);
        if (!id || !cut) return false;
        const sketch = shell.features.sketch;
        if (sketch && (cut.sketch || shell.state.pointerType === 'pen')) sketch.openSketchEditor(shell.store, id);
        else shell.features.intake.editCutImage(shell.store, id);
      },
    },

    // The toolbar and the keys.
    { name: 'import-frames', click: toolbar('import'), perform: ({ shell }) => void importFrames(shell) },
    { name: 'add-after', click: toolbar('after'), keyTest: (e) => keyName(e) === 'Enter' && !commandKey(e) && !e.altKey, perform: ({ shell }) => addShotAfter(shell, shell.store.selectedId) },
    { name: 'duplicate', click: toolbar('dup'), keyTest: (e) => commandKey(e) && keyName(e) === 'd', perform: ({ shell }) => duplicatePrimary(shell) },
    { name: 'delete', click: toolbar('delete'), keyTest: (e) => keyName(e) === 'Backspace' || keyName(e) === 'Delete', available: hasSelection, perform: ({ shell }) => deleteSelection(shell) },
    { name: 'delete-selected', click: toolbar('delsel'), available: hasSelection, perform: ({ shell: { store } }) => store.deleteCuts([...store.selectedIds]) },
    { name: 'add-sub-shot', click: toolbar('sub'), available: hasSelection, perform: ({ shell }) => addSubShot(shell) },
    { name: 'unlink', click: toolbar('unlink'), available: hasSelection, perform: ({ shell }) => unlinkGroup(shell) },
    { name: 'link', click: toolbar('link'), available: hasSelection, perform: ({ shell }) => linkSelected(shell) },
    { name: 'open-vo', click: toolbar('vo'), available: hasSelection, perform: ({ shell }) => openRow(shell, 'vo') },
    { name: 'open-super', click: toolbar('sup'), available: hasSelection, perform: ({ shell }) => openRow(shell, 'sup') },
    {
      name: 'sketch',
      click: toolbar('sketch'),
      available: (ctx) => hasSelection(ctx) && !!ctx.shell.features.sketch,
      perform: ({ shell }) => shell.features.sketch?.openSketchEditor(shell.store, shell.store.selectedId!),
    },
    { name: 'assign', click: toolbar('assign'), available: (ctx) => hasSelection(ctx) && !!ctx.shell.features.blockPicker, perform: ({ shell }) => void assignToBlock(shell) },
    {
      name: 'hide',
      click: toolbar('hide'),
      available: hasSelection,
      perform: ({ shell: { store } }) => {
        store.setHidden(store.selectedId!, true);
        store.select(null);
      },
    },
    {
      name: 'delete-scout',
      click: toolbar('delscout'),
      available: hasSelection,
      perform: ({ shell: { store } }) => {
        const cuts = store.get().cuts;
        const withScout = store.selectedIds.filter((id) => cuts.some((cut) => cut.id === id && cut.scoutRef));
        if (withScout.length > 0 && confirm(trFormat('刪除選取的 {n} 張場勘圖？分鏡圖不受影響（可復原）。', { n: withScout.length }))) {
          store.clearScoutMany(withScout);
        }
      },
    },
    { name: 'done', click: toolbar('done'), available: hasSelection, perform: ({ shell }) => shell.store.select(null) },
];

export const boardActions = new ActionTable<BoardContext>(rows);

export function clickPhase(action: Action<BoardContext>): ClickPhase | undefined {
  return (action as BoardAction).phase;
}
