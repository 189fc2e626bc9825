// The storyboard toolbar at the foot of the window: what can be done with the
// current selection. Rebuilt on every board render and on "nuv:selchange".
import { cutLabels, labelText, tr, trFormat } from '../../core';
import type { Shell } from '../context';
import { boardActions, type BoardContext } from './board-actions';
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
  const context: BoardContext = { shell, element: null, target: null };
  const canAssign = boardActions.available('assign', context);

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
    setHtml(
      bar,
      html`${button('import', tr('＋ 匯入分鏡圖'), tr('選其他軟體輸出的分鏡圖檔（可多選），每張自動變成一顆 cut'))}
        <span class="tb-hint">${tr('外部軟體做的分鏡：多選圖檔一次帶入，拖曳排序、⌘/Shift 多選組連續鏡或指派到時段')}</span>`,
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
    html`<span class="tb-label">${trFormat('CUT {label}', { label: labelText(label?.label ?? '') })}</span>
    ${button('after', tr('新增 cut（插在後面）'))}
    ${button('sub', tr('＋ 連續鏡'))}
    ${grouped ? button('unlink', tr('拆除群組')) : ''}
    ${!cut.vo && !voOpen ? button('vo', tr('+ VO')) : ''}
    ${!cut.sup && !supOpen ? button('sup', tr('+ Super')) : ''}
    ${boardActions.available('sketch', context) ? button('sketch', html`✏️ ${tr('塗鴉')}`, tr('Apple Pencil／滑鼠塗鴉分鏡（Pencil 直接點縮圖也可）')) : ''}
    ${canAssign ? button('assign', tr('⇒ 指派到時段')) : ''}
    ${button('dup', tr('複製'))}
    ${button('hide', tr('隱藏'), tr('隱藏這顆（預覽/匯出看不見、不佔編號；點灰格顯示回來）'))}
    ${button('delete', tr('刪除'), '', 'danger')}
    ${grouped ? html`<span class="tb-hint">${tr('連續鏡：拖任一子鏡整組同行 · 拆除＝整組拆散')}</span>` : ''}`,
  );
}

export function bindToolbar(shell: Shell, bar: HTMLElement): void {
  bar.addEventListener('click', (event) => {
    const hit = boardActions.clicked(event.target as Element, bar);
    if (hit) boardActions.perform(hit.action, { shell, element: null, target: event.target as Element }, hit.argument);
  });
}
