// Pointer, click, focus and drag handling of the storyboard, installed once
// on the board container. The board is rebuilt on every store render, so all
// handlers are delegated and look their cut up by id each time.
import { tr } from '../../core';
import { refreshSecondsTotals, refreshVoPanel } from './board';
import { markTouched } from './card-cache';
import type { Shell } from '../context';
import { boardActions, cardById, clickPhase } from './board-actions';
import { bindEditKeys, fieldText, focusAtEnd, isEditableText, saveKeepingFocus } from '../../kit/editing';
import { bindDragReorder } from '../../kit/reorder';

const longPressMs = 450;
/** Horizontal plus vertical travel that turns a press into a scroll. */
const longPressSlop = 8;
const scoutClearShownMs = 4000;

function cardOf(element: Element | null): HTMLElement | null {
  return element?.closest<HTMLElement>('.cut[data-cut]') ?? null;
}

export function bindBoard(shell: Shell): void {
  const { store, state, board } = shell;
  let press: { pointerId: number; x: number; y: number; timer: number } | null = null;
  let swallowClick = false;
  let scoutClearUntil = 0;
  // A press held still long enough acts once, and the click that ends it is swallowed.
  const startPress = (event: PointerEvent, onLongPress: () => void) => {
    press = {
      pointerId: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      timer: window.setTimeout(() => {
        press = null;
        swallowClick = true;
        onLongPress();
      }, longPressMs),
    };
  };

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
      startPress(event, () => {
        scoutClearUntil = Date.now() + scoutClearShownMs;
        showScoutClear();
        setTimeout(showScoutClear, scoutClearShownMs + 20);
      });
      return;
    }
    const card = cardOf(target);
    if (!card || target.closest('.cut-head') || isEditableText(target) || target.closest('[contenteditable="true"]')) return;
    const cutId = card.dataset.cut!;
    startPress(event, () => longPressSelect(cutId));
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

  const actions = boardActions;

  board.addEventListener('click', (event) => {
    const target = event.target as Element;
    if (swallowClick) {
      swallowClick = false;
      event.preventDefault();
      return;
    }
    const hit = actions.clicked(target, board);
    const phase = hit ? clickPhase(hit.action) : undefined;
    const perform = () => hit && actions.perform(hit.action, { shell, element: hit.element, target }, hit.argument);
    if (phase === 'switch' && perform()) return;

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
    if (phase === 'add') return void perform();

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
    if (phase === 'card') perform();
  });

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
      // The field shows what was kept ("3.5" for "３．５秒", nothing for "abc"),
      // not what was typed.
      const sec = store.get().cuts.find((cut) => cut.id === cutId)?.sec;
      const stored = typeof sec === 'number' ? String(sec) : '';
      if (field.textContent !== stored) {
        field.textContent = stored;
        markTouched(field);
      }
      refreshSecondsTotals(store, board);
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
      if (!store.moveGroup(dragged, target)) return;
      state.flashIndex = 0;
      shell.render();
    },
  );

  // Keeps the scout "✕" revealed across renders during its touch window.
  shell.afterBoardRender = showScoutClear;
}
