// Handing a file to the browser's downloads, where there is no host and so no
// save dialog.

/** Downloads `blob` under `name` through a blob address: a data URL of many
 *  megabytes takes the browser seconds to parse before the download starts. */
export function downloadBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Long enough for a large file to be taken over by the download.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
