// What the user is told when a picture file gives no picture. On a tablet an
// empty file is a photo still downloading from iCloud, and the advice says
// so; on the desktop an empty file is just empty, and an undecodable one is
// named by the format it holds.
import { tr, trFormat } from '../../core';
import { isTouchTablet } from '../../kit/device';
import type { PictureFailure } from './decode';

/** The file name to show for a picked file, or the last segment of a path. */
export function shownFileName(nameOrPath: string): string {
  return nameOrPath.split(/[\\/]/).pop() || nameOrPath;
}

/** `tabletText` is the catalogue text the tablet shows for every failure. */
export function unreadableText(name: string, failure: PictureFailure, tabletText: string): string {
  if (isTouchTablet()) return tr(tabletText);
  switch (failure.reason) {
    case 'empty':
      return trFormat('「{name}」是空檔案（0 位元組），沒有內容可讀。', { name });
    case 'undecodable':
      return failure.format ? trFormat('「{name}」是 {format} 圖檔，但無法解碼。', { name, format: failure.format }) : trFormat('「{name}」不是能讀的圖片格式。', { name });
    case 'too-large':
      return trFormat('「{name}」太大，畫不出來（{dims}）——請先裁切或縮小。', { name, dims: failure.dims });
  }
}
