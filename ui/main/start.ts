// Placeholder start view until the main window lands; it only proves the page
// boots and can reach the host.
import { inHost } from './bridge';

export function renderStartView(app: HTMLElement): void {
  const title = document.createElement('h1');
  title.textContent = 'NUV';
  const where = document.createElement('p');
  where.id = 'start-where';
  where.textContent = inHost() ? 'host' : 'browser';
  app.replaceChildren(title, where);
  requestAnimationFrame(() => {
    // Absolute time of the first paint, read by the start-up benchmark.
    document.documentElement.dataset.firstRender = String(performance.timeOrigin + performance.now());
  });
}
