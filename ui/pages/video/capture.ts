// A poster frame from a video: a hidden muted element seeks to the frame, and
// the frame is drawn cover-fitted into a fixed-size JPEG.
import { coverRect, posterTime } from './clip-time';

export const posterSize = { width: 1600, height: 900 };
const posterQuality = 0.85;
/** After a seek the frame is taken when it is presented, or after this long. */
const settleMs = 400;
/** The whole capture gives up after this long. */
const giveUpMs = 6000;

type FrameCallbackVideo = HTMLVideoElement & {
  requestVideoFrameCallback?: (callback: () => void) => number;
};

function drawPoster(video: HTMLVideoElement): string {
  const canvas = document.createElement('canvas');
  canvas.width = posterSize.width;
  canvas.height = posterSize.height;
  try {
    const g = canvas.getContext('2d')!;
    const rect = coverRect({ width: video.videoWidth, height: video.videoHeight }, posterSize);
    g.drawImage(video, rect.x, rect.y, rect.width, rect.height);
    return canvas.toDataURL('image/jpeg', posterQuality);
  } finally {
    // Large surfaces linger until collected; a zero size frees their memory now.
    canvas.width = 0;
    canvas.height = 0;
  }
}

/** Gives a video element its source; the answer lets the source go. */
export type ClipLoader = (video: HTMLVideoElement) => Promise<() => void>;

/** A JPEG `data:` URL of the frame at `time` (the default poster time when
 *  absent), or null when the video cannot be read in time. The clip is a URL,
 *  or a loader that gives the element its source. */
export function captureVideoFrame(source: string | ClipLoader, time?: number): Promise<string | null> {
  return new Promise((resolve) => {
    const video = document.createElement('video') as FrameCallbackVideo;
    video.muted = true;
    video.playsInline = true;
    video.preload = 'auto';
    let done = false;
    let release: (() => void) | null = null;
    const finish = (poster: string | null) => {
      if (done) return;
      done = true;
      clearTimeout(giveUp);
      video.removeAttribute('src');
      video.load();
      release?.();
      resolve(poster);
    };
    const giveUp = setTimeout(() => finish(null), giveUpMs);
    const capture = () => {
      if (done) return;
      try {
        finish(drawPoster(video));
      } catch {
        finish(null);
      }
    };
    video.addEventListener('error', () => finish(null));
    video.addEventListener('loadedmetadata', () => {
      const at = typeof time === 'number' && Number.isFinite(time) ? Math.max(0, time) : posterTime(video.duration);
      video.addEventListener(
        'seeked',
        () => {
          video.requestVideoFrameCallback?.(capture);
          setTimeout(capture, settleMs);
        },
        { once: true },
      );
      video.currentTime = at;
    });
    if (typeof source === 'string') {
      video.src = source;
      return;
    }
    source(video).then(
      (letGo) => {
        if (done) letGo();
        else release = letGo;
      },
      () => finish(null),
    );
  });
}
