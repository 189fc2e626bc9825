// Where a video element gets a project clip's bytes. The web view plays
// neither the app's private scheme nor a file path, so the bytes come through
// `read_asset`. Made into one Blob first, a large clip would start only after
// every byte had crossed the bridge and the media engine had read the Blob
// back. Where the engine takes the clip as it comes (WebM, fragmented MP4),
// it is fed through MediaSource a stretch at a time instead: it starts with
// its first stretch, and the rest follows while it plays, never far ahead of
// playback, so the bridge leaves the page free to play. Either way the page
// holds a single copy: the Blob, or what the SourceBuffer keeps.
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

/** The type of the box at `at` and where the next one starts, or null when
 *  the header is cut off or damaged. */
function boxAt(head: Uint8Array, at: number, end: number): { type: string; next: number } | null {
  if (at + 8 > end) return null;
  const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
  let size = view.getUint32(at);
  const type = String.fromCharCode(head[at + 4], head[at + 5], head[at + 6], head[at + 7]);
  if (size === 1) {
    if (at + 16 > end) return null;
    const large = view.getBigUint64(at + 8);
    size = large > BigInt(Number.MAX_SAFE_INTEGER) ? Number.MAX_SAFE_INTEGER : Number(large);
  } else if (size === 0) {
    size = Number.MAX_SAFE_INTEGER; // runs to the end of the file
  }
  return size < 8 ? null : { type, next: at + size };
}

/** Whether MediaSource can take the clip as it is, judged from its first
 *  bytes: WebM always; MP4 and QuickTime only when written in fragments (the
 *  movie header announces them with an "mvex" box), which is what the engine's
 *  MP4 byte-stream reader expects. */
export function streamableHead(head: Uint8Array): boolean {
  if (head.length >= 4 && head[0] === 0x1a && head[1] === 0x45 && head[2] === 0xdf && head[3] === 0xa3) return true;
  let at = 0;
  for (let box = boxAt(head, at, head.length); box; at = box.next, box = boxAt(head, at, head.length)) {
    if (box.type === 'mdat') return false;
    if (box.type !== 'moov') continue;
    const end = Math.min(box.next, head.length);
    for (let inner = boxAt(head, at + 8, end); inner; inner = boxAt(head, inner.next, end)) {
      if (inner.type === 'mvex') return true;
    }
    return false;
  }
  return false;
}

function mediaSourceTakes(type: string): boolean {
  return typeof MediaSource === 'function' && MediaSource.isTypeSupported(type);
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
  if (mediaSourceTakes(type)) {
    const first = await readAssetWindow({ dir, rel, offset: 0, length: headBytes });
    const head = new Uint8Array(first.bytes);
    if (streamableHead(head)) return streamedSource(video, type, { dir, rel }, head, first.total);
  }
  return blobSource(video, dir, rel, type);
}
