// Full-window overlays are created when opened and removed when closed. While
// any is open the page behind does not scroll, and the main window's keyboard
// shortcuts stand aside.

const openOverlays = new Set<Element>();

function syncBody(): void {
  document.body.classList.toggle('overlay-open', openOverlays.size > 0);
}

export function showOverlay(overlay: HTMLElement): void {
  document.body.appendChild(overlay);
  openOverlays.add(overlay);
  syncBody();
}

export function closeOverlay(overlay: HTMLElement): void {
  overlay.remove();
  openOverlays.delete(overlay);
  syncBody();
}

export function anyOverlayOpen(): boolean {
  return document.body.classList.contains('overlay-open');
}
