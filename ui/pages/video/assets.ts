// Project videos in the page. The web view cannot play the app's private
// scheme in a video element, so a clip is read through the host: streamed
// into the element where the engine can take it as it comes, else made into
// one Blob (see source.ts). The page holds one copy of a clip, and that copy
// goes when playback stops.
import { tr, trFormat } from '../../core';
import { invokeCommand } from '../../kit/bridge';
import { shownError } from '../../kit/errors';
import { html, setHtml } from '../../kit/html';
import { captureVideoFrame } from './capture';
import { videoMimeType, type TrimRange } from './clip-time';
import { projectFolder } from './folder';
import { attachAssetClip, type ReleaseClip } from './source';

/** Playback pauses this close to the out point. */
const stopBeforeEnd = 0.05;
/** Pressing play this close to the out point starts again from the in point. */
const restartNearEnd = 0.1;
/** A clip that shows no progress this long after it started playing is stuck. */
const stallMs = 1500;

async function assetBlob(rel: string): Promise<Blob> {
  const dir = projectFolder().current();
  if (dir === null) throw tr('尚未開啟案子');
  return new Blob([await invokeCommand<ArrayBuffer>('read_asset', { dir, rel })], { type: videoMimeType(rel) });
}

/** A temporary URL of a project asset, for more than one element in turn
 *  (the trim dialog, then the poster); the caller revokes it. */
export async function assetObjectUrl(rel: string): Promise<string> {
  return URL.createObjectURL(await assetBlob(rel));
}

export async function posterForAssetVideo(rel: string): Promise<string | null> {
  try {
    return await captureVideoFrame((video) => attachAssetClip(video, rel));
  } catch {
    return null;
  }
}

type FrameCallbackVideo = HTMLVideoElement & { requestVideoFrameCallback?: (callback: () => void) => number };

export type StopVideo = () => void;

/** Plays a project video inside `container`; gives the action that stops it
 *  and lets its bytes go, or null when the video could not be read. */
export async function playAssetVideo(container: HTMLElement, rel: string, trim?: TrimRange | null): Promise<StopVideo | null> {
  const video = document.createElement('video');
  video.controls = true;
  video.playsInline = true;
  video.preload = 'auto';
  if (trim) {
    video.addEventListener('loadedmetadata', () => (video.currentTime = trim.start), { once: true });
    const holdAtEnd = () => {
      if (!video.paused && video.currentTime >= trim.end - stopBeforeEnd) video.pause();
    };
    video.addEventListener('timeupdate', holdAtEnd);
    // Time updates come a few times a second; presented frames are closer.
    const onFrame = () => {
      holdAtEnd();
      if (video.isConnected) (video as FrameCallbackVideo).requestVideoFrameCallback?.(onFrame);
    };
    // A timer set for the moment the out point comes is closer still.
    let endTimer: ReturnType<typeof setTimeout> | null = null;
    const armEndTimer = () => {
      if (endTimer !== null) clearTimeout(endTimer);
      endTimer = null;
      if (video.paused || !video.isConnected) return;
      const left = (trim.end - stopBeforeEnd - video.currentTime) / (video.playbackRate || 1);
      endTimer = setTimeout(() => {
        endTimer = null;
        holdAtEnd();
        if (!video.paused) armEndTimer();
      }, Math.max(10, left * 1000));
    };
    for (const event of ['playing', 'seeked', 'ratechange']) video.addEventListener(event, armEndTimer);
    video.addEventListener('pause', () => {
      if (endTimer !== null) clearTimeout(endTimer);
      endTimer = null;
    });
    let watching = false;
    video.addEventListener('play', () => {
      if (watching) return;
      watching = true;
      (video as FrameCallbackVideo).requestVideoFrameCallback?.(onFrame);
    });
    video.addEventListener('play', () => {
      if (video.currentTime >= trim.end - restartNearEnd || video.currentTime < trim.start - restartNearEnd) video.currentTime = trim.start;
    });
  }
  let release: ReleaseClip;
  try {
    release = await attachAssetClip(video, rel);
  } catch (error) {
    setHtml(container, html`<div class="thumb-add">${trFormat('影片載入失敗：{err}', { err: shownError(error) })}</div>`);
    return null;
  }
  container.replaceChildren(video);
  container.classList.add('playing');
  let stopped = false;
  let retried = false;
  const playMuted = () => {
    if (retried || stopped || !video.isConnected) return;
    retried = true;
    video.muted = true;
    video.pause();
    void video.play().catch(() => undefined);
  };
  // The web view may refuse to start with sound (no user gesture it counts),
  // or start and then hang on its first frame when the machine has no sound
  // output: either way the clip is played muted.
  video.play().catch(playMuted);
  let stallTimer: ReturnType<typeof setTimeout> | null = null;
  let lastTime = -1;
  const watchStart = () => {
    stallTimer = null;
    if (stopped || retried || video.muted || !video.isConnected) return;
    // Still loading, or paused by the user: look again later.
    const ready = video.readyState >= HTMLMediaElement.HAVE_FUTURE_DATA && !video.paused;
    if (ready && video.currentTime === lastTime) {
      playMuted();
      return;
    }
    if (ready && lastTime >= 0 && video.currentTime !== lastTime) return; // it moves: all is well
    lastTime = ready ? video.currentTime : -1;
    stallTimer = setTimeout(watchStart, stallMs);
  };
  stallTimer = setTimeout(watchStart, stallMs);
  return () => {
    if (stopped) return;
    stopped = true;
    if (stallTimer !== null) clearTimeout(stallTimer);
    video.pause();
    video.removeAttribute('src');
    // Reloading without a source releases the decoder and the stream.
    video.load();
    release();
  };
}
