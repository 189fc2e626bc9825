// The sketch editor: a full-window overlay with a board-sized drawing surface.
// It edits a working copy of the cut's sketch (never the stored record) and
// hands the result to the store in one step on "完成".
import { aspectInfo, type ProjectStore } from '../../core';
import { namePrompt } from '../../kit/dialogs';
import { html, htmlElement, setHtml } from '../../kit/html';
import { isOverlayOpen, openOverlay, type OverlaySession } from '../../kit/overlay';
import { drawBrushStroke, fullPressureReference, penBase, prepareBrushTextures, resetLivePencil, updateCalibration } from './brushes';
import { hexToHsl, hslToHex, withSavedColor } from './colours';
import { FingerTaps, pointerPoints } from './editor-input';
import { liveTailBox, unionBox, type Box } from './live-tail';
import { loadSettings, presetColors, SettingsWriter, stateKey, swatchColors, type BrushSettings } from './settings';
import {
  addExtraLayer, allLayers, emptySketch, eraseAt, finishedSketch, hasAnyStroke, lassoSelect, layerExists, layerHidden,
  layerStrokes, makeStroke, minScale, moveExtraLayer, readSketch, removeExtraLayer, renameLayer, selectionBox, toggleHidden,
  transformStrokes, withLayerStrokes, type LayerId, type Sketch, type Tool,
} from './sketch-model';
import { drawStroke, markerOpacity, outlinePath } from './stroke-render';
import { drawBrushPreview, poolSurfaces, renderFrame } from './surfaces';
import { popoverView, toolbarView, type EditorTool, type Popover } from './views';
import './sketch.css';

export interface SketchEditorOptions {
  /** The open project's folder, for the per-project brush memory. */
  projectFolder(): string | null;
  /** Asks for a picture file and reads it as a working JPEG of the given longest
   *  side; null when cancelled; throws when the file cannot be read. */
  pickTracingPicture(longSide: number): Promise<string | null>;
}



const historyLimit = 50;

const photoQuestion = '這格已有照片。開塗鴉會把照片當「半透明墊底」讓你沿描——完成後這格顯示塗鴉（照片收在筆跡裡，可隨時回編輯器）。繼續？';

export function sketchEditor(options: SketchEditorOptions): { openSketchEditor(store: ProjectStore, cutId: string): void } {
  return { openSketchEditor: (store, cutId) => openSketchEditor(store, cutId, options) };
}

interface LiveStroke {
  tool: Tool;
  pts: number[][];
  reference: number;
  key: object;
}

type Gesture =
  | { kind: 'draw'; pointerId: number; stroke: LiveStroke }
  | { kind: 'erase'; pointerId: number; before: Sketch; erased: boolean }
  | { kind: 'lasso'; pointerId: number; points: number[][] }
  | { kind: 'move' | 'scale'; pointerId: number; last: [number, number]; snapshot: boolean };

export function openSketchEditor(store: ProjectStore, cutId: string, options: SketchEditorOptions): void {
  if (isOverlayOpen('sketch')) return;
  const cut = store.project.cuts.find((c) => c.id === cutId);
  if (!cut) return;
  let working: Sketch = cut.sketch ? readSketch(cut.sketch) : emptySketch();
  if (cut.imageRef && !cut.sketch) {
    if (!window.confirm(photoQuestion)) return;
    working = { ...working, underlay: cut.imageRef };
  }
  const initial = working;
  const aspect = aspectInfo(store.project.aspect);
  const W = aspect.boardWidth;
  const H = aspect.boardHeight;

  const key = stateKey(options.projectFolder(), store.project.films[0]?.id ?? null);
  const settings: BrushSettings = loadSettings(key);
  const writer = new SettingsWriter(key);

  let tool: EditorTool = settings.tool;
  let lastBrush: Tool = settings.tool;
  let layer: LayerId = working.scene.length > 0 ? 'figure' : 'scene';
  const undoList: Sketch[] = [];
  const redoList: Sketch[] = [];
  let gesture: Gesture | null = null;
  let lasso: number[][] | null = null;
  let selected: number[] = [];
  let pending: { dx: number; dy: number; k: number; ax: number; ay: number } | null = null;
  let popover: Popover = null;
  let frame = 0;
  let closedFlag = false;
  let markedSaved: string | null = null;
  let textureTimer: ReturnType<typeof setTimeout> | null = null;

  // The seventh pool surface is the pencil's scratch work, kept by the brushes.
  const [visible, belowFront, belowBack, aboveFront, aboveBack, current] = poolSurfaces(W, H);
  const surfaces = { belowFront, belowBack, aboveFront, aboveBack };
  const ctxOf = (c: HTMLCanvasElement) => c.getContext('2d')!;
  visible.className = 'sk-canvas';

  const root = htmlElement(html`<div class="sk-overlay">
    <div class="sk-panel">
      <div class="sk-toolbar"></div>
      <div class="sk-stage"></div>
      <div class="sk-pop" hidden></div>
    </div>
  </div>`);
  const toolbar = root.querySelector<HTMLElement>('.sk-toolbar')!;
  const stage = root.querySelector<HTMLElement>('.sk-stage')!;
  const pop = root.querySelector<HTMLElement>('.sk-pop')!;
  stage.appendChild(visible);

  // ---- composition -------------------------------------------------------

  let underlayImage: HTMLImageElement | null = null;
  let underlaySrc: string | null = null;
  let rebuildQueue: (() => void)[] = [];
  let firstBuild = true;
  let building = false;
  // Whether the shown surface holds the current layer surfaces everywhere
  // outside the live stroke's tail; while a stroke is drawn only the tail is
  // painted again, since in a software-rendered web view a frame costs in
  // proportion to the pixels it touches.
  let layersShown = false;
  let liveTail: Box | null = null;

  function loadUnderlay(): void {
    const src = typeof working.underlay === 'string' ? working.underlay : null;
    if (src === underlaySrc) return;
    underlaySrc = src;
    underlayImage = null;
    if (!src) return;
    const image = new Image();
    image.onload = () => {
      if (underlaySrc !== src || closedFlag) return;
      underlayImage = image;
      rebuild();
    };
    image.src = src;
  }

  /** Rebuilds the faded layers under and over the current one, a slice per frame. */
  function rebuild(): void {
    layersShown = false;
    loadUnderlay();
    const below = ctxOf(surfaces.belowBack);
    const above = ctxOf(surfaces.aboveBack);
    const queue: (() => void)[] = [];
    queue.push(() => {
      below.save();
      below.globalAlpha = 1;
      below.fillStyle = '#fff';
      below.fillRect(0, 0, W, H);
      if (underlayImage) {
        const scale = Math.max(W / underlayImage.naturalWidth, H / underlayImage.naturalHeight);
        const w = underlayImage.naturalWidth * scale;
        const h = underlayImage.naturalHeight * scale;
        below.globalAlpha = 0.45;
        below.drawImage(underlayImage, (W - w) / 2, (H - h) / 2, w, h);
      }
      below.restore();
      above.clearRect(0, 0, W, H);
    });
    const layers = allLayers(working);
    const at = layers.indexOf(layer);
    layers.forEach((id, i) => {
      if (i === at || layerHidden(working, id)) return;
      const target = i < at ? below : above;
      for (const stroke of layerStrokes(working, id)) queue.push(() => drawStroke(target, stroke, W, H, { alpha: 0.4 }));
    });
    rebuildQueue = queue;
    building = true;
    requestFrame();
  }

  function runRebuild(): void {
    layersShown = false;
    const start = performance.now();
    while (rebuildQueue.length && performance.now() - start < 12) rebuildQueue.shift()!();
    if (rebuildQueue.length === 0) {
      building = false;
      firstBuild = false;
      [surfaces.belowFront, surfaces.belowBack] = [surfaces.belowBack, surfaces.belowFront];
      [surfaces.aboveFront, surfaces.aboveBack] = [surfaces.aboveBack, surfaces.aboveFront];
    }
  }

  function redrawCurrent(direct = false): void {
    layersShown = false;
    const g = ctxOf(current);
    g.clearRect(0, 0, W, H);
    if (layerHidden(working, layer)) return;
    for (const stroke of layerStrokes(working, layer)) drawStroke(g, stroke, W, H, { direct });
    requestFrame();
  }

  function compose(): void {
    const g = ctxOf(visible);
    const live = gesture?.kind === 'draw' ? gesture.stroke : null;
    if (live && layersShown && !building && selected.length === 0 && !lasso) {
      // Outside the tail the live stroke is what the last frame showed.
      const tail = liveTailBox(live.pts, penBase[live.tool] * settings.sizes[live.tool], W, H);
      const region = unionBox(tail, liveTail);
      liveTail = tail;
      if (!region) return;
      g.save();
      g.beginPath();
      g.rect(region.x, region.y, region.w, region.h);
      g.clip();
      g.clearRect(region.x, region.y, region.w, region.h);
      for (const layerSurface of [surfaces.belowFront, current, surfaces.aboveFront]) {
        g.drawImage(layerSurface, region.x, region.y, region.w, region.h, region.x, region.y, region.w, region.h);
      }
      drawLive(g, live);
      g.restore();
      return;
    }
    g.clearRect(0, 0, W, H);
    const showBack = building && firstBuild;
    g.drawImage(showBack ? surfaces.belowBack : surfaces.belowFront, 0, 0);
    g.drawImage(current, 0, 0);
    g.drawImage(showBack ? surfaces.aboveBack : surfaces.aboveFront, 0, 0);
    if (live) drawLive(g, live);
    drawSelectionMarks(g);
    layersShown = !building;
    liveTail = live ? liveTailBox(live.pts, penBase[live.tool] * settings.sizes[live.tool], W, H) : null;
  }

  function drawLive(g: CanvasRenderingContext2D, live: LiveStroke): void {
    if (live.pts.length < 2) return;
    const size = settings.sizes[live.tool];
    const width = penBase[live.tool] * size;
    if (live.tool === 'pen' || live.tool === 'marker') {
      g.save();
      g.globalAlpha = live.tool === 'marker' ? markerOpacity : 1;
      g.fillStyle = settings.color;
      g.fill(outlinePath(live.tool, live.pts, width));
      g.restore();
    } else {
      drawBrushStroke(g, live.pts, live.tool, width, settings.color, 1, W, H, live.reference, live.key);
    }
  }

  function shownScale(): number {
    const rect = visible.getBoundingClientRect();
    return rect.width > 0 ? rect.width / W : 1;
  }

  function drawSelectionMarks(g: CanvasRenderingContext2D): void {
    const px = 1 / shownScale();
    g.save();
    g.strokeStyle = '#185fa5';
    g.lineWidth = 2 * px;
    g.setLineDash([8 * px, 6 * px]);
    const path = gesture?.kind === 'lasso' ? gesture.points : lasso;
    if (path && path.length > 1) {
      g.beginPath();
      path.forEach(([x, y], i) => (i === 0 ? g.moveTo(x, y) : g.lineTo(x, y)));
      if (gesture?.kind !== 'lasso') g.closePath();
      g.stroke();
    }
    const box = selectionBox(layerStrokes(working, layer), selected);
    if (box) {
      const grow = 6;
      g.strokeRect(box.x0 - grow, box.y0 - grow, box.x1 - box.x0 + 2 * grow, box.y1 - box.y0 + 2 * grow);
      g.setLineDash([]);
      g.fillStyle = '#fff';
      const half = 7 * px;
      for (const [x, y] of [[box.x0 - grow, box.y0 - grow], [box.x1 + grow, box.y0 - grow], [box.x0 - grow, box.y1 + grow], [box.x1 + grow, box.y1 + grow]]) {
        g.fillRect(x - half, y - half, 2 * half, 2 * half);
        g.strokeRect(x - half, y - half, 2 * half, 2 * half);
      }
    }
    g.restore();
  }

  function requestFrame(): void {
    if (frame || closedFlag) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      if (closedFlag) return;
      applyPending();
      if (building) runRebuild();
      compose();
      if (building) requestFrame();
    });
  }

  // ---- history ----------------------------------------------------------

  function snapshot(before: Sketch = working): void {
    undoList.push(before);
    if (undoList.length > historyLimit) undoList.shift();
    redoList.length = 0;
  }

  function clearSelection(): void {
    selected = [];
    lasso = null;
    pending = null;
  }

  function afterWholeChange(): void {
    if (!layerExists(working, layer)) layer = 'figure';
    clearSelection();
    rebuild();
    redrawCurrent();
    renderToolbar();
    if (popover === 'layers') renderPopover();
  }

  function undo(): void {
    if (gesture || undoList.length === 0) return;
    redoList.push(working);
    working = undoList.pop()!;
    afterWholeChange();
  }

  function redo(): void {
    if (gesture || redoList.length === 0) return;
    undoList.push(working);
    working = redoList.pop()!;
    afterWholeChange();
  }

  // ---- input --------------------------------------------------------------

  const eventPoints = (event: PointerEvent) => pointerPoints(visible, W, H, event);

  function currentStrokes() {
    return layerStrokes(working, layer);
  }

  function onPointerDown(event: PointerEvent): void {
    if (event.pointerType === 'touch' || gesture || event.button > 0) return;
    event.preventDefault();
    closePopover();
    visible.setPointerCapture?.(event.pointerId);
    const point = pointerPoints(visible, W, H, event, false)[0];
    if (tool === 'eraser') {
      gesture = { kind: 'erase', pointerId: event.pointerId, before: working, erased: false };
      eraseAtPoints([point]);
      return;
    }
    if (tool === 'select') {
      const box = selectionBox(currentStrokes(), selected);
      if (box) {
        const corners: [number, number, number, number][] = [
          [box.x0, box.y0, box.x1, box.y1],
          [box.x1, box.y0, box.x0, box.y1],
          [box.x0, box.y1, box.x1, box.y0],
          [box.x1, box.y1, box.x0, box.y0],
        ];
        const near = corners.find(([x, y]) => (x - point[0]) ** 2 + (y - point[1]) ** 2 < 30 * 30);
        if (near) {
          pending = { dx: 0, dy: 0, k: 1, ax: near[2], ay: near[3] };
          gesture = { kind: 'scale', pointerId: event.pointerId, last: [point[0], point[1]], snapshot: false };
          return;
        }
        if (point[0] >= box.x0 - 8 && point[0] <= box.x1 + 8 && point[1] >= box.y0 - 8 && point[1] <= box.y1 + 8) {
          pending = { dx: 0, dy: 0, k: 1, ax: 0, ay: 0 };
          gesture = { kind: 'move', pointerId: event.pointerId, last: [point[0], point[1]], snapshot: false };
          return;
        }
      }
      clearSelection();
      gesture = { kind: 'lasso', pointerId: event.pointerId, points: [point] };
      requestFrame();
      return;
    }
    gesture = { kind: 'draw', pointerId: event.pointerId, stroke: { tool, pts: [point], reference: fullPressureReference(), key: {} } };
    requestFrame();
  }

  function eraseAtPoints(points: number[][]): void {
    if (gesture?.kind !== 'erase') return;
    let strokes = currentStrokes();
    let changed = false;
    for (const [x, y] of points) {
      const next = eraseAt(strokes, x, y);
      if (next) {
        strokes = next;
        changed = true;
      }
    }
    if (!changed) return;
    if (!gesture.erased) snapshot(gesture.before);
    gesture.erased = true;
    working = withLayerStrokes(working, layer, strokes);
    redrawCurrent();
  }

  function onPointerMove(event: PointerEvent): void {
    if (!gesture || gesture.pointerId !== event.pointerId) return;
    const points = eventPoints(event);
    if (gesture.kind === 'draw') {
      const pts = gesture.stroke.pts;
      for (const p of points) {
        // A first point far from the next one is a stale position from before
        // the pen touched down; drop it.
        if (pts.length === 1 && Math.hypot(p[0] - pts[0][0], p[1] - pts[0][1]) > 200) pts.pop();
        pts.push(p);
      }
      requestFrame();
    } else if (gesture.kind === 'erase') {
      eraseAtPoints(points);
    } else if (gesture.kind === 'lasso') {
      gesture.points.push(...points);
      requestFrame();
    } else {
      const p = points[points.length - 1];
      if (!pending) pending = { dx: 0, dy: 0, k: 1, ax: 0, ay: 0 };
      if (gesture.kind === 'move') {
        pending.dx += p[0] - gesture.last[0];
        pending.dy += p[1] - gesture.last[1];
      } else {
        const before = Math.hypot(gesture.last[0] - pending.ax, gesture.last[1] - pending.ay);
        const now = Math.hypot(p[0] - pending.ax, p[1] - pending.ay);
        if (before > 4 && now > 4) pending.k *= now / before;
      }
      gesture.last = [p[0], p[1]];
      if (!gesture.snapshot) {
        snapshot();
        gesture.snapshot = true;
      }
      requestFrame();
    }
  }

  function applyPending(): void {
    if (!pending || (pending.dx === 0 && pending.dy === 0 && pending.k === 1)) return;
    const strokes = currentStrokes();
    const box = selectionBox(strokes, selected);
    if (!box) {
      pending = null;
      return;
    }
    let k = pending.k;
    if (k < 1) k = Math.max(k, minScale(box));
    working = withLayerStrokes(working, layer, transformStrokes(strokes, selected, pending.ax, pending.ay, k, pending.dx, pending.dy));
    pending = { ...pending, dx: 0, dy: 0, k: 1 };
    lasso = null;
    redrawCurrent(true);
  }

  function onPointerUp(event: PointerEvent): void {
    if (!gesture || gesture.pointerId !== event.pointerId) return;
    const done = gesture;
    gesture = null;
    if (done.kind === 'draw') {
      const { pts, tool: brush, reference } = done.stroke;
      resetLivePencil();
      if (pts.length >= 2) {
        const stroke = makeStroke(brush, pts, settings.sizes[brush], settings.color, reference);
        updateCalibration(pts);
        snapshot();
        working = withLayerStrokes(working, layer, [...currentStrokes(), stroke]);
        if (!layerHidden(working, layer)) drawStroke(ctxOf(current), stroke, W, H);
        layersShown = false;
      }
    } else if (done.kind === 'lasso') {
      if (done.points.length >= 3) {
        selected = lassoSelect(currentStrokes(), done.points);
        lasso = selected.length ? done.points : null;
      }
    } else if (done.kind === 'move' || done.kind === 'scale') {
      applyPending();
      pending = null;
      redrawCurrent();
    }
    renderToolbar();
    requestFrame();
  }

  // Two fingers tapped undo, three redo; a palm or a finger never draws.
  const taps = new FingerTaps(() => gesture !== null, undo, redo);

  // ---- toolbar and popovers ---------------------------------------------

  const brushShown = (): Tool => (tool === 'eraser' || tool === 'select' ? lastBrush : tool);
  const layerName = (id: LayerId) => (id === 'scene' ? '場景' : id === 'figure' ? '人物' : working.extra?.[id]?.name ?? '');

  function renderToolbar(): void {
    setHtml(toolbar, toolbarView({ tool, brush: brushShown(), settings, layerName: layerName(layer), underlay: !!working.underlay, canUndo: undoList.length > 0, canRedo: redoList.length > 0 }));
  }

  function closePopover(): void {
    if (popover === 'color') writer.flush();
    popover = null;
    markedSaved = null;
    pop.hidden = true;
    setHtml(pop, html``);
  }

  function openPopover(kind: Exclude<Popover, null>, anchor: HTMLElement): void {
    if (popover === kind) {
      closePopover();
      return;
    }
    popover = kind;
    pop.hidden = false;
    const panel = root.querySelector<HTMLElement>('.sk-panel')!.getBoundingClientRect();
    const at = anchor.getBoundingClientRect();
    pop.style.left = `${Math.max(0, at.left - panel.left)}px`;
    pop.style.top = `${at.bottom - panel.top + 6}px`;
    renderPopover();
  }

  // The sliders stand for the colour in whole HSL steps; the preview shows
  // the exact colour in use, which a saved or swatch colour may not round-trip to.
  let popColor = settings.custom ?? '#8e4ec6';
  let hsl = hexToHsl(popColor);

  function renderPopover(): void {
    if (!popover) return;
    setHtml(pop, popoverView(popover, { tool, working, layer, popColor, hsl, saved: settings.saved, markedSaved }));
    for (const canvas of pop.querySelectorAll<HTMLCanvasElement>('canvas[data-preview]')) {
      const brush = canvas.dataset.preview as Tool;
      drawBrushPreview(canvas, brush, penBase[brush] * settings.sizes[brush], settings.color, W, H);
    }
  }

  function setColor(color: string): void {
    settings.color = color;
    writer.saveColor(color);
    writer.saveState(settings);
    renderToolbar();
  }

  function chooseTool(next: EditorTool): void {
    tool = next;
    if (next !== 'eraser' && next !== 'select') {
      lastBrush = next;
      settings.tool = next;
      writer.saveState(settings);
    }
    if (next !== 'select') clearSelection();
    renderToolbar();
    requestFrame();
  }

  function layerStep(change: (sketch: Sketch) => Sketch, nextLayer?: LayerId): void {
    const next = change(working);
    if (next === working) return;
    snapshot();
    working = next;
    if (nextLayer !== undefined) layer = nextLayer;
    afterWholeChange();
  }

  async function onToolbarClick(event: MouseEvent): Promise<void> {
    const target = event.target as HTMLElement;
    const colorButton = target.closest<HTMLElement>('[data-color]');
    if (colorButton) {
      if (tool === 'eraser' || tool === 'select') return;
      setColor(colorButton.dataset.color!);
      writer.flush();
      return;
    }
    const button = target.closest<HTMLElement>('[data-sk]');
    if (!button || (button as HTMLButtonElement).disabled) return;
    switch (button.dataset.sk) {
      case 'brush':
        openPopover('brush', button);
        break;
      case 'eraser':
        closePopover();
        chooseTool('eraser');
        break;
      case 'select':
        closePopover();
        chooseTool('select');
        break;
      case 'custom':
        if (tool === 'eraser' || tool === 'select') return;
        if (settings.custom && settings.color !== settings.custom) setColor(settings.custom);
        else {
          popColor = settings.custom ?? '#8e4ec6';
          hsl = hexToHsl(popColor);
          openPopover('color', button);
        }
        break;
      case 'layers':
        openPopover('layers', button);
        break;
      case 'underlay':
        closePopover();
        if (working.underlay) {
          layerStep((s) => {
            const { underlay: _gone, ...rest } = s;
            return rest as Sketch;
          });
        } else {
          let picture: string | null;
          try {
            picture = await options.pickTracingPicture(1280);
          } catch {
            window.alert('這張照片讀不進來——若原檔還在 iCloud，等幾秒再試一次。');
            return;
          }
          if (picture && !closedFlag) layerStep((s) => ({ ...s, underlay: picture }));
        }
        break;
      case 'undo':
        undo();
        break;
      case 'redo':
        redo();
        break;
      case 'clear':
        if (currentStrokes().length) {
          snapshot();
          working = withLayerStrokes(working, layer, []);
          clearSelection();
          redrawCurrent();
          renderToolbar();
        }
        break;
      case 'help':
        openPopover('help', button);
        break;
      case 'cancel':
        close(false);
        break;
      case 'done':
        close(true);
        break;
    }
  }

  async function onPopoverClick(event: MouseEvent): Promise<void> {
    const target = event.target as HTMLElement;
    const brush = target.closest<HTMLElement>('[data-brush]');
    if (brush) {
      chooseTool(brush.dataset.brush as Tool);
      closePopover();
      return;
    }
    if (popover === 'color') {
      const pick = target.closest<HTMLElement>('[data-pick]');
      const saved = target.closest<HTMLElement>('[data-saved]');
      if (saved) {
        const c = saved.dataset.saved!;
        if (markedSaved === c) {
          settings.saved = settings.saved.filter((s) => s !== c);
          writer.saveSaved(settings.saved);
          markedSaved = null;
        } else {
          markedSaved = null;
          applyCustom(c);
        }
        renderPopover();
        return;
      }
      markedSaved = null;
      if (pick) {
        applyCustom(pick.dataset.pick!);
        renderPopover();
      } else if (target.closest('[data-sk="usecolor"]')) {
        settings.saved = withSavedColor(settings.saved, settings.color, [...presetColors, ...swatchColors]);
        writer.saveSaved(settings.saved);
        closePopover();
      }
      return;
    }
    if (popover !== 'layers') return;
    if (target.closest('[data-grip]')) return;
    clearSelection();
    if (target.closest('[data-sk="addlayer"]')) {
      const count = working.extra?.length ?? 0;
      layerStep(addExtraLayer, count);
      return;
    }
    const eye = target.closest<HTMLElement>('[data-eye]');
    if (eye) {
      layerStep((s) => toggleHidden(s, Number(eye.dataset.eye)));
      return;
    }
    const del = target.closest<HTMLElement>('[data-del]');
    if (del) {
      const index = Number(del.dataset.del);
      const entry = working.extra?.[index];
      if (!entry) return;
      if (entry.strokes.length && !window.confirm(`刪除圖層「${entry.name}」？上面的筆畫會一起刪（可復原）。`)) return;
      const next: LayerId = layer === index ? 'figure' : typeof layer === 'number' && layer > index ? layer - 1 : layer;
      layerStep((s) => removeExtraLayer(s, index), next);
      return;
    }
    const rename = target.closest<HTMLElement>('[data-rename]');
    if (rename && layer === Number(rename.dataset.rename)) {
      const index = layer;
      const entry = working.extra?.[index];
      const name = await namePrompt('圖層名稱', entry?.name ?? '');
      if (closedFlag || !name || !entry || name === entry.name) return;
      layerStep((s) => renameLayer(s, index, name));
      return;
    }
    const row = target.closest<HTMLElement>('[data-layer]');
    if (row) {
      const id: LayerId = row.dataset.layer === 'scene' || row.dataset.layer === 'figure' ? row.dataset.layer : Number(row.dataset.layer);
      if (typeof id === 'number' && layerHidden(working, id)) {
        layerStep((s) => toggleHidden(s, id), id);
        return;
      }
      layer = id;
      afterWholeChange();
    }
  }

  function applyCustom(color: string): void {
    popColor = color;
    hsl = hexToHsl(color);
    settings.custom = color;
    writer.saveCustom(color);
    setColor(color);
  }

  function onPopoverInput(event: Event): void {
    const input = (event.target as HTMLElement).closest<HTMLInputElement>('[data-hsl]');
    if (!input) return;
    hsl = { ...hsl, [input.dataset.hsl!]: Number(input.value) };
    const color = hslToHex(hsl.h, hsl.s, hsl.l);
    popColor = color;
    settings.custom = color;
    writer.saveCustom(color);
    setColor(color);
    const preview = pop.querySelector<HTMLElement>('.sk-preview');
    if (preview) setHtml(preview, html`<span style="background:${color}"></span><code>${color}</code>`);
  }

  // Long press on a saved colour marks it for deletion.
  let pressTimer: ReturnType<typeof setTimeout> | null = null;
  function onPopoverPointerDown(event: PointerEvent): void {
    suppressClick = false;
    const saved = (event.target as HTMLElement).closest<HTMLElement>('[data-saved]');
    if (saved) {
      pressTimer = setTimeout(() => {
        markedSaved = saved.dataset.saved!;
        renderPopover();
        suppressClick = true;
      }, 450);
      return;
    }
    const grip = (event.target as HTMLElement).closest<HTMLElement>('[data-grip]');
    if (grip) startGripDrag(event, Number(grip.dataset.grip), grip.closest<HTMLElement>('.sk-layer')!);
  }
  // The click that ends a long press only marks; it must not also pick the
  // colour. Marking re-renders the list, so that click may never arrive: the
  // flag lasts only until the end of the press's own event.
  let suppressClick = false;
  function cancelPress(): void {
    if (pressTimer !== null) clearTimeout(pressTimer);
    pressTimer = null;
    if (suppressClick) setTimeout(() => (suppressClick = false), 0);
  }

  function startGripDrag(event: PointerEvent, index: number, row: HTMLElement): void {
    event.preventDefault();
    const startY = event.clientY;
    const rowHeight = row.getBoundingClientRect().height || 30;
    const move = (e: PointerEvent) => {
      row.style.transform = `translateY(${e.clientY - startY}px)`;
    };
    const up = (e: PointerEvent) => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      row.style.transform = '';
      const distance = e.clientY - startY;
      if (Math.abs(distance) <= 4) return;
      const count = working.extra?.length ?? 0;
      // The list shows the top layer first: moving down the list is moving down the stack.
      const to = Math.max(0, Math.min(count - 1, index - Math.round(distance / rowHeight)));
      clearSelection();
      if (to === index) {
        renderPopover();
        return;
      }
      let next: LayerId = layer;
      if (typeof layer === 'number') {
        if (layer === index) next = to;
        else if (index < layer && to >= layer) next = layer - 1;
        else if (index > layer && to <= layer) next = layer + 1;
      }
      layerStep((s) => moveExtraLayer(s, index, to), next);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  }

  // Size slider: 112 × 30 with a 10 px inset; snaps to exactly 1 near the middle.
  let sizeDot: HTMLElement | null = null;
  function onSizeDown(event: PointerEvent): void {
    const slider = (event.target as HTMLElement).closest<HTMLElement>('[data-sk="size"]');
    if (!slider || tool === 'eraser' || tool === 'select') return;
    event.preventDefault();
    slider.setPointerCapture?.(event.pointerId);
    const brush = brushShown();
    const set = (e: PointerEvent) => {
      const rect = slider.getBoundingClientRect();
      const f = Math.min(1, Math.max(0, (e.clientX - rect.left - 10) / 92));
      let size = 0.5 + 1.7 * f;
      if (Math.abs(size - 1) < 0.07) size = 1;
      size = Math.round(size * 1000) / 1000;
      settings.sizes[brush] = size;
      writer.saveSize(brush, size);
      writer.saveState(settings);
      slider.querySelector<HTMLElement>('.sk-knob')!.style.left = `${(10 + ((size - 0.5) / 1.7) * 92).toFixed(1)}px`;
      if (!sizeDot) {
        sizeDot = document.createElement('div');
        sizeDot.className = 'sk-sizedot';
        root.appendChild(sizeDot);
      }
      const shown = penBase[brush] * size * shownScale();
      sizeDot.style.width = sizeDot.style.height = `${shown}px`;
      sizeDot.style.background = settings.color;
      sizeDot.style.opacity = brush === 'marker' ? String(markerOpacity) : '1';
      sizeDot.style.left = `${rect.left + rect.width / 2 - shown / 2}px`;
      sizeDot.style.top = `${rect.bottom + 12}px`;
    };
    set(event);
    const up = () => {
      slider.removeEventListener('pointermove', set);
      slider.removeEventListener('pointerup', up);
      slider.removeEventListener('pointercancel', up);
      sizeDot?.remove();
      sizeDot = null;
      writer.flush();
    };
    slider.addEventListener('pointermove', set);
    slider.addEventListener('pointerup', up);
    slider.addEventListener('pointercancel', up);
  }

  // ---- keys, layout, closing ---------------------------------------------

  function onKey(event: KeyboardEvent): void {
    if (isOverlayOpen('name-prompt') || event.isComposing) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (popover) closePopover();
      else if (selected.length || lasso) {
        clearSelection();
        requestFrame();
      } else close(false);
      return;
    }
    if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'z') {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.shiftKey) redo();
      else undo();
    }
  }

  function fit(): void {
    const rect = stage.getBoundingClientRect();
    const scale = Math.min(rect.width / W, rect.height / H);
    if (!(scale > 0)) return;
    visible.style.width = `${Math.floor(W * scale)}px`;
    visible.style.height = `${Math.floor(H * scale)}px`;
  }

  let session: OverlaySession<true> | null = null;

  function close(save: boolean): void {
    if (closedFlag) return;
    if (save && working !== initial) {
      const sketch = finishedSketch(working);
      const underlay = typeof sketch.underlay === 'string' ? sketch.underlay : null;
      if (!hasAnyStroke(sketch)) store.setCutSketch(cutId, null, underlay);
      else store.setCutSketch(cutId, sketch, renderFrame(sketch, W, H));
    }
    closedFlag = true;
    writer.saveState(settings);
    writer.flush();
    if (frame) cancelAnimationFrame(frame);
    frame = 0;
    if (textureTimer !== null) clearTimeout(textureTimer);
    window.removeEventListener('keydown', onKey, true);
    window.removeEventListener('resize', fit);
    resetLivePencil();
    visible.remove();
    session?.close(true);
  }

  // Escape and undo keys must reach the editor before the overlay stack and
  // the page, so this listener goes in before the overlay opens.
  window.addEventListener('keydown', onKey, true);
  void openOverlay<true>({
    key: 'sketch',
    element: root,
    cancellable: false,
    setup(s) {
      session = s;
      toolbar.addEventListener('click', (e) => void onToolbarClick(e));
      toolbar.addEventListener('pointerdown', onSizeDown);
      pop.addEventListener('click', (e) => {
        if (suppressClick) {
          suppressClick = false;
          return;
        }
        void onPopoverClick(e);
      });
      pop.addEventListener('input', onPopoverInput);
      pop.addEventListener('pointerdown', onPopoverPointerDown);
      pop.addEventListener('pointerup', cancelPress);
      pop.addEventListener('pointerleave', cancelPress);
      visible.addEventListener('pointerdown', onPointerDown);
      visible.addEventListener('pointermove', onPointerMove);
      visible.addEventListener('pointerup', onPointerUp);
      visible.addEventListener('pointercancel', onPointerUp);
      root.addEventListener('pointerdown', (e) => taps.down(e), true);
      root.addEventListener('pointermove', (e) => taps.move(e), true);
      root.addEventListener('pointerup', (e) => taps.up(e), true);
      root.addEventListener('pointercancel', (e) => taps.up(e), true);
      root.addEventListener('touchmove', (e) => {
        if (!(e.target as Element).closest('.sk-toolbar, .sk-pop')) e.preventDefault();
      }, { passive: false });
      let pressedBackdrop = false;
      root.addEventListener('pointerdown', (e) => {
        pressedBackdrop = e.target === root;
      });
      root.addEventListener('click', (e) => {
        if (e.target !== root || !pressedBackdrop) return;
        if (popover) closePopover();
        else close(false);
      });
      // Handlers may re-render what was clicked, so the path at dispatch
      // time says where the click was, not the element's current place.
      root.querySelector('.sk-panel')!.addEventListener('click', (e) => {
        if (!popover) return;
        const path = e.composedPath();
        const opener = path.some((el) => el instanceof HTMLElement && ['brush', 'layers', 'custom', 'help'].includes(el.dataset.sk ?? ''));
        if (!path.includes(pop) && !opener) closePopover();
      });
      window.addEventListener('resize', fit);
      renderToolbar();
      fit();
      rebuild();
      redrawCurrent();
      textureTimer = setTimeout(() => prepareBrushTextures(W, H), 300);
    },
    onClose() {
      if (!closedFlag) close(false);
    },
  });
}
