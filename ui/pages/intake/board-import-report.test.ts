import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { initLanguage } from '../../core';
import { byFileName, failureEntry, importReport } from './board-import-report';

beforeAll(() => {
  initLanguage({ lang: 'en' });
});
afterAll(() => {
  initLanguage();
});

describe('batch import order', () => {
  it('orders digit runs by value, as people number frames', () => {
    const names = ['f10.jpg', 'f2.jpg', 'f1.jpg', 'F3.png', 'shot 02.jpg', 'shot 1.jpg'];
    expect(byFileName(names.map((name) => ({ name }))).map((f) => f.name)).toEqual(['f1.jpg', 'f2.jpg', 'F3.png', 'f10.jpg', 'shot 1.jpg', 'shot 02.jpg']);
  });
});

describe('batch import report', () => {
  it('writes a failure with its size in MiB, the decoded size when drawing failed, and the reason', () => {
    expect(failureEntry('pano.jpg', 50_593_792, 'Over the drawing limit (canvas is empty)', '1920×48000')).toBe(
      'pano.jpg（48.3MB・1920×48000・Over the drawing limit (canvas is empty)）',
    );
    expect(failureEntry('notes.jpg', 12, 'Unsupported format')).toBe('notes.jpg（0.0MB・Unsupported format）');
  });

  it('is empty when every file came in', () => {
    expect(importReport([], [], false)).toBe('');
    expect(importReport([], [], true)).toBe('');
  });

  it('on a tablet lists empty files as iCloud originals with the retry hint, then the failures', () => {
    const message = importReport(['IMG_1.HEIC', 'IMG_2.HEIC'], ['big.png（80.0MB・Unsupported format）'], true);
    expect(message).toBe(
      '☁️ 2 originals are still in iCloud:\nIMG_1.HEIC\nIMG_2.HEIC\n\n' +
        'Your tap just told iCloud to start downloading these.\n' +
        'Wait a few seconds, then press “+ Import frames” and pick the same photos — the second try usually works.\n' +
        '(If it keeps failing: Settings → Photos → “Download and Keep Originals” fixes it for good.)\n' +
        '\n⚠️ 1 failed to load (size/format over the system limit — common with panoramas and huge images):\n' +
        'big.png（80.0MB・Unsupported format）\n\nCrop or downsize them in Photos, then add again.',
    );
  });

  it('on the desktop says an empty file is empty, without the phone advice', () => {
    expect(importReport(['blank.png'], ['big.png（80.0MB・Unsupported format）'], false)).toBe(
      '⚠️ 1 empty (0 bytes) — nothing to read:\nblank.png\n' +
        '\n⚠️ 1 failed to load (size/format over the system limit — common with panoramas and huge images):\n' +
        'big.png（80.0MB・Unsupported format）\n\nCrop or downsize them in Photos, then add again.',
    );
  });

  it.each([true, false])('with only failures starts with the failures, not an empty line (tablet: %s)', (tablet) => {
    expect(importReport([], ['big.png（80.0MB・Unsupported format）'], tablet)).toMatch(/^⚠️ 1 failed to load/);
  });
});
