// The editor's toolbar and popovers as markup of the editor's state. Texts
// are the editor's own, in Chinese only.
import { html, type SafeHtml } from '../../kit/html';
import { presetColors, swatchColors, type BrushSettings } from './settings';
import { maxExtraLayers, tools, type LayerId, type Sketch, type Tool } from './sketch-model';

export type EditorTool = Tool | 'eraser' | 'select';
export type Popover = 'brush' | 'layers' | 'color' | 'help' | null;

const brushNames: Record<Tool, string> = { pen: '筆', marker: '麥克筆', pencil: '鉛筆', ink: '墨筆' };

export interface ToolbarState {
  tool: EditorTool;
  /** The brush whose size and colour show: the tool, or the last brush while erasing or selecting. */
  brush: Tool;
  settings: BrushSettings;
  layerName: string;
  underlay: boolean;
  canUndo: boolean;
  canRedo: boolean;
}

export function toolbarView({ tool, brush, settings, layerName, underlay, canUndo, canRedo }: ToolbarState): SafeHtml {
  const inactive = tool === 'eraser' || tool === 'select';
  const f = (settings.sizes[brush] - 0.5) / 1.7;
  const customActive = settings.custom !== null && settings.color === settings.custom;
  return html`
      <button type="button" class="sk-btn${!inactive ? ' on' : ''}" data-sk="brush" title="筆刷清單：點一下換筆（每支筆各自記住粗細與顏色）">筆刷：${brushNames[brush]}</button>
      <button type="button" class="sk-btn${tool === 'eraser' ? ' on' : ''}" data-sk="eraser">橡皮擦</button>
      <button type="button" class="sk-btn${tool === 'select' ? ' on' : ''}" data-sk="select" title="圈起來＝選取（只選目前圖層）；框內拖＝移動、角把手＝等比縮放">選取</button>
      <div class="sk-size${inactive ? ' dim' : ''}" data-sk="size" title="筆刷粗細：拖著調（筆／麥克筆各自記住，中點有吸附）"><div class="sk-track"></div><div class="sk-knob" style="left:${(10 + f * 92).toFixed(1)}px"></div></div>
      <div class="sk-colors${inactive ? ' dim' : ''}">
        ${presetColors.map((c) => html`<button type="button" class="sk-swatch${settings.color === c ? ' on' : ''}" data-color="${c}" style="background:${c}"></button>`)}
        <button type="button" class="sk-swatch sk-custom${customActive ? ' on' : ''}" data-sk="custom" title="自訂顏色" style="${settings.custom ? `background:${settings.custom}` : ''}">${settings.custom ? '' : '＋'}</button>
      </div>
      <button type="button" class="sk-btn" data-sk="layers" title="圖層清單：場景畫構圖、人物畫表演與運鏡（複製 cut 只重畫人物層）；最多再加 4 層自訂圖層，疊在人物上方">圖層：${layerName}</button>
      <button type="button" class="sk-btn" data-sk="underlay" title="勘景照半透明墊底沿描——不會畫畫也能構圖正確；輸出的塗鴉不含墊底">${underlay ? '✕ 墊底' : '＋ 墊底'}</button>
      <button type="button" class="sk-btn" data-sk="undo" title="復原"${canUndo ? '' : ' disabled'}>↶</button>
      <button type="button" class="sk-btn" data-sk="redo" title="重做"${canRedo ? '' : ' disabled'}>↷</button>
      <button type="button" class="sk-btn" data-sk="clear">清除本層</button>
      <button type="button" class="sk-btn" data-sk="help">?</button>
      <span class="sk-gap"></span>
      <button type="button" class="sk-btn" data-sk="cancel">取消</button>
      <button type="button" class="sk-btn primary" data-sk="done">完成</button>`;
}

export interface PopoverState {
  tool: EditorTool;
  working: Sketch;
  layer: LayerId;
  /** The colour the colour popover shows, exactly as in use. */
  popColor: string;
  hsl: { h: number; s: number; l: number };
  saved: readonly string[];
  markedSaved: string | null;
}

/** A popover's markup; the brush menu's preview canvases are drawn by the caller. */
export function popoverView(kind: Exclude<Popover, null>, state: PopoverState): SafeHtml {
  const { tool, working, layer, popColor: color, hsl, saved, markedSaved } = state;
  if (kind === 'brush') {
    return html`<div class="sk-menu">${tools.map(
      (t) => html`<button type="button" class="sk-row${tool === t ? ' on' : ''}" data-brush="${t}"><span>${brushNames[t]}</span><canvas width="76" height="22" data-preview="${t}"></canvas></button>`,
    )}</div>`;
  }
  if (kind === 'layers') {
    const extra = working.extra ?? [];
    const full = extra.length >= maxExtraLayers;
    const rows: SafeHtml[] = [];
    for (let i = extra.length - 1; i >= 0; i--) {
      const entry = extra[i];
      rows.push(html`<div class="sk-layer${layer === i ? ' on' : ''}${entry.hidden ? ' hidden' : ''}" data-layer="${i}">
          <span class="sk-grip" data-grip="${i}" title="拖曳調整圖層順序">⠿</span>
          <button type="button" class="sk-eye" data-eye="${i}" title="${entry.hidden ? '顯示' : '隱藏'}">${entry.hidden ? '◌' : '◉'}</button>
          <span class="sk-lname" data-rename="${i}" title="點作用中的圖層名稱＝改名">${entry.name}</span>
          <button type="button" class="sk-del" data-del="${i}">✕</button>
        </div>`);
    }
    return html`<div class="sk-menu sk-layers">
        <button type="button" class="sk-row" data-sk="addlayer"${full ? ' disabled' : ''}>＋ 新增圖層${full ? '（已達上限）' : ''}</button>
        ${rows}
        <div class="sk-layer${layer === 'figure' ? ' on' : ''}" data-layer="figure"><span class="sk-lname">人物</span></div>
        <div class="sk-layer${layer === 'scene' ? ' on' : ''}" data-layer="scene"><span class="sk-lname">場景</span></div>
      </div>`;
  }
  if (kind === 'color') {
    return html`<div class="sk-menu sk-colorpop">
        <div class="sk-swatches">${swatchColors.map((c) => html`<button type="button" class="sk-swatch" data-pick="${c}" style="background:${c}"></button>`)}</div>
        <label>色相<input type="range" min="0" max="360" value="${hsl.h}" data-hsl="h"></label>
        <label>飽和度<input type="range" min="0" max="100" value="${hsl.s}" data-hsl="s"></label>
        <label>明度<input type="range" min="8" max="92" value="${hsl.l}" data-hsl="l"></label>
        <div class="sk-preview"><span style="background:${color}"></span><code>${color}</code></div>
        <div class="sk-savedtitle">我的顏色</div>
        <div class="sk-swatches">${saved.map((c) => html`<button type="button" class="sk-swatch${markedSaved === c ? ' marked' : ''}" data-saved="${c}" style="background:${c}">${markedSaved === c ? '✕' : ''}</button>`)}</div>
        <button type="button" class="sk-btn primary" data-sk="usecolor">使用這個顏色</button>
      </div>`;
  }
  return html`<div class="sk-menu sk-help">
        <p>Apple Pencil／滑鼠作畫，手指不會誤觸</p>
        <p><b>雙指輕點＝復原、三指輕點＝重做</b>（塗鴉內專用）</p>
        <p>橡皮擦＝擦到哪消到哪（只擦目前圖層）</p>
        <p>選取＝圈起來拖著走、拉角落等比縮放</p>
        <p>粗細拉桿與顏色＝筆／麥克筆各自記住</p>
        <p>自訂色按確認會存進「我的顏色」，長按色塊可刪除</p>
        <p>完成＝存進分鏡格，之後點縮圖可回來繼續改</p>
      </div>`;
}
