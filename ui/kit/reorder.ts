// Reordering by dragging a handle: cards, rundown rows, call groups and
// reference items all share this feel. The dragged item follows the pointer,
// the item under the pointer is marked as the drop target, and a drop anywhere
// else springs the item back to its place.

/** Distance (horizontal plus vertical) a press must travel before it is a
 *  drag rather than a click. */
const dragThreshold = 5;
const liftScale = 1.03;
const springBack = 'transform 0.22s cubic-bezier(.34, 1.56, .64, 1)';
const springBackMs = 240;

interface Tracking {
  pointerId: number;
  handle: HTMLElement;
  item: HTMLElement;
  id: string;
  startX: number;
  startY: number;
  started: boolean;
  target: HTMLElement | null;
}

export function bindDragReorder(
  root: HTMLElement,
  handleSelector: string,
  itemSelector: string,
  idOf: (item: HTMLElement) => string | null | undefined,
  onDrop: (draggedId: string, targetId: string) => void,
): void {
  let tracking: Tracking | null = null;

  const itemAt = (x: number, y: number, dragged: HTMLElement): HTMLElement | null => {
    const hit = document.elementFromPoint(x, y);
    const item = hit?.closest<HTMLElement>(itemSelector) ?? null;
    if (!item || item === dragged || !root.contains(item) || !idOf(item)) return null;
    return item;
  };

  const markTarget = (next: HTMLElement | null) => {
    if (!tracking || tracking.target === next) return;
    tracking.target?.classList.remove('drop-target');
    next?.classList.add('drop-target');
    tracking.target = next;
  };

  const clearMarks = (item: HTMLElement, target: HTMLElement | null) => {
    item.classList.remove('dragging');
    item.style.transform = '';
    item.style.transition = '';
    target?.classList.remove('drop-target');
    document.body.classList.remove('dragging-any');
  };

  // A drag that went somewhere is not also a click on the handle.
  const swallowNextClick = () => {
    const swallow = (event: MouseEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    window.addEventListener('click', swallow, { capture: true, once: true });
    setTimeout(() => window.removeEventListener('click', swallow, { capture: true }), 0);
  };

  root.addEventListener('pointerdown', (event) => {
    if (tracking || !event.isPrimary || event.button !== 0) return;
    const start = event.target as Element;
    const handle = start.closest<HTMLElement>(handleSelector);
    if (!handle || !root.contains(handle) || start.closest('button')?.closest(handleSelector) === handle) return;
    const item = handle.closest<HTMLElement>(itemSelector);
    const id = item ? idOf(item) : null;
    if (!item || !id) return;
    tracking = { pointerId: event.pointerId, handle, item, id, startX: event.clientX, startY: event.clientY, started: false, target: null };
    try {
      handle.setPointerCapture(event.pointerId);
    } catch {
      // Without capture the drag still works while the pointer stays over the page.
    }
  });

  root.addEventListener('pointermove', (event) => {
    if (!tracking || event.pointerId !== tracking.pointerId) return;
    const dx = event.clientX - tracking.startX;
    const dy = event.clientY - tracking.startY;
    if (!tracking.started) {
      if (Math.abs(dx) + Math.abs(dy) < dragThreshold) return;
      tracking.started = true;
      tracking.item.classList.add('dragging');
      document.body.classList.add('dragging-any');
    }
    event.preventDefault();
    tracking.item.style.transform = `translate(${dx}px, ${dy}px) scale(${liftScale})`;
    markTarget(itemAt(event.clientX, event.clientY, tracking.item));
  });

  const finish = (event: PointerEvent, cancelled: boolean) => {
    if (!tracking || event.pointerId !== tracking.pointerId) return;
    const { item, id, started, handle, pointerId } = tracking;
    const target = cancelled || !started ? null : itemAt(event.clientX, event.clientY, item);
    const previousTarget = tracking.target;
    tracking = null;
    try {
      handle.releasePointerCapture(pointerId);
    } catch {
      // Already released.
    }
    if (!started) {
      clearMarks(item, previousTarget);
      return;
    }
    swallowNextClick();
    const targetId = target ? idOf(target) : null;
    if (target && targetId) {
      clearMarks(item, previousTarget);
      target.classList.remove('drop-target');
      onDrop(id, targetId);
      return;
    }
    item.style.transition = springBack;
    item.style.transform = '';
    setTimeout(() => clearMarks(item, previousTarget), springBackMs);
  };

  root.addEventListener('pointerup', (event) => finish(event, false));
  root.addEventListener('pointercancel', (event) => finish(event, true));
}
