import { afterAll, describe, expect, it } from 'vitest';
import { initLanguage } from '../core';
import { errorText, hostErrorText, shownError } from './errors';

afterAll(() => {
  initLanguage();
});

describe('host failure texts inside the page’s messages', () => {
  it.each([
    ['en', '讀取 /home/me/分鏡 v2/project.json 失敗：No such file or directory', 'Couldn’t read /home/me/分鏡 v2/project.json: No such file or directory'],
    ['ja', '寫入 /home/me/a 失敗：b/project.json 失敗：Permission denied', '/home/me/a 失敗：b/project.json に書き込めませんでした：Permission denied'],
    ['en', '寫入暫存失敗：No space left on device', 'Couldn’t write the temporary file: No space left on device'],
    ['en', '影片轉檔失敗（Invalid data found\nwhen processing input）', 'Video conversion failed (Invalid data found\nwhen processing input)'],
    ['ja', 'ffmpeg 啟動失敗：No such file or directory', 'ffmpeg を起動できませんでした：No such file or directory'],
    ['en', '目標資料夾已有案子（project.json）——請選空資料夾或新建一個。', 'The target folder already holds a project (project.json) — pick an empty folder or create a new one.'],
    ['en', '原生照片選擇器僅 iOS 提供', 'The native photo picker is only available on iOS'],
    ['zh', '讀取 /a 失敗：No such file or directory', '讀取 /a 失敗：No such file or directory'],
    ['en', 'unsupported compression method: 12 (BZip2)', 'unsupported compression method: 12 (BZip2)'],
    ['en', '讀取失敗', '讀取失敗'],
  ] as const)('%s: %s', (lang, host, shown) => {
    initLanguage({ lang });
    expect(hostErrorText(host)).toBe(shown);
    expect(shownError(host)).toBe(shown);
    // Tests on the wording keep the host's own text.
    expect(errorText(host)).toBe(host);
  });

  it('leaves the page’s own errors as they are', () => {
    initLanguage({ lang: 'en' });
    expect(shownError(new Error('讀取 /a 失敗：x'))).toBe('讀取 /a 失敗：x');
  });
});
