// The crop dialog: the picture covers a fixed-ratio stage, the user drags
// and zooms it, and the visible part becomes a fixed-size JPEG. The picture
// can never be moved or zoomed so that the stage shows an empty strip.
import { tr } from '../../core';
import { html, htmlElement } from '../../kit/html';
import { isOverlayOpen, openOverlay } from '../../kit/overlay';
import { coverView, cropOutputSize, cropStageSize, dragView, grayscalePixels, maxZoomPercent, minZoomPercent, viewScale, visibleSource, zoomView, type CropView } from './crop-geometry';
import { flattenOnWhite, readWorkingImage } from './decode';
import { unreadableText } from './unreadable';
import { pickFiles } from './pick';
import { saveImageFile } from './save-image';

export interface CropOptions {
  /** Start in black and white. */
  bw?: boolean;
  /** Offer "Replace image". */
  allowReplace?: boolean;
  /** Base file name for "Save image". */
  saveName?: string;
}

const cropQuality = 0.9;
const savedFeedbackMs = 1600;

export function toGrayscale(canvas: HTMLCanvasElement): void {
  const g = canvas.getContext('2d')!;
  const pixels = g.getImageData(0, 0, canvas.width, canvas.height);
  grayscalePixels(pixels.data);
  g.putImageData(pixels, 0, 0);
}

function loadImage(url: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

function renderCrop(image: HTMLImageElement, view: CropView, ratio: number, bw: boolean): string {
  const { width, height } = cropOutputSize(ratio);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const { sx, sy, sw, sh } = visibleSource(view);
  const g = canvas.getContext('2d')!;
  g.drawImage(image, sx, sy, sw, sh, 0, 0, width, height);
  flattenOnWhite(g, width, height);
  if (bw) toGrayscale(canvas);
  const jpeg = canvas.toDataURL('image/jpeg', cropQuality);
  // Large surfaces linger until collected; a zero size frees their memory now.
  canvas.width = 0;
  canvas.height = 0;
  return jpeg;
}

/** The cropped JPEG, or null when cancelled or the picture cannot be loaded.
 *  A picture without a size is given back unchanged. */
export async function cropImage(url: string, ratio: number, options: CropOptions = {}): Promise<string | null> {
  if (isOverlayOpen('crop')) return null;
  let image = await loadImage(url);
  if (!image) return null;
  if (!image.naturalWidth || !image.naturalHeight) return url;

  const stage = cropStageSize(ratio);
  let view = coverView(stage, image.naturalWidth, image.naturalHeight);
  let bw = !!options.bw;

  const overlay = htmlElement(html`<div class="crop-overlay">
    <div class="crop-panel" role="dialog" aria-modal="true">
      <div class="crop-stage" style="width:${stage.width}px;height:${stage.height}px"><img class="crop-img" alt="" draggable="false"></div>
      <div class="crop-bar">
        <span class="crop-hint">${tr('拖曳定位・滑桿縮放')}</span>
        <input class="crop-zoom" type="range" min="${minZoomPercent}" max="${maxZoomPercent}" value="${minZoomPercent}">
        <button type="button" class="crop-bw">${tr('黑白')}</button>
        ${options.allowReplace ? html`<button type="button" class="crop-replace">${tr('換一張圖')}</button>` : ''}
        <button type="button" class="crop-save">${tr('存圖')}</button>
        <span class="crop-spacer"></span>
        <button type="button" class="crop-cancel">${tr('取消')}</button>
        <button type="button" class="crop-apply primary">${tr('套用')}</button>
      </div>
    </div>
  </div>`);
  const stageEl = overlay.querySelector<HTMLElement>('.crop-stage')!;
  const shown = overlay.querySelector<HTMLImageElement>('.crop-img')!;
  const slider = overlay.querySelector<HTMLInputElement>('.crop-zoom')!;
  const bwButton = overlay.querySelector<HTMLElement>('.crop-bw')!;
  const saveButton = overlay.querySelector<HTMLButtonElement>('.crop-save')!;
  shown.src = image.src;

  const layout = () => {
    const m = viewScale(view);
    shown.style.width = `${view.width * m}px`;
    shown.style.height = `${view.height * m}px`;
    shown.style.transform = `translate(${view.x}px, ${view.y}px)`;
    shown.style.filter = bw ? 'grayscale(1)' : '';
    bwButton.classList.toggle('on', bw);
  };
  layout();

  let drag: { pointerId: number; x: number; y: number } | null = null;
  stageEl.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    drag = { pointerId: event.pointerId, x: event.clientX, y: event.clientY };
    try {
      stageEl.setPointerCapture(event.pointerId);
    } catch {
      // Capture only keeps the drag alive outside the stage; it works without.
    }
  });
  stageEl.addEventListener('pointermove', (event) => {
    if (!drag || event.pointerId !== drag.pointerId) return;
    view = dragView(view, event.clientX - drag.x, event.clientY - drag.y);
    drag.x = event.clientX;
    drag.y = event.clientY;
    layout();
  });
  const endDrag = (event: PointerEvent) => {
    if (drag && event.pointerId === drag.pointerId) drag = null;
  };
  stageEl.addEventListener('pointerup', endDrag);
  stageEl.addEventListener('pointercancel', endDrag);
  slider.addEventListener('input', () => {
    view = zoomView(view, Number(slider.value));
    layout();
  });

  const replace = async () => {
    const [file] = await pickFiles('image/*', false);
    if (!file || !overlay.isConnected) return;
    const working = await readWorkingImage(file);
    if (!working.ok) {
      alert(unreadableText(file.name, working, '這張照片讀不進來——若原檔還在 iCloud，等幾秒再試一次。'));
      return;
    }
    const next = await loadImage(working.image);
    if (!next || !next.naturalWidth || !overlay.isConnected) return;
    image = next;
    shown.src = next.src;
    view = coverView(stage, next.naturalWidth, next.naturalHeight);
    slider.value = String(minZoomPercent);
    layout();
  };

  const save = async () => {
    const ok = await saveImageFile(renderCrop(image!, view, ratio, bw), options.saveName ?? tr('圖片'));
    if (!ok) return;
    const label = saveButton.textContent;
    saveButton.textContent = tr('已存入相簿');
    saveButton.disabled = true;
    setTimeout(() => {
      saveButton.textContent = label;
      saveButton.disabled = false;
    }, savedFeedbackMs);
  };

  return openOverlay<string>({
    key: 'crop',
    element: overlay,
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        if (target.closest('.crop-cancel')) session.close(null);
        else if (target.closest('.crop-apply')) session.close(renderCrop(image!, view, ratio, bw));
        else if (target.closest('.crop-bw')) {
          bw = !bw;
          layout();
        } else if (target.closest('.crop-replace')) void replace();
        else if (target.closest('.crop-save')) void save();
      });
    },
  });
}
