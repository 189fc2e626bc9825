// Where the picture sits in the crop dialog. The stage is what the user sees;
// the picture is scaled by the cover scale times the zoom and may only move so
// far that no strip of the stage is left uncovered.

export interface FrameSize {
  width: number;
  height: number;
}

/** The crop stage on screen: landscape ratios are 640 wide, portrait ones
 *  scale from a 520-pixel long side so they fit a laptop screen. */
export function cropStageSize(ratio: number): FrameSize {
  const width = ratio >= 1 ? 640 : Math.round(520 * ratio);
  return { width, height: Math.round(width / ratio) };
}

/** The stored crop: 1600 on the long side for landscape, 900 wide for portrait. */
export function cropOutputSize(ratio: number): FrameSize {
  const width = ratio >= 1 ? 1600 : 900;
  return { width, height: Math.round(width / ratio) };
}

export interface CropView {
  /** Stage size. */
  stageWidth: number;
  stageHeight: number;
  /** The picture's natural size. */
  width: number;
  height: number;
  /** Scale at which the picture just covers the stage. */
  cover: number;
  /** 1 to 4, on top of the cover scale. */
  zoom: number;
  /** Top-left corner of the picture on the stage; never positive. */
  x: number;
  y: number;
}

export const minZoomPercent = 100;
export const maxZoomPercent = 400;

/** The picture centred on the stage at the cover scale. */
export function coverView(stage: FrameSize, width: number, height: number): CropView {
  const cover = Math.max(stage.width / width, stage.height / height);
  return {
    stageWidth: stage.width,
    stageHeight: stage.height,
    width,
    height,
    cover,
    zoom: 1,
    x: (stage.width - width * cover) / 2,
    y: (stage.height - height * cover) / 2,
  };
}

export function viewScale(view: CropView): number {
  return view.cover * view.zoom;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export function clampView(view: CropView): CropView {
  const m = viewScale(view);
  return {
    ...view,
    x: clamp(view.x, view.stageWidth - view.width * m, 0),
    y: clamp(view.y, view.stageHeight - view.height * m, 0),
  };
}

export function dragView(view: CropView, dx: number, dy: number): CropView {
  return clampView({ ...view, x: view.x + dx, y: view.y + dy });
}

/** Zooms to a slider value (percent) keeping the point under the stage centre still. */
export function zoomView(view: CropView, percent: number): CropView {
  const before = viewScale(view);
  const zoom = clamp(percent, minZoomPercent, maxZoomPercent) / 100;
  const after = view.cover * zoom;
  const cx = view.stageWidth / 2;
  const cy = view.stageHeight / 2;
  return clampView({
    ...view,
    zoom,
    x: cx - ((cx - view.x) / before) * after,
    y: cy - ((cy - view.y) / before) * after,
  });
}

/** The part of the picture, in its own pixels, that the stage shows. */
export function visibleSource(view: CropView): { sx: number; sy: number; sw: number; sh: number } {
  const m = viewScale(view);
  return { sx: -view.x / m, sy: -view.y / m, sw: view.stageWidth / m, sh: view.stageHeight / m };
}

/** Luma with the broadcast weights, truncated; alpha stays as it is. */
export function grayscalePixels(data: Uint8ClampedArray): void {
  for (let i = 0; i < data.length; i += 4) {
    const value = Math.trunc(0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2]);
    data[i] = value;
    data[i + 1] = value;
    data[i + 2] = value;
  }
}
