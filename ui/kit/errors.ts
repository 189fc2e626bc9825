// Failures reach the page in two shapes: the host rejects with its own text,
// page code throws an Error. Messages show either the same way.
import { trFormat } from '../core';

/** The text of a failure, whatever was thrown. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// The host keeps its texts in Chinese and fills their slots in order: the
// path concerned first where there is one, then the system's own description.
// Shown inside an English or Japanese message they are given in that
// language; the system's description stays as the system wrote it.
const hostTexts = [
  '讀取 {path} 失敗：{err}',
  '寫入 {path} 失敗：{err}',
  '建立 {path} 失敗：{err}',
  '開啟 {path} 失敗：{err}',
  '顯示 {path} 失敗：{err}',
  '寫入暫存失敗：{err}',
  '搬移失敗：{err}',
  '開啟失敗：{err}',
  '檔案解碼失敗：{err}',
  '不是有效的打包案子：{err}',
  '影片轉檔失敗（{err}）',
  'ffmpeg 啟動失敗：{err}',
  'avconvert 啟動失敗：{err}',
  '僅 iOS 支援',
  '原生照片選擇器僅 iOS 提供',
  '這個檔案裡沒有 project.json——不是 NUV 打包案子',
  '這個資料夾不是案子（沒有 project.json）',
  '目標資料夾已有案子（project.json）',
  '目標資料夾已有案子（project.json）——請選空資料夾或新建一個。',
];

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const hostPatterns = hostTexts.map((text) => {
  const names: string[] = [];
  const source = text
    .split(/(\{\w+\})/)
    .map((part) => {
      const slot = /^\{(\w+)\}$/.exec(part);
      if (!slot) return escapeRegExp(part);
      names.push(slot[1]);
      // A path never spans lines, and may itself hold the template's words
      // (a folder named "a 失敗：b"); the system's description never does,
      // but may span lines (a converter's output).
      return slot[1] === 'path' ? '(.+)' : '([\\s\\S]*)';
    })
    .join('');
  return { text, names, pattern: new RegExp(`^${source}$`) };
});

/** A host failure text in the interface language; any other text unchanged. */
export function hostErrorText(text: string): string {
  for (const { text: key, names, pattern } of hostPatterns) {
    const match = pattern.exec(text);
    if (!match) continue;
    const values: Record<string, string> = {};
    names.forEach((name, i) => (values[name] = match[i + 1]));
    return trFormat(key, values);
  }
  return text;
}

/** The text of a failure as a message shows it to the user. Tests on a
 *  failure's wording use `errorText`, which keeps the host's own text. */
export function shownError(error: unknown): string {
  return typeof error === 'string' ? hostErrorText(error) : errorText(error);
}
