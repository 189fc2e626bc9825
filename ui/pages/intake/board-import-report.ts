// What a batch import tells the user about the files it could not use: empty
// files (on a tablet, photos whose originals are still in iCloud; on the
// desktop, just empty) and pictures the web view could not decode or draw.
import { tr, trFormat } from '../../core';

const mib = 1048576;

/** File names in the order a person numbers them: f2 before f10. */
export function byFileName<T extends { name: string }>(files: readonly T[]): T[] {
  const collator = new Intl.Collator(undefined, { numeric: true });
  return [...files].sort((a, b) => collator.compare(a.name, b.name));
}

/** One line of the failure list, e.g. "pano.jpg（48.2MB・30000×2000・Over the drawing limit (canvas is empty)）". */
export function failureEntry(name: string, size: number, why: string, dims?: string): string {
  return `${name}（${(size / mib).toFixed(1)}MB${dims ? `・${dims}` : ''}・${why}）`;
}

export function importReport(empty: readonly string[], failures: readonly string[], tablet: boolean): string {
  const inICloud = tablet ? empty : [];
  let message = '';
  if (!tablet && empty.length > 0) {
    message += trFormat('⚠️ {n} 個檔案是空的（0 位元組），沒有內容可讀：\n{names}\n', { n: empty.length, names: empty.join('\n') });
  }
  if (inICloud.length > 0) {
    message += trFormat('☁️ {n} 張的原始檔還在 iCloud：\n{names}\n\n{hint}\n', {
      n: inICloud.length,
      names: inICloud.join('\n'),
      hint: tr(
        '剛剛那一下已經通知 iCloud 開始下載這些照片。\n等幾秒後再按「＋ 匯入分鏡圖」選同一批照片——第二次通常就會成功。\n（如果一直失敗：設定 → 照片 →「下載並保留原始檔」即可根治。）',
      ),
    });
  }
  if (failures.length > 0) {
    // A blank line between the parts, none before the first.
    message +=
      (message ? '\n' : '') +
      trFormat('⚠️ {n} 張載入失敗（尺寸或格式超過系統上限——全景照與超大圖最常見）：\n{names}\n\n請先在「照片」裡裁切或縮小，再重新加入。', {
        n: failures.length,
        names: failures.join('\n'),
      });
  }
  return message;
}
