// The arithmetic of reference clips: time labels, trim handles, when a range
// counts as the whole clip, and which frame becomes the poster. Kept apart
// from the elements so the rules can be checked without a video.

/** The in point stays at least this far before the out point. */
export const minTrimGap = 0.1;
/** A range this close to both ends is the whole clip. */
export const noTrimSlack = 0.05;
/** A duration the video does not report counts as this long for the poster time. */
export const unknownDuration = 2;

export interface TrimRange {
  start: number;
  end: number;
}

/** "01:05.3" for 65.3 s: two-digit minutes, seconds with one decimal padded to four characters. */
export function formatClipTime(t: number): string {
  const time = Number.isFinite(t) && t > 0 ? t : 0;
  let minutes = Math.floor(time / 60);
  let seconds = (time - minutes * 60).toFixed(1);
  // 59.96 s rounds to "60.0": carry it into the minutes.
  if (Number(seconds) >= 60) {
    minutes += 1;
    seconds = '0.0';
  }
  return `${String(minutes).padStart(2, '0')}:${seconds.padStart(4, '0')}`;
}

/** The duration a video element reports, 0 when it does not know. */
export function knownDuration(duration: number): number {
  return Number.isFinite(duration) && duration > 0 ? duration : 0;
}

export function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** The time under a pointer at `x` on a track starting at `left`, `width` wide. */
export function trackTime(x: number, left: number, width: number, duration: number): number {
  if (!(width > 0)) return 0;
  return clamp(((x - left) / width) * duration, 0, duration);
}

/** Where the in handle lands when dragged to `t`. */
export function dragIn(t: number, range: TrimRange): number {
  return Math.min(t, Math.max(0, range.end - minTrimGap));
}

/** Where the out handle lands when dragged to `t`. */
export function dragOut(t: number, range: TrimRange, duration: number): number {
  return Math.max(t, Math.min(duration, range.start + minTrimGap));
}

/** CSS `left` of a 14 px handle centred on `t`. */
export function handleLeft(t: number, duration: number): string {
  const percent = duration > 0 ? (t / duration) * 100 : 0;
  return `calc(${percent}% - 7px)`;
}

/** What "Apply" gives: nothing (the whole clip) when the length is unknown or
 *  the range reaches both ends within the slack. */
export function appliedTrim(range: TrimRange, duration: number): TrimRange | null {
  if (!(duration > 0)) return null;
  if (range.start <= noTrimSlack && range.end >= duration - noTrimSlack) return null;
  return { start: range.start, end: range.end };
}

/** The frame a poster is taken from. */
export function posterTime(duration: number, trimStart?: number | null): number {
  const length = knownDuration(duration) || unknownDuration;
  if (typeof trimStart === 'number' && Number.isFinite(trimStart)) return Math.min(trimStart + 0.1, length);
  return Math.min(1, length / 2);
}

/** A stored trim range when both ends are usable numbers in order. */
export function storedTrim(trimStart: unknown, trimEnd: unknown): TrimRange | null {
  if (typeof trimStart !== 'number' || typeof trimEnd !== 'number') return null;
  if (!Number.isFinite(trimStart) || !Number.isFinite(trimEnd) || trimEnd <= trimStart) return null;
  return { start: Math.max(0, trimStart), end: trimEnd };
}

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  const slash = Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  return dot < 0 || dot < slash ? '' : name.slice(dot + 1).toLowerCase();
}

export const mediaImageExtensions = ['jpg', 'jpeg', 'png', 'gif', 'webp', 'heic', 'bmp', 'tif', 'tiff'];
export const videoExtensions = ['mp4', 'mov', 'm4v', 'webm'];

export function isVideoName(name: string): boolean {
  return videoExtensions.includes(extensionOf(name));
}

const videoTypes: Record<string, string> = {
  mp4: 'video/mp4',
  m4v: 'video/x-m4v',
  mov: 'video/quicktime',
  webm: 'video/webm',
};

/** The MIME type a project asset is played as. */
export function videoMimeType(rel: string): string {
  const extension = extensionOf(rel);
  return Object.hasOwn(videoTypes, extension) ? videoTypes[extension] : 'video/mp4';
}

/** Cover-fit of a source into the poster, centred. */
export function coverRect(source: { width: number; height: number }, target: { width: number; height: number }) {
  const width = source.width > 0 ? source.width : target.width;
  const height = source.height > 0 ? source.height : target.height;
  const scale = Math.max(target.width / width, target.height / height);
  const w = width * scale;
  const h = height * scale;
  return { x: (target.width - w) / 2, y: (target.height - h) / 2, width: w, height: h };
}
