// Pointer input of the sketch editor: pointer positions as board points, and
// the finger taps that undo and redo.

interface ShownBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** Where the surface is shown, in the pointer events' own coordinates. */
function shownBox(surface: HTMLElement, event: PointerEvent): ShownBox {
  // A zoomed page (tablet mode) leaves engines disagreeing about the box:
  // WebKit reports it unzoomed, Chromium zoomed, while both give pointer
  // positions and offsets in actual pixels. So the event itself places the
  // surface, and its layout size times the page zoom gives the actual size,
  // so that the stroke lands under the tip.
  const zoom = Number(getComputedStyle(document.documentElement).zoom) || 1;
  if (zoom !== 1 && event.target === surface && surface.offsetWidth > 0) {
    return { left: event.clientX - event.offsetX, top: event.clientY - event.offsetY, width: surface.offsetWidth * zoom, height: surface.offsetHeight * zoom };
  }
  const rect = surface.getBoundingClientRect();
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
}

/** The event's positions as [x, y, pressure] in board pixels, with the
 *  coalesced ones in between when asked, all placed by the event's own box.
 *  A pressure of 0 (no pressure reported) counts as 0.5. */
export function pointerPoints(surface: HTMLElement, boardWidth: number, boardHeight: number, event: PointerEvent, coalesced = true): number[][] {
  const box = shownBox(surface, event);
  const list = coalesced && typeof event.getCoalescedEvents === 'function' ? event.getCoalescedEvents() : [];
  return (list.length ? list : [event]).map((e) => [
    ((e.clientX - box.left) * boardWidth) / box.width,
    ((e.clientY - box.top) * boardHeight) / box.height,
    e.pressure === 0 ? 0.5 : e.pressure,
  ]);
}

/** Two or more fingers down start a tap; it fails when the first finger
 *  moves more than 30 px or the fingers stay down longer than 350 ms, and
 *  counts nothing while a pen or mouse gesture runs. Two fingers undo, three
 *  or more redo. */
export class FingerTaps {
  private touches = new Map<number, { x: number; y: number }>();
  private tap: { first: number; fingers: number; start: number; failed: boolean } | null = null;

  constructor(
    private readonly busy: () => boolean,
    private readonly undo: () => void,
    private readonly redo: () => void,
  ) {}

  down(event: PointerEvent): void {
    if (event.pointerType !== 'touch') return;
    this.touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (this.touches.size >= 2) {
      this.tap ??= { first: this.touches.keys().next().value!, fingers: this.touches.size, start: performance.now(), failed: this.busy() };
      this.tap.fingers = Math.max(this.tap.fingers, this.touches.size);
    }
  }

  move(event: PointerEvent): void {
    const tap = this.tap;
    if (event.pointerType !== 'touch' || !tap || event.pointerId !== tap.first) return;
    const start = this.touches.get(event.pointerId);
    if (start && Math.abs(event.clientX - start.x) + Math.abs(event.clientY - start.y) > 30) tap.failed = true;
  }

  up(event: PointerEvent): void {
    if (event.pointerType !== 'touch') return;
    this.touches.delete(event.pointerId);
    if (this.touches.size > 0 || !this.tap) return;
    const done = this.tap;
    this.tap = null;
    if (done.failed || this.busy() || performance.now() - done.start > 350) return;
    if (done.fingers >= 3) this.redo();
    else this.undo();
  }
}
