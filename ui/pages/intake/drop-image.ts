// Picture files dropped from the desktop onto a drop zone (a frame box, a
// reference picture). Only pictures count, and only the first of them: one
// zone holds one picture.
import { isHeifName } from './file-types';

/** Highlights the zone under a drag and hands the first dropped picture to
 *  `handler`. Drops outside a zone are left to the window. */
export function bindDropImage(root: HTMLElement, selector: string, handler: (target: HTMLElement, file: File) => void): void {
  let hot: HTMLElement | null = null;
  const highlight = (zone: HTMLElement | null) => {
    if (zone === hot) return;
    hot?.classList.remove('drop-hot');
    hot = zone;
    hot?.classList.add('drop-hot');
  };
  const zoneAt = (event: Event): HTMLElement | null => {
    const zone = (event.target as Element | null)?.closest?.<HTMLElement>(selector) ?? null;
    return zone && root.contains(zone) ? zone : null;
  };

  // WebKit decides whether a drop is welcome from dragenter as well as from
  // dragover: a pointer that stops right after entering a zone sends no
  // dragover, and its drop would be refused.
  const over = (event: DragEvent) => {
    const zone = zoneAt(event);
    highlight(zone);
    if (!zone) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
  };
  root.addEventListener('dragenter', over);
  root.addEventListener('dragover', over);
  root.addEventListener('dragleave', (event) => {
    const next = event.relatedTarget as Node | null;
    if (!next || !root.contains(next)) highlight(null);
  });
  root.addEventListener('drop', (event) => {
    highlight(null);
    const zone = zoneAt(event);
    if (!zone) return;
    event.preventDefault();
    const picture = Array.from(event.dataTransfer?.files ?? []).find(
      (file) => file.type.startsWith('image/') || isHeifName(file.name),
    );
    if (picture) handler(zone, picture);
  });
}
