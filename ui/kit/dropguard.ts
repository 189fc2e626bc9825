// A file dropped anywhere but on a drop zone must not make the web view
// navigate to it and throw the open project away. Drop zones handle their
// drops before they reach the window.

export function installDropGuard(win: Window = window): void {
  win.addEventListener('dragover', (event) => {
    if (event.defaultPrevented) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'none';
  });
  win.addEventListener('drop', (event) => {
    event.preventDefault();
  });
}
