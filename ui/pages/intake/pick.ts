// Choosing picture files. Tablets get the system photo picker through the
// host (the web chooser there only offers a few recent photos); everywhere
// else, and whenever the picker fails, the web view's own file chooser.
import { tr } from '../../core';
import { invokeCommand } from '../../kit/bridge';
import { isTouchTablet } from '../../kit/device';
import { baseName } from '../../kit/paths';
import { html, htmlElement } from '../../kit/html';
import { tabletImageType } from './file-types';

function waitToast(text: string): HTMLElement {
  const toast = htmlElement(html`<div class="nuv-toast intake-toast" role="status">${text}</div>`);
  toast.addEventListener('click', () => toast.remove());
  document.body.appendChild(toast);
  return toast;
}

async function pickPhotos(multiple: boolean): Promise<File[]> {
  const paths = await invokeCommand<string[]>('pick_photos', { limit: multiple ? 0 : 1 });
  const files: File[] = [];
  for (const path of paths) {
    const bytes = await invokeCommand<ArrayBuffer>('read_file', { path });
    const name = baseName(path) || 'photo.jpg';
    files.push(new File([bytes], name, { type: tabletImageType(name) }));
  }
  return files;
}

let openInput: { input: HTMLInputElement; settle: (files: File[]) => void } | null = null;

/** Resolves to the chosen files; a chooser replaced by a newer one resolves
 *  to an empty list. */
function chooseWithInput(accept: string, multiple: boolean): Promise<File[]> {
  // Only one chooser at a time: a chooser left open by a cancel nobody
  // reported is discarded here.
  if (openInput) {
    openInput.input.remove();
    openInput.settle([]);
  }
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = accept;
  input.multiple = multiple;
  input.style.cssText = 'position:fixed;left:-9999px;top:0;width:1px;height:1px;opacity:0';
  document.body.appendChild(input);
  return new Promise((resolve) => {
    const entry = {
      input,
      settle: (files: File[]) => {
        if (openInput === entry) openInput = null;
        input.remove();
        resolve(files);
      },
    };
    openInput = entry;
    input.addEventListener('change', () => entry.settle(Array.from(input.files ?? [])));
    // A cancelled chooser is not reported by every web view; the input stays
    // until the next call, which is also where automation hands in its files.
    input.click();
  });
}

export async function pickFiles(accept: string, multiple: boolean): Promise<File[]> {
  if (isTouchTablet() && accept.startsWith('image')) {
    const toast = waitToast(tr('正在準備照片…（在 iCloud 的原檔會先下載）'));
    try {
      return await pickPhotos(multiple);
    } catch (error) {
      console.warn('PHPicker 失敗，退回網頁選擇器', error);
    } finally {
      toast.remove();
    }
  }
  return chooseWithInput(accept, multiple);
}
