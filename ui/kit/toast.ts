// A short centred message, e.g. after undo on a tablet where there is no
// other feedback that anything happened.
import { html, htmlElement } from './html';

export function flashToast(text: string, ms: number): void {
  document.querySelectorAll('.nuv-toast').forEach((el) => el.remove());
  const toast = htmlElement(html`<div class="nuv-toast" role="status">${text}</div>`);
  document.body.appendChild(toast);
  setTimeout(() => toast.remove(), ms);
}
