// The update notice: a small floating bar at the bottom right. The version and
// the notes come from a server, so they are only ever shown as text.
import { tr, trFormat } from '../../core';
import { openExternalLink } from '../../kit/bridge';
import { html, htmlElement } from '../../kit/html';
import { skipVersion } from './update';
import './help.css';

export function showUpdateBar(version: string, url: string, notes: string): void {
  document.querySelector('.update-bar')?.remove();
  const bar = htmlElement(html`<div class="update-bar" role="status">
    <span class="update-dot" aria-hidden="true"></span>
    <span class="update-text"><b>${trFormat('有新版 {version}', { version })}</b>${notes ? `\u3000${notes}` : ''}</span>
    ${url ? html`<button type="button" class="update-download primary">${tr('前往下載')}</button>` : ''}
    <button type="button" class="update-skip" title="${tr('這個版本不再提醒')}">${tr('略過')}</button>
    <button type="button" class="update-close" aria-label="${tr('關閉')}" title="${tr('關閉')}">✕</button>
  </div>`);
  bar.addEventListener('click', (event) => {
    const target = event.target as Element;
    if (target.closest('.update-download')) {
      openExternalLink(url);
      bar.remove();
    } else if (target.closest('.update-skip')) {
      skipVersion(version);
      bar.remove();
    } else if (target.closest('.update-close')) {
      bar.remove();
    }
  });
  document.body.appendChild(bar);
}
