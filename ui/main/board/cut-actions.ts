// Cut actions reached from several places (toolbar, board, keyboard), so
// that each behaves the same wherever the user finds it.
import { boardLayout } from './board';
import type { Shell } from '../context';
import { focusAtEnd } from '../../kit/editing';

function shownPosition(shell: Shell, cutId: string | null): number {
  if (!cutId) return -1;
  return boardLayout(shell.store).shown.findIndex((cut) => cut.id === cutId);
}

/** A new cut after the given one (or at the end of the current film); the
 *  numbers from the new cut onwards flash, since they all moved. Actions
 *  that changed nothing flash nothing. */
export function addShotAfter(shell: Shell, cutId: string | null): void {
  shell.store.addCutAfter(cutId);
  shell.state.flashIndex = Math.max(0, shownPosition(shell, shell.store.selectedId));
  shell.render();
}

export function duplicatePrimary(shell: Shell): void {
  const id = shell.store.selectedId;
  if (!id) return;
  if (!shell.store.duplicateCut(id)) return;
  shell.state.flashIndex = 0;
  shell.render();
}

export function deleteSelection(shell: Shell): void {
  const { store } = shell;
  if (!store.selectedId) return;
  if (store.selectedIds.length > 1) store.deleteCuts([...store.selectedIds]);
  else store.deleteCut(store.selectedId);
}

export function addSubShot(shell: Shell): void {
  const id = shell.store.selectedId;
  if (!id) return;
  if (!shell.store.addSubShot(id)) return;
  shell.state.flashIndex = Math.max(0, shownPosition(shell, shell.store.selectedId));
  shell.render();
}

export function linkSelected(shell: Shell): void {
  if (!shell.store.groupCuts([...shell.store.selectedIds])) return;
  shell.state.flashIndex = 0;
  shell.render();
}

export function unlinkGroup(shell: Shell): void {
  const id = shell.store.selectedId;
  if (!id) return;
  if (!shell.store.dissolveGroup(id)) return;
  shell.state.flashIndex = 0;
  shell.render();
}

/** Shows a card's empty VO or Super row and puts the caret in it. */
export function openRow(shell: Shell, row: 'vo' | 'sup'): void {
  const id = shell.store.selectedId;
  if (!id) return;
  shell.state.openRows.add(`${id}:${row}`);
  shell.render();
  const card = [...shell.board.querySelectorAll<HTMLElement>('.cut')].find((el) => el.dataset.cut === id);
  focusAtEnd(card?.querySelector<HTMLElement>(`[data-field="${row}"]`));
}
