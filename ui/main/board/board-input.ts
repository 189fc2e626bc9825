// Pointer, click, focus and drag handling of the storyboard, installed once
// on the board container. The board is rebuilt on every store render, so all
// handlers are delegated and look their cut up by id each time.
import { cutLabels, tr, trFormat } from '../../core';
import { boardLayout, refreshVoPanel } from './board';
import { markTouched } from './card-cache';
import type { Shell } from '../context';
import { addShotAfter } from './cut-actions';
import { bindEditKeys, fieldText, focusAtEnd, isEditableText, saveKeepingFocus } from '../../kit/editing';
import { feature } from '../features';
import { asText } from '../../kit/html';
import { bindDragReorder } from '../../kit/reorder';
import { voScriptText } from './vo-script';

const longPressMs = 450;
/** Horizontal plus vertical travel that turns a press into a scroll. */
const longPressSlop = 8;
const scoutClearShownMs = 4000;
const copiedMs = 1200;

function cardOf(element: Element | null): HTMLElement | null {
  return element?.closest<HTMLElement>('.cut[data-cut]') ?? null;
}

function cardById(board: HTMLElement, cutId: string): HTMLElement | undefined {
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

export function bindBoard(shell: Shell): void {
  const { store, state, board } = shell;
  let press: { pointerId: number; x: number; y: number; timer: number } | null = null;
  let swallowClick = false;
  let scoutClearUntil = 0;

  const stopPress = () => {
    if (press) clearTimeout(press.timer);
    press = null;
  };

  board.addEventListener('pointerdown', (event) => {
    state.pointerType = event.pointerType || 'mouse';
    swallowClick = false;
    stopPress();
    // In touch selection a tap only picks the card: no caret, no focus.
    if (store.touchSelect && cardOf(event.target as Element)) event.preventDefault();
    if (event.pointerType === 'mouse') return;
    const target = event.target as Element;
    const scoutGroup = target.closest('.scout-group');
    if (scoutGroup) {
      press = {
        pointerId: event.pointerId,
        x: event.clientX,
        y: event.clientY,
        timer: window.setTimeout(() => {
          press = null;
          swallowClick = true;
          scoutClearUntil = Date.now() + scoutClearShownMs;
          showScoutClear();
          setTimeout(showScoutClear, scoutClearShownMs + 20);
        }, longPressMs),
      };
      return;
    }
    const card = cardOf(target);
    if (!card || target.closest('.cut-head') || isEditableText(target) || target.closest('[contenteditable="true"]')) return;
    const cutId = card.dataset.cut!;
    press = {
      pointerId: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      timer: window.setTimeout(() => {
        press = null;
        swallowClick = true;
        longPressSelect(cutId);
      }, longPressMs),
    };
  });
  board.addEventListener('pointermove', (event) => {
    if (press && event.pointerId === press.pointerId && Math.abs(event.clientX - press.x) + Math.abs(event.clientY - press.y) > longPressSlop) stopPress();
  });
  board.addEventListener('pointerup', stopPress);
  board.addEventListener('pointercancel', stopPress);
  // A held finger would otherwise also raise the system's context menu.
  board.addEventListener('contextmenu', (event) => {
    if (state.pointerType !== 'mouse' && cardOf(event.target as Element)) event.preventDefault();
  });

  function showScoutClear(): void {
    const group = board.querySelector('.scout-group');
    if (!group) return;
    const reveal = Date.now() < scoutClearUntil;
    if (group.classList.contains('reveal') !== reveal) markTouched(group);
    group.classList.toggle('reveal', reveal);
  }

  function longPressSelect(cutId: string): void {
    (document.activeElement as HTMLElement | null)?.blur?.();
    const wasOn = store.touchSelect;
    store.touchSelect = true;
    if (!store.isSelected(cutId)) store.toggleSelect(cutId);
    else if (!wasOn) store.select(cutId);
    else shell.renderToolbar();
  }

  board.addEventListener('click', (event) => {
    const target = event.target as Element;
    if (swallowClick) {
      swallowClick = false;
      event.preventDefault();
      return;
    }
    const data = (selector: string, key: string) => target.closest<HTMLElement>(selector)?.dataset[key];

    const hide = data('[data-hide]', 'hide');
    if (hide) return store.setHidden(hide, true);
    const showIds = data('[data-showcuts]', 'showcuts');
    if (showIds) return store.showCuts(JSON.parse(showIds) as string[]);
    const dense = data('[data-dense]', 'dense');
    if (dense) return store.setPortraitDense(dense === '1');
    const field = data('[data-showfield]', 'showfield');
    if (field === 'shot') return store.setShowShot(!store.showShot);
    if (field === 'sec') return store.setShowSec(!store.showSec);
    if (field === 'vo') return store.setShowVoScript(!store.showVoScript);
    const copy = target.closest<HTMLElement>('[data-vocopy]');
    if (copy) return void copyAll(copy);
    const line = data('[data-voline]', 'voline');
    if (line) return jumpTo(line);
    const scoutMode = data('[data-scoutmode]', 'scoutmode');
    if (scoutMode) return store.setScoutMode(scoutMode === '1');
    if (target.closest('[data-addfilm]')) return store.addFilm();
    const delFilm = data('[data-delfilm]', 'delfilm');
    if (delFilm) return deleteFilm(delFilm);
    const tab = data('[data-film]', 'film');
    if (tab && !target.closest('[contenteditable="true"]')) return store.setFilm(tab);

    const card = cardOf(target);
    if (store.touchSelect) {
      // Touch selection: taps only pick cards; nothing else reacts.
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!card) return;
      const cutId = card.dataset.cut!;
      store.toggleSelect(cutId, true);
      if (store.selectedIds.length === 0) {
        store.select(null);
        return;
      }
      card.classList.toggle('sel', store.isSelected(cutId));
      markTouched(card);
      document.dispatchEvent(new Event('nuv:selchange'));
      return;
    }
    if (target.closest('[data-addcut]')) return addShotAfter(shell, store.selectedId);

    const cutId = card?.dataset.cut ?? null;
    if (cutId && (event.metaKey || event.ctrlKey)) store.toggleSelect(cutId);
    else if (cutId && event.shiftKey && store.selectedId) store.selectRange(cutId);
    else if (isEditableText(target) || target.closest('[contenteditable="true"]')) return;
    else {
      store.select(cutId);
      if (cutId && !target.closest('.cut-head, .cut-thumb')) {
        focusAtEnd(cardById(board, cutId)?.querySelector<HTMLElement>('[data-field="desc"]'));
      }
    }
    cardActions(target);
  });

  // Actions that act on what the click just selected.
  function cardActions(target: Element): void {
    const project = store.get();
    const cutOf = (id: string | undefined) => (id ? project.cuts.find((cut) => cut.id === id) : undefined);
    if (target.closest('[data-importscout]')) {
      feature('importCameraPackage')?.(store);
      return;
    }
    if (target.closest('[data-clearallscout]')) {
      const n = project.cuts.filter((cut) => cut.scoutRef).length;
      if (confirm(trFormat('刪除本案全部 {n} 張場勘圖？分鏡圖不受影響（⌘Z 可復原）。', { n }))) store.clearAllScout();
      return;
    }
    const clearScout = target.closest<HTMLElement>('[data-clearscout]')?.dataset.clearscout;
    if (clearScout) {
      if (confirm(tr('刪除這張場勘圖？分鏡圖不受影響（可 ⌘Z 復原）。'))) store.clearScout(clearScout);
      return;
    }
    const saveId = target.closest<HTMLElement>('[data-saveimg]')?.dataset.saveimg;
    const save = feature('saveImageFile');
    if (saveId) {
      const cut = cutOf(saveId);
      const image = store.scoutMode ? cut?.scoutRef : cut?.imageRef;
      if (cut && image && save) {
        const title = asText(project.meta.title).trim() || (store.scoutMode ? '場勘' : '分鏡');
        void save(image, `${title}_CUT${cutLabelOf(cut.id) || cut.id}`);
      }
      return;
    }
    const scoutImage = target.closest<HTMLElement>('[data-scoutimg]')?.dataset.scoutimg;
    if (scoutImage) {
      feature('recropScoutPhoto')?.(store, scoutImage);
      return;
    }
    const addScout = target.closest<HTMLElement>('[data-scout]')?.dataset.scout;
    if (addScout && !cutOf(addScout)?.scoutRef) {
      feature('chooseScoutPhoto')?.(store, addScout);
      return;
    }
    const sketch = target.closest<HTMLElement>('[data-sketch]')?.dataset.sketch;
    if (sketch) {
      feature('openSketchEditor')?.(store, sketch);
      return;
    }
    const thumb = target.closest<HTMLElement>('[data-thumb]')?.dataset.thumb;
    const cut = cutOf(thumb);
    if (thumb && cut) {
      const openSketch = feature('openSketchEditor');
      if (openSketch && (cut.sketch || state.pointerType === 'pen')) openSketch(store, thumb);
      else feature('editCutImage')?.(store, thumb);
    }
  }

  function cutLabelOf(cutId: string): string {
    const project = store.get();
    return cutLabels(project.cuts, project.films).get(cutId)?.label ?? '';
  }

  async function copyAll(button: HTMLElement): Promise<void> {
    const ok = await copyPlainText(voScriptText(boardLayout(store).shown));
    if (!ok) return;
    const label = button.textContent;
    markTouched(button);
    button.textContent = tr('已複製');
    setTimeout(() => {
      if (button.isConnected) button.textContent = label;
    }, copiedMs);
  }

  function jumpTo(cutId: string): void {
    const card = cardById(board, cutId);
    if (!card) return;
    card.scrollIntoView({ behavior: 'smooth', block: 'center' });
    replayFlash(card.querySelector('.cut-no'));
  }

  function deleteFilm(filmId: string): void {
    const project = store.get();
    const film = project.films.find((f) => f.id === filmId);
    if (!film) return;
    const n = project.cuts.filter((cut) => cut.filmId === filmId).length;
    if (confirm(trFormat('刪除「{name}」？此路的 {n} 顆分鏡（含 Rundown 指派）會一併刪除。', { name: asText(film.name), n }))) store.deleteFilm(filmId);
  }

  // A card typed into no longer matches its rendered markup.
  board.addEventListener('input', (event) => markTouched(event.target as Element));

  board.addEventListener('focusout', (event) => {
    const field = event.target;
    if (!(field instanceof HTMLElement) || !field.isContentEditable) return;
    // A field removed by a render still gets saved, but not from inside that render.
    if (field.isConnected) saveKeepingFocus(event, () => saveField(field));
    else queueMicrotask(() => saveField(field));
  });

  function saveField(field: HTMLElement): void {
    const text = fieldText(field);
    const filmId = field.dataset.filmname;
    if (filmId) {
      store.renameFilm(filmId, text.trim());
      return;
    }
    const cutId = field.dataset.cut;
    const key = field.dataset.field;
    if (!cutId || !key) return;
    if (key === 'sec') {
      store.editSec(cutId, text);
      refreshVoPanel(store, board);
      return;
    }
    if (key !== 'desc' && key !== 'vo' && key !== 'sup' && key !== 'shot') return;
    const value = text.trim();
    store.editField(cutId, key, value);
    if ((key === 'vo' || key === 'sup') && value === '') state.openRows.delete(`${cutId}:${key}`);
    if (key === 'vo') refreshVoPanel(store, board);
  }

  bindEditKeys(board);

  bindDragReorder(
    board,
    '.cut-head',
    '.cut',
    (item) => item.dataset.cut,
    (dragged, target) => {
      const before = store.get().cuts.map((cut) => cut.id).join(' ');
      store.moveGroup(dragged, target);
      if (store.get().cuts.map((cut) => cut.id).join(' ') === before) return;
      state.flashIndex = 0;
      shell.render();
    },
  );

  // Keeps the scout "✕" revealed across renders during its touch window.
  shell.afterBoardRender = showScoutClear;
}
