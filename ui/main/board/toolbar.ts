// The storyboard toolbar at the foot of the window: what can be done with the
// current selection. Rebuilt on every board render and on "nuv:selchange".
import { cutLabels, tr, trFormat } from '../../core';
import type { Shell } from '../context';
import { addShotAfter, addSubShot, duplicatePrimary, linkSelected, openRow, unlinkGroup } from './cut-actions';
import { feature } from '../features';
import { html, setHtml, type SafeHtml } from '../../kit/html';

function button(action: string, label: string | SafeHtml, title = '', extraClass = ''): SafeHtml {
  return html`<button type="button" class="tb-btn${extraClass ? ' ' + extraClass : ''}" data-tb="${action}"${title ? html` title="${title}"` : ''}>${label}</button>`;
}

export function renderToolbar(shell: Shell, bar: HTMLElement): void {
  const { store } = shell;
  document.body.classList.toggle('sel-mode', store.touchSelect);
  const project = store.get();
  const count = store.selectedIds.length;
  const multi = store.touchSelect ? count >= 1 : count > 1;
  const canAssign = !!feature('openBlockPicker');

  if (multi) {
    setHtml(
      bar,
      html`<span class="tb-label">${trFormat('已選 {n} 顆', { n: count })}</span>
      ${count > 1 ? button('link', tr('組成連續鏡')) : ''}
      ${canAssign ? button('assign', tr('⇒ 指派到時段')) : ''}
      ${store.scoutMode ? button('delscout', tr('刪場勘')) : ''}
      ${button('delsel', tr('刪除選取'), '', 'danger')}
      ${store.touchSelect ? button('done', tr('完成'), '', 'primary') : ''}
      <span class="tb-hint">${store.touchSelect ? tr('點卡片＝加選/取消 · 按「完成」結束') : tr('⌘ 點擊加選 · Shift 點擊連選')}</span>`,
    );
    return;
  }

  if (!store.selectedId) {
    const canImport = !!feature('pickBoardImages');
    setHtml(
      bar,
      canImport
        ? html`${button('import', tr('＋ 匯入分鏡圖'), tr('選其他軟體輸出的分鏡圖檔（可多選），每張自動變成一顆 cut'))}
          <span class="tb-hint">${tr('外部軟體做的分鏡：多選圖檔一次帶入，拖曳排序、⌘/Shift 多選組連續鏡或指派到時段')}</span>`
        : html``,
    );
    return;
  }

  const cut = project.cuts.find((c) => c.id === store.selectedId);
  // A selection that names no cut (deleted elsewhere) leaves the bar as it is.
  if (!cut) return;
  const label = cutLabels(project.cuts, project.films).get(cut.id);
  const grouped = !!label && label.groupSize > 1;
  const voOpen = shell.state.openRows.has(cut.id + ':vo');
  const supOpen = shell.state.openRows.has(cut.id + ':sup');
  setHtml(
    bar,
    html`<span class="tb-label">${trFormat('CUT {label}', { label: label?.label ?? '' })}</span>
    ${button('after', tr('新增 cut（插在後面）'))}
    ${button('sub', tr('＋ 連續鏡'))}
    ${grouped ? button('unlink', tr('拆除群組')) : ''}
    ${!cut.vo && !voOpen ? button('vo', tr('+ VO')) : ''}
    ${!cut.sup && !supOpen ? button('sup', tr('+ Super')) : ''}
    ${feature('openSketchEditor') ? button('sketch', html`✏️ ${tr('塗鴉')}`, tr('Apple Pencil／滑鼠塗鴉分鏡（Pencil 直接點縮圖也可）')) : ''}
    ${canAssign ? button('assign', tr('⇒ 指派到時段')) : ''}
    ${button('dup', tr('複製'))}
    ${button('hide', tr('隱藏'), tr('隱藏這顆（預覽/匯出看不見、不佔編號；點灰格顯示回來）'))}
    ${button('delete', tr('刪除'), '', 'danger')}
    ${grouped ? html`<span class="tb-hint">${tr('連續鏡：拖任一子鏡整組同行 · 拆除＝整組拆散')}</span>` : ''}`,
  );
}

async function assignToBlock(shell: Shell): Promise<void> {
  const { store } = shell;
  const pick = feature('openBlockPicker');
  if (!pick || !store.selectedId) return;
  // The selection at the time of the click is what gets assigned, whatever
  // happens while the picker is open.
  const ids = store.selectedIds.length > 1 ? [...store.selectedIds] : [store.selectedId];
  const blockId = await pick(store);
  if (blockId) store.assignCutsToBlock(blockId, ids);
}

async function importFrames(shell: Shell): Promise<void> {
  const pick = feature('pickBoardImages');
  if (!pick) return;
  const images = await pick(shell.store.get().aspect ?? '16:9');
  if (images.length > 0) shell.store.addCutsFromImages(images);
}

export function bindToolbar(shell: Shell, bar: HTMLElement): void {
  bar.addEventListener('click', (event) => {
    const action = (event.target as Element).closest<HTMLElement>('[data-tb]')?.dataset.tb;
    if (!action) return;
    const { store } = shell;
    if (action === 'import') {
      void importFrames(shell);
      return;
    }
    const primary = store.selectedId;
    if (!primary) return;
    switch (action) {
      case 'assign':
        void assignToBlock(shell);
        break;
      case 'done':
        store.select(null);
        break;
      case 'sketch':
        feature('openSketchEditor')?.(store, primary);
        break;
      case 'after':
        addShotAfter(shell, primary);
        break;
      case 'dup':
        duplicatePrimary(shell);
        break;
      case 'hide':
        store.setHidden(primary, true);
        store.select(null);
        break;
      case 'delete':
        store.deleteCut(primary);
        break;
      case 'link':
        linkSelected(shell);
        break;
      case 'delscout': {
        const cuts = store.get().cuts;
        const withScout = store.selectedIds.filter((id) => cuts.some((cut) => cut.id === id && cut.scoutRef));
        if (withScout.length > 0 && confirm(trFormat('刪除選取的 {n} 張場勘圖？分鏡圖不受影響（可復原）。', { n: withScout.length }))) {
          store.clearScoutMany(withScout);
        }
        break;
      }
      case 'delsel':
        store.deleteCuts([...store.selectedIds]);
        break;
      case 'sub':
        addSubShot(shell);
        break;
      case 'unlink':
        unlinkGroup(shell);
        break;
      case 'vo':
      case 'sup':
        openRow(shell, action);
        break;
    }
  });
}
