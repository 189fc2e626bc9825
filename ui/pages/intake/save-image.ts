// Saving a picture of the project as a file of its own: on a tablet into the
// photo library (through a file in the app's cache), on the desktop wherever
// the user chooses in the save dialog.
import { tr, trFormat } from '../../core';
import { appCacheDir, invokeCommand, saveDialog } from '../../kit/bridge';
import { isTouchTablet } from '../../kit/device';
import { shownError } from '../../kit/errors';
import { imageFileOf } from './save-name';

/** True when the picture was written. */
export async function saveImageFile(dataUrl: string, baseName: string): Promise<boolean> {
  const file = imageFileOf(dataUrl, baseName);
  if (!file) return false;
  try {
    if (isTouchTablet()) {
      const path = `${(await appCacheDir()).replace(/\/+$/, '')}/${file.fileName}`;
      await invokeCommand('save_file', { path, b64: file.b64 });
      await invokeCommand('save_to_photos', { path });
      return true;
    }
    const path = await saveDialog({ title: tr('存圖片'), defaultPath: file.fileName });
    if (typeof path !== 'string') return false;
    await invokeCommand('save_file', { path, b64: file.b64 });
    return true;
  } catch (error) {
    alert(trFormat('存檔失敗：{err}', { err: shownError(error) }));
    return false;
  }
}
