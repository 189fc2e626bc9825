// The two small shared dialogs: a name prompt and the frame-aspect chooser.
// Both resolve to null when cancelled.
import { aspectTable, titleFileName, tr, type AspectKey } from '../core';
import { composing } from './editing';
import { html, htmlElement } from './html';
import { openOverlay } from './overlay';

export function namePrompt(title: string, initial = ''): Promise<string | null> {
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

  return openOverlay<string>({
    key: 'name-prompt',
    element: overlay,
    focus: input,
    setup(session) {
      const confirm = () => {
        const name = titleFileName(input.value);
        if (name) session.close(name);
        else input.focus();
      };
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        if (target.closest('.nd-cancel')) session.close(null);
        else if (target.closest('.nd-ok')) confirm();
      });
      overlay.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || composing(event)) return;
        event.preventDefault();
        event.stopPropagation();
        confirm();
      });
      input.select();
    },
  });
}

/** Outline of a frame whose long side is 60 px. */
export function aspectOutline(ratio: number): { width: number; height: number } {
  return ratio >= 1 ? { width: 60, height: Math.round(60 / ratio) } : { width: Math.round(60 * ratio), height: 60 };
}

export function chooseAspect(): Promise<AspectKey | null> {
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

  return openOverlay<AspectKey>({
    key: 'aspect-chooser',
    element: overlay,
    focus: overlay.querySelector<HTMLElement>('.nd-aspect'),
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        const choice = target.closest<HTMLElement>('.nd-aspect');
        if (choice) session.close(choice.dataset.aspect as AspectKey);
        else if (target.closest('.nd-cancel')) session.close(null);
      });
    },
  });
}

export interface Choice<K extends string> {
  key: K;
  label: string;
  /** The button Enter presses: the safe way forward. */
  primary?: boolean;
}

/** A question with a few answers, for moments where the producer's work is at
 *  stake. Resolves to the key of the answer, or null when cancelled (Escape or
 *  the backdrop; not offered when `cancellable` is false). */
export function askChoice<K extends string>(options: {
  key: string;
  title: string;
  message: string;
  choices: Choice<K>[];
  cancellable?: boolean;
}): Promise<K | null> {
  const buttons = options.choices.map(
    (choice) => html`<button type="button" class="nd-choice${choice.primary ? ' primary' : ''}" data-choice="${choice.key}">${choice.label}</button>`,
  );
  const overlay = htmlElement(html`<div class="nd-overlay">
    <div class="nd-panel nd-ask" role="alertdialog" aria-modal="true">
      <div class="nd-title">${options.title}</div>
      <div class="nd-sub nd-message">${options.message}</div>
      <div class="nd-actions">${buttons}</div>
    </div>
  </div>`);
  return openOverlay<K>({
    key: options.key,
    element: overlay,
    cancellable: options.cancellable ?? true,
    focus: overlay.querySelector<HTMLElement>('.nd-choice.primary') ?? overlay.querySelector<HTMLElement>('.nd-choice'),
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const choice = (event.target as Element).closest<HTMLElement>('[data-choice]');
        if (choice) session.close(choice.dataset.choice as K);
      });
    },
  });
}
