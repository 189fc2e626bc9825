// The editor's board-sized surfaces, the brush menu's previews, and the
// finished frame.
import { drawBrushStroke, fullPressureReference } from './brushes';
import { allLayers, layerHidden, layerStrokes, type Sketch, type Tool } from './sketch-model';
import { drawStroke, markerOpacity, outlinePath } from './stroke-render';

/** Seven board-sized surfaces reused each time the editor opens. */
const canvasPool: HTMLCanvasElement[] = [];
export function poolSurfaces(width: number, height: number): HTMLCanvasElement[] {
  while (canvasPool.length < 7) canvasPool.push(document.createElement('canvas'));
  for (const canvas of canvasPool) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    } else canvas.getContext('2d')!.clearRect(0, 0, width, height);
  }
  return canvasPool;
}

/** The 76 × 22 preview of a brush: a wave with rising and falling pressure at
 *  0.42 × the brush's width. */
export function drawBrushPreview(canvas: HTMLCanvasElement, brush: Tool, width: number, colour: string, boardWidth: number, boardHeight: number): void {
  const g = canvas.getContext('2d')!;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, 76, 22);
  const pts: number[][] = [];
  for (let k = 0; k <= 40; k++) {
    const t = k / 40;
    pts.push([5 + t * 66, 11 + 4 * Math.sin(1.6 * Math.PI * t), 0.15 + 0.5 * Math.sin(Math.PI * t)]);
  }
  const shown = 0.42 * width;
  if (brush === 'pen' || brush === 'marker') {
    g.globalAlpha = brush === 'marker' ? markerOpacity : 1;
    g.fillStyle = colour;
    g.fill(outlinePath(brush, pts, shown, true));
  } else {
    // Drawn against the real board so the texture surfaces of the board
    // size serve the preview too; the strip lies inside the board's corner.
    drawBrushStroke(g, pts, brush, shown, colour, 1, boardWidth, boardHeight, fullPressureReference());
  }
}

/** The cut's frame: white, then every shown layer bottom to top; no tracing picture. */
export function renderFrame(sketch: Sketch, width: number, height: number): string {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const g = canvas.getContext('2d')!;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, width, height);
  for (const id of allLayers(sketch)) {
    if (layerHidden(sketch, id)) continue;
    for (const stroke of layerStrokes(sketch, id)) drawStroke(g, stroke, width, height);
  }
  return canvas.toDataURL('image/png');
}
