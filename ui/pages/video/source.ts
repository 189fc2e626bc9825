// Where a video element gets a project clip's bytes. The web view plays
// neither the app's private scheme nor a file path, so the bytes come through
// `read_asset`. Made into one Blob first, a large clip would start only after
// every byte had crossed the bridge and the media engine had read the Blob
// back. Where the engine takes the clip as it comes (WebM whose codecs
// MediaSource accepts here), it is fed through MediaSource a stretch at a time
// instead: it starts with its first stretch, and the rest follows while it
// plays, never far ahead of playback, so the bridge leaves the page free to
// play. MP4 and QuickTime as cameras write them (not in fragments) cannot go
// through MediaSource and keep the Blob. Either way the page holds a single
// copy: the Blob, or what the SourceBuffer keeps.
import { tr } from '../../core';
import { invokeCommand, readAssetWindow } from '../../kit/bridge';
import { videoMimeType } from './clip-time';
import { projectFolder } from './folder';

/** The first stretch: enough to tell the container and show the first frame. */
const headBytes = 256 * 1024;
/** Later stretches. */
const windowBytes = 4 * 1024 * 1024;
/** Fetching waits while this much is buffered ahead of the playing position. */
const aheadSeconds = 60;
const waitMs = 250;
/** When the engine's buffer is full, played media older than this is let go. */
const keepBehindSeconds = 10;

/** Stops feeding the element and lets the clip's bytes go. */
export type ReleaseClip = () => void;

/** What the engine calls each Matroska codec it may take through MediaSource. */
const webmCodecs: Record<string, string> = { V_VP8: 'vp8', V_VP9: 'vp9', A_VORBIS: 'vorbis', A_OPUS: 'opus' };
const clusterId = [0x1f, 0x43, 0xb6, 0x75];

/** The codecs of a WebM clip's tracks as MediaSource names them, read from
 *  its first bytes (the track headers come before the first cluster), or null
 *  when the clip is not WebM, a track's codec is one MediaSource is not asked
 *  about here, or the headers are not all there. */
export function webmTrackCodecs(head: Uint8Array): string[] | null {
  if (head.length < 4 || head[0] !== 0x1a || head[1] !== 0x45 || head[2] !== 0xdf || head[3] !== 0xa3) return null;
  const codecs: string[] = [];
  for (let at = 4; at + 3 < head.length; at++) {
    if (head[at] === clusterId[0] && head[at + 1] === clusterId[1] && head[at + 2] === clusterId[2] && head[at + 3] === clusterId[3]) {
      return codecs.length > 0 ? codecs : null;
    }
    // A CodecID element: id 0x86, a one-byte size, then the codec's name.
    if (head[at] !== 0x86 || (head[at + 1] & 0x80) === 0) continue;
    const length = head[at + 1] & 0x7f;
    if (length < 3 || at + 2 + length > head.length) continue;
    const name = String.fromCharCode(...head.subarray(at + 2, at + 2 + length));
    if (!/^[VAS]_[A-Z0-9/_.-]+$/.test(name)) continue;
    const codec = webmCodecs[name];
    if (!codec) return null;
    if (!codecs.includes(codec)) codecs.push(codec);
    at += 1 + length;
  }
  return null; // no cluster yet: the headers may go on
}

/** The MediaSource type to feed a clip through, from its first bytes, or
 *  null when it goes through a Blob. */
function streamingType(head: Uint8Array): string | null {
  if (typeof MediaSource !== 'function') return null;
  const codecs = webmTrackCodecs(head);
  if (!codecs) return null;
  const type = `video/webm; codecs="${codecs.join(', ')}"`;
  return MediaSource.isTypeSupported(type) ? type : null;
}

async function blobSource(video: HTMLVideoElement, dir: string, rel: string, type: string): Promise<ReleaseClip> {
  const url = URL.createObjectURL(new Blob([await invokeCommand<ArrayBuffer>('read_asset', { dir, rel })], { type }));
  video.src = url;
  return () => URL.revokeObjectURL(url);
}

function waitFor(target: EventTarget, event: string): Promise<void> {
  return new Promise((resolve) => target.addEventListener(event, () => resolve(), { once: true }));
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function isFullBuffer(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'QuotaExceededError';
}

/** Seconds buffered from the playing position on; 0 when it sits in a gap. */
function bufferedAhead(video: HTMLVideoElement, buffer: SourceBuffer): number {
  const now = video.currentTime;
  const ranges = buffer.buffered;
  for (let i = 0; i < ranges.length; i++) {
    if (ranges.start(i) <= now + 0.5 && ranges.end(i) >= now) return ranges.end(i) - now;
  }
  return 0;
}

/** Feeds the clip to the element through MediaSource while it plays. */
function streamedSource(video: HTMLVideoElement, type: string, where: { dir: string; rel: string }, head: Uint8Array<ArrayBuffer>, total: number): ReleaseClip {
  const source = new MediaSource();
  const url = URL.createObjectURL(source);
  let released = false;
  const feeding = () => !released && source.readyState === 'open';

  const append = async (buffer: SourceBuffer, bytes: Uint8Array<ArrayBuffer>) => {
    for (;;) {
      if (!feeding()) return;
      try {
        buffer.appendBuffer(bytes);
        await waitFor(buffer, 'updateend');
        return;
      } catch (error) {
        if (!isFullBuffer(error)) throw error;
      }
      // The engine keeps only so much: let go of what has been played, or
      // wait for playback to move on.
      const before = video.currentTime - keepBehindSeconds;
      if (buffer.buffered.length > 0 && before > buffer.buffered.start(0)) {
        buffer.remove(0, before);
        await waitFor(buffer, 'updateend');
      } else {
        await pause(waitMs);
      }
    }
  };

  const feed = async () => {
    const buffer = source.addSourceBuffer(type);
    await append(buffer, head);
    let offset = head.byteLength;
    while (offset < total && feeding()) {
      while (feeding() && bufferedAhead(video, buffer) > aheadSeconds) await pause(waitMs);
      if (!feeding()) return;
      const next = await readAssetWindow({ ...where, offset, length: windowBytes });
      if (next.bytes.byteLength === 0) break; // the file shrank while playing
      await append(buffer, new Uint8Array(next.bytes));
      offset += next.bytes.byteLength;
    }
    if (feeding() && !buffer.updating) source.endOfStream();
  };

  source.addEventListener(
    'sourceopen',
    () => {
      feed().catch(() => {
        // A clip the engine cannot read, or a read that broke off: the
        // element reports the failure through its own error.
        if (feeding()) source.endOfStream('decode');
      });
    },
    { once: true },
  );
  video.src = url;
  return () => {
    released = true;
    URL.revokeObjectURL(url);
  };
}

/** Gives `video` the project clip `rel`. Resolves once the element has its
 *  source (the bytes may still be arriving); fails with the host's text when
 *  the clip cannot be read. The caller stops the element and then releases. */
export async function attachAssetClip(video: HTMLVideoElement, rel: string): Promise<ReleaseClip> {
  const dir = projectFolder().current();
  if (dir === null) throw tr('尚未開啟案子');
  const type = videoMimeType(rel);
  if (type === 'video/webm') {
    const first = await readAssetWindow({ dir, rel, offset: 0, length: headBytes });
    const head = new Uint8Array(first.bytes);
    const streaming = streamingType(head);
    if (streaming) return streamedSource(video, streaming, { dir, rel }, head, first.total);
  }
  return blobSource(video, dir, rel, type);
}
