// A short centred message, e.g. after undo on a tablet where there is no
// other feedback that anything happened.
import { html, htmlElement } from './html';

export function flashToast(text: string, ms: number): void {
  document.querySelectorAll('.nuv-toast').forEach((el) => el.remove());
  const toast = htmlElement(html`<div class="nuv-toast" role="status">${text}</div>`);
  document.body.appendChild(toast);
  setTimeout(() => toast.remove(), ms);
}

/** Runs `work`; if it takes longer than a moment, a centred sign with `text`
 *  says so until it ends, so a long open never looks like a hang. */
export async function whileBusy<T>(text: string, work: () => Promise<T>, delayMs = 250): Promise<T> {
  const sign = htmlElement(html`<div class="nuv-toast nuv-busy" role="status" aria-live="polite"><span class="nuv-spinner" aria-hidden="true"></span>${text}</div>`);
  const timer = setTimeout(() => document.body.appendChild(sign), delayMs);
  try {
    return await work();
  } finally {
    clearTimeout(timer);
    sign.remove();
  }
}
