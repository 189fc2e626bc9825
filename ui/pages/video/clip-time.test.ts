import { describe, expect, it } from 'vitest';
import { appliedTrim, coverRect, dragIn, dragOut, formatClipTime, posterTime, storedTrim, trackTime, videoMimeType, isVideoName } from './clip-time';

describe('clip times', () => {
  it.each([
    [0, '00:00.0'],
    [65.3, '01:05.3'],
    [5.04, '00:05.0'],
    [59.96, '01:00.0'],
    [600, '10:00.0'],
    [Number.NaN, '00:00.0'],
  ])('%s s reads %s', (t, text) => {
    expect(formatClipTime(t)).toBe(text);
  });
});

describe('trim range', () => {
  const D = 12;
  it.each([
    ['a range within 0.05 s of both ends', { start: 0.03, end: D - 0.02 }, D, null],
    ['the untouched range', { start: 0, end: D }, D, null],
    ['an unknown length', { start: 2, end: 5 }, 0, null],
    ['a cut start', { start: 0.06, end: D }, D, { start: 0.06, end: D }],
    ['a cut end', { start: 0, end: D - 0.06 }, D, { start: 0, end: D - 0.06 }],
  ])('%s', (_, range, duration, expected) => {
    expect(appliedTrim(range, duration)).toEqual(expected);
  });

  it('keeps the in point 0.1 s before the out point and the out point 0.1 s after the in point', () => {
    expect(dragIn(9, { start: 1, end: 5 })).toBeCloseTo(4.9);
    expect(dragIn(3, { start: 1, end: 5 })).toBe(3);
    expect(dragIn(0.5, { start: 1, end: 0.05 })).toBe(0);
    expect(dragOut(0.2, { start: 4, end: 8 }, D)).toBeCloseTo(4.1);
    expect(dragOut(11.98, { start: 11.95, end: 12 }, D)).toBe(12);
  });

  it('maps the pointer onto the track and clamps it to the clip', () => {
    expect(trackTime(150, 100, 200, 10)).toBe(2.5);
    expect(trackTime(20, 100, 200, 10)).toBe(0);
    expect(trackTime(900, 100, 200, 10)).toBe(10);
    expect(trackTime(150, 100, 0, 10)).toBe(0);
  });

  it('takes a stored range only when both ends are numbers in order', () => {
    expect(storedTrim(1, 3)).toEqual({ start: 1, end: 3 });
    expect(storedTrim(3, 1)).toBeNull();
    expect(storedTrim(1, undefined)).toBeNull();
    expect(storedTrim('1', 3)).toBeNull();
  });
});

describe('poster frame', () => {
  it.each([
    ['one second into a long clip', 30, undefined, 1],
    ['half of a short clip', 1.2, undefined, 0.6],
    ['an unknown length counts as 2 s', Number.NaN, undefined, 1],
    ['just after the trim start', 30, 4, 4.1],
    ['capped at the length', 4.05, 4, 4.05],
  ])('%s', (_, duration, trimStart, expected) => {
    expect(posterTime(duration, trimStart)).toBeCloseTo(expected);
  });

  it('cover-fits a portrait clip into the 16:9 poster, centred', () => {
    expect(coverRect({ width: 1080, height: 1920 }, { width: 1600, height: 900 })).toEqual({ x: 0, y: -(1600 * 1920 / 1080 - 900) / 2, width: 1600, height: 1600 * 1920 / 1080 });
    expect(coverRect({ width: 0, height: 0 }, { width: 1600, height: 900 })).toEqual({ x: 0, y: 0, width: 1600, height: 900 });
  });
});

describe('file types', () => {
  it.each([
    ['assets/a.mp4', 'video/mp4'],
    ['assets/a.M4V', 'video/x-m4v'],
    ['assets/a.mov', 'video/quicktime'],
    ['assets/a.webm', 'video/webm'],
    ['assets/a.avi', 'video/mp4'],
    ['assets.mov/clip', 'video/mp4'],
  ])('%s plays as %s', (rel, type) => {
    expect(videoMimeType(rel)).toBe(type);
  });

  it('tells videos from pictures by extension', () => {
    expect(['/x/clip.MOV', '/x/a.webm', '/x/photo.jpg', '/x/noext', '/x.mp4/photo'].map(isVideoName)).toEqual([true, true, false, false, false]);
  });
});
