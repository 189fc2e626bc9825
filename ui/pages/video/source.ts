// Where a video element gets a project clip's bytes. The web view plays
// neither the app's private scheme nor a file path, so the bytes come through
// `read_asset`. Made into one Blob first, a large clip would start only after
// every byte had crossed the bridge and the media engine had read the Blob
// back; streamed through MediaSource, the clip starts with its first
// megabytes and the rest follows while it plays. Either way the page holds a
// single copy: the Blob, or what the SourceBuffer keeps.
import { tr } from '../../core';
import { invokeCommandStream } from '../../kit/bridge';
import { videoMimeType } from './clip-time';
import { projectFolder } from './folder';

/** Bytes looked at before choosing how to play a clip. */
const headBytes = 64 * 1024;
/** The first append is small so the first frame comes early; later ones are larger to keep the calls few. */
const firstAppendBytes = 256 * 1024;
const appendBytes = 2 * 1024 * 1024;
/** When the engine's buffer is full, played media older than this is let go. */
const keepBehindSeconds = 10;
const fullBufferRetryMs = 500;

/** Stops feeding the element and lets the clip's bytes go. */
export type ReleaseClip = () => void;

type Bytes = Uint8Array<ArrayBuffer>;
type Chunks = AsyncIterator<Bytes>;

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

async function readHead(chunks: Chunks): Promise<{ pieces: Bytes[]; length: number; done: boolean }> {
  const pieces: Bytes[] = [];
  let length = 0;
  while (length < headBytes) {
    const next = await chunks.next();
    if (next.done) return { pieces, length, done: true };
    pieces.push(next.value);
    length += next.value.byteLength;
  }
  return { pieces, length, done: false };
}

function joined(pieces: Bytes[], length: number): Bytes {
  if (pieces.length === 1) return pieces[0];
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.byteLength;
  }
  return bytes;
}

/** Reads the rest of the answer into one buffer of the announced size (no
 *  growing, no joining copy), makes the Blob and lets the buffer go. */
async function blobSource(video: HTMLVideoElement, type: string, size: number | null, head: Bytes[], chunks: Chunks): Promise<ReleaseClip> {
  const pieces = head;
  let length = head.reduce((sum, piece) => sum + piece.byteLength, 0);
  let bytes: Bytes | null = size !== null && size >= length ? new Uint8Array(size) : null;
  if (bytes) {
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.byteLength;
    }
    pieces.length = 0;
    for (let next = await chunks.next(); !next.done; next = await chunks.next()) {
      if (at + next.value.byteLength > bytes.length) throw 'the answer is longer than announced';
      bytes.set(next.value, at);
      at += next.value.byteLength;
    }
    if (at !== bytes.length) throw 'the answer ended early';
  } else {
    for (let next = await chunks.next(); !next.done; next = await chunks.next()) {
      pieces.push(next.value);
      length += next.value.byteLength;
    }
  }
  const url = URL.createObjectURL(new Blob(bytes ? [bytes] : pieces, { type }));
  bytes = null;
  pieces.length = 0;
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

/** Feeds the clip to the element through MediaSource while it plays. */
function streamedSource(video: HTMLVideoElement, type: string, head: Bytes[], headDone: boolean, chunks: Chunks): ReleaseClip {
  const source = new MediaSource();
  const url = URL.createObjectURL(source);
  let released = false;
  const stillFeeding = () => !released && source.readyState === 'open';

  const append = async (buffer: SourceBuffer, bytes: Bytes) => {
    for (;;) {
      if (!stillFeeding()) return;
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
      const played = buffer.buffered.length > 0 && before > buffer.buffered.start(0);
      if (played) {
        buffer.remove(0, before);
        await waitFor(buffer, 'updateend');
      } else {
        await pause(fullBufferRetryMs);
      }
    }
  };

  const feed = async () => {
    const buffer = source.addSourceBuffer(type);
    let batch = new Uint8Array(firstAppendBytes);
    let filled = 0;
    const flush = async () => {
      if (filled === 0) return;
      await append(buffer, batch.subarray(0, filled));
      filled = 0;
      if (batch.length < appendBytes) batch = new Uint8Array(appendBytes);
    };
    const take = async (piece: Bytes) => {
      let at = 0;
      while (at < piece.byteLength) {
        const n = Math.min(batch.length - filled, piece.byteLength - at);
        batch.set(piece.subarray(at, at + n), filled);
        filled += n;
        at += n;
        if (filled === batch.length) await flush();
      }
    };
    for (const piece of head) await take(piece);
    head.length = 0;
    if (!headDone) {
      for (let next = await chunks.next(); !next.done && stillFeeding(); next = await chunks.next()) await take(next.value);
    }
    await flush();
    if (stillFeeding() && !buffer.updating) source.endOfStream();
  };

  source.addEventListener(
    'sourceopen',
    () => {
      feed().catch(() => {
        // A clip the engine cannot read, or a read that broke off: the
        // element reports the failure through its own error.
        if (stillFeeding()) source.endOfStream('decode');
      });
    },
    { once: true },
  );
  video.src = url;
  return () => {
    if (released) return;
    released = true;
    void chunks.return?.();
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
  const { size, chunks: stream } = await invokeCommandStream('read_asset', { dir, rel });
  const chunks = stream[Symbol.asyncIterator]();
  try {
    const head = await readHead(chunks);
    if (mediaSourceTakes(type) && streamableHead(joined(head.pieces, head.length))) {
      return streamedSource(video, type, head.pieces, head.done, chunks);
    }
    return await blobSource(video, type, size, head.pieces, chunks);
  } catch (error) {
    void chunks.return?.();
    throw error;
  }
}
