// Every full-window overlay (dialogs, pickers, the hub, editors) opens through
// `openOverlay`, which owns what they all share: one of a kind at a time, the
// dark backdrop that cancels, Escape for the topmost overlay only (never while
// an input method is still composing), focus handed back to where it was, and
// removal. While any is open the page behind does not scroll, and the main
// window's keyboard shortcuts stand aside.
import { composing } from './editing';

export interface OverlaySession<T> {
  /** The overlay's root element: the dark backdrop that holds the panel. */
  readonly root: HTMLElement;
  /** Removes the overlay and settles its promise; later calls do nothing. */
  close(result: T | null): void;
  /** True once the overlay is gone: asynchronous work checks it before touching the overlay. */
  readonly closed: boolean;
}

export interface OverlayOptions<T> {
  /** Overlays of one key are open once: opening another while one is open does nothing. */
  key: string;
  /** The backdrop element with the panel inside, not yet in the page. */
  element: HTMLElement;
  /** Installs the overlay's own handlers; runs once it is in the page. */
  setup?(session: OverlaySession<T>): void;
  /** Focused after opening (the backdrop itself when absent). */
  focus?: HTMLElement | null;
  /** Runs after the overlay is removed, however it closed. */
  onClose?(): void;
  /** Whether Escape and a backdrop click cancel (default true). */
  cancellable?: boolean;
}

interface OpenOverlay {
  key: string;
  root: HTMLElement;
  cancellable: boolean;
  cancel(): void;
}

/** Bottom to top. */
const stack: OpenOverlay[] = [];

function syncBody(): void {
  document.body.classList.toggle('overlay-open', stack.length > 0);
}

function onEscape(event: KeyboardEvent): void {
  if (event.key !== 'Escape' || composing(event)) return;
  const top = stack[stack.length - 1];
  if (!top) return;
  // The overlays below, and the page behind, never see this Escape.
  event.preventDefault();
  event.stopImmediatePropagation();
  if (top.cancellable) top.cancel();
}

export function isOverlayOpen(key: string): boolean {
  return stack.some((entry) => entry.key === key);
}

export function anyOverlayOpen(): boolean {
  return stack.length > 0;
}

/** Opens an overlay; resolves with what it closed with, or null when it was
 *  cancelled or one of its key was already open. */
export function openOverlay<T>(options: OverlayOptions<T>): Promise<T | null> {
  if (isOverlayOpen(options.key)) return Promise.resolve(null);
  const root = options.element;
  const returnFocus = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const cancellable = options.cancellable ?? true;

  return new Promise<T | null>((resolve) => {
    let closed = false;
    const session: OverlaySession<T> = {
      root,
      get closed() {
        return closed;
      },
      close(result) {
        if (closed) return;
        closed = true;
        const at = stack.indexOf(entry);
        if (at >= 0) stack.splice(at, 1);
        if (stack.length === 0) window.removeEventListener('keydown', onEscape, true);
        root.remove();
        syncBody();
        if (returnFocus?.isConnected) returnFocus.focus({ preventScroll: true });
        options.onClose?.();
        resolve(result);
      },
    };
    const entry: OpenOverlay = { key: options.key, root, cancellable, cancel: () => session.close(null) };

    // A click counts as one on the backdrop only when the press began there
    // too: a drag that started on the panel and ended outside it (WebKit aims
    // that click at the backdrop) must not throw the user's work away.
    let pressedOnBackdrop = false;
    root.addEventListener('pointerdown', (event) => {
      pressedOnBackdrop = event.target === root;
    });
    root.addEventListener('click', (event) => {
      const onBackdrop = event.target === root && pressedOnBackdrop;
      pressedOnBackdrop = false;
      if (onBackdrop && cancellable) session.close(null);
    });

    if (stack.length === 0) window.addEventListener('keydown', onEscape, true);
    stack.push(entry);
    document.body.appendChild(root);
    syncBody();
    options.setup?.(session);
    const focus = options.focus ?? root;
    if (focus === root && !root.hasAttribute('tabindex')) root.tabIndex = -1;
    if (!closed) focus.focus({ preventScroll: true });
  });
}
