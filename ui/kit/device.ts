// What kind of device the page runs on. Tablets report several touch points;
// hover tells a mouse or trackpad from a finger.

export function isTouchTablet(): boolean {
  return (navigator.maxTouchPoints ?? 0) >= 2;
}

let hoverQuery: MediaQueryList | null = null;

export function hasHover(): boolean {
  if (typeof matchMedia !== 'function') return false;
  // One live query: it follows a mouse plugged into a tablet, and reading it is cheap.
  hoverQuery ??= matchMedia('(hover: hover)');
  return hoverQuery.matches;
}

/** The window width the page is laid out for. */
const designWidth = 1240;

/** On tablets the page scales down as a whole: a narrower layout viewport
 *  would make the system web view blur the text. */
export function applyTabletZoom(): void {
  if (!isTouchTablet()) return;
  const zoom = Math.min(1, window.innerWidth / designWidth);
  document.documentElement.style.setProperty('zoom', String(zoom));
}

export function installTabletZoom(): void {
  applyTabletZoom();
  if (isTouchTablet()) window.addEventListener('resize', applyTabletZoom);
}
