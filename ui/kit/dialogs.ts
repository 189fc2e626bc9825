// The two small shared dialogs: a name prompt and the frame-aspect chooser.
// Both resolve to null when cancelled.
import { aspectTable, titleFileName, tr, type AspectKey } from '../core';
import { html, htmlElement } from './html';
import { closeOverlay, showOverlay } from './overlay';

/** An input method is still choosing characters: its Enter and Escape belong
 *  to the candidate window, not to us. */
export function composing(event: KeyboardEvent): boolean {
  return event.isComposing || event.keyCode === 229;
}

let promptOpen = false;

export function namePrompt(title: string, initial = ''): Promise<string | null> {
  if (promptOpen) return Promise.resolve(null);
  promptOpen = true;
  const overlay = htmlElement(html`<div class="nd-overlay">
    <div class="nd-panel nd-prompt" role="dialog" aria-modal="true">
      <div class="nd-title">${title}</div>
      <input class="nd-input" type="text" autocapitalize="off" autocomplete="off" autocorrect="off" spellcheck="false">
      <div class="nd-actions">
        <button type="button" class="nd-cancel">${tr('取消')}</button>
        <button type="button" class="nd-ok primary">${tr('確定')}</button>
      </div>
    </div>
  </div>`);
  const input = overlay.querySelector<HTMLInputElement>('.nd-input')!;
  input.value = initial;

  return new Promise((resolve) => {
    const finish = (value: string | null) => {
      promptOpen = false;
      closeOverlay(overlay);
      resolve(value);
    };
    const confirm = () => {
      const name = titleFileName(input.value);
      if (!name) {
        input.focus();
        return;
      }
      finish(name);
    };
    overlay.addEventListener('click', (event) => {
      const target = event.target as Element;
      if (target === overlay) finish(null);
      else if (target.closest('.nd-cancel')) finish(null);
      else if (target.closest('.nd-ok')) confirm();
    });
    overlay.addEventListener('keydown', (event) => {
      if (composing(event)) return;
      if (event.key === 'Enter') {
        event.preventDefault();
        event.stopPropagation();
        confirm();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        finish(null);
      }
    });
    showOverlay(overlay);
    input.focus();
    input.select();
  });
}

/** Outline of a frame whose long side is 60 px. */
export function aspectOutline(ratio: number): { width: number; height: number } {
  return ratio >= 1 ? { width: 60, height: Math.round(60 / ratio) } : { width: Math.round(60 * ratio), height: 60 };
}

let chooserOpen = false;

export function chooseAspect(): Promise<AspectKey | null> {
  if (chooserOpen) return Promise.resolve(null);
  chooserOpen = true;
  const rows = Object.values(aspectTable).map((row) => {
    const box = aspectOutline(row.ratio);
    return html`<button type="button" class="nd-aspect" data-aspect="${row.key}">
      <span class="nd-frame-cell"><span class="nd-frame" style="width:${box.width}px;height:${box.height}px"></span></span>
      <span class="nd-aspect-text"><span class="nd-label">${tr(row.label)}</span><span class="nd-hint">${tr(row.hint)}</span></span>
    </button>`;
  });
  const overlay = htmlElement(html`<div class="nd-overlay">
    <div class="nd-panel nd-aspects" role="dialog" aria-modal="true">
      <div class="nd-title">${tr('分鏡比例')}</div>
      <div class="nd-sub">${tr('整片的分鏡格方向，之後所有分鏡都照這個比例。')}</div>
      <div class="nd-aspect-list">${rows}</div>
      <div class="nd-actions"><button type="button" class="nd-cancel">${tr('取消')}</button></div>
    </div>
  </div>`);

  return new Promise((resolve) => {
    const finish = (value: AspectKey | null) => {
      chooserOpen = false;
      window.removeEventListener('keydown', onKey, true);
      closeOverlay(overlay);
      resolve(value);
    };
    // Caught on the way down, before any other key handler of the page.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      finish(null);
    };
    window.addEventListener('keydown', onKey, true);
    overlay.addEventListener('click', (event) => {
      const target = event.target as Element;
      const choice = target.closest<HTMLElement>('.nd-aspect');
      if (choice) finish(choice.dataset.aspect as AspectKey);
      else if (target === overlay || target.closest('.nd-cancel')) finish(null);
    });
    showOverlay(overlay);
    overlay.querySelector<HTMLElement>('.nd-aspect')?.focus();
  });
}
