import { describe, expect, it } from 'vitest';
import { streamableHead } from './source';

/** An ISO box: 32-bit size, four-letter type, body. */
function box(type: string, ...body: Uint8Array[]): Uint8Array {
  const length = 8 + body.reduce((sum, part) => sum + part.length, 0);
  const bytes = new Uint8Array(length);
  new DataView(bytes.buffer).setUint32(0, length);
  bytes.set([...type].map((c) => c.charCodeAt(0)), 4);
  let at = 8;
  for (const part of body) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

/** A box whose size is written in the 64-bit field. */
function largeBox(type: string, body: Uint8Array): Uint8Array {
  const bytes = new Uint8Array(16 + body.length);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, 1);
  bytes.set([...type].map((c) => c.charCodeAt(0)), 4);
  view.setBigUint64(8, BigInt(bytes.length));
  bytes.set(body, 16);
  return bytes;
}

const cat = (...parts: Uint8Array[]) => box('____', ...parts).subarray(8);
const ftyp = box('ftyp', new TextEncoder().encode('isom\0\0\x02\0isomiso2mp41'));
const mvhd = box('mvhd', new Uint8Array(100));
const trak = box('trak', box('tkhd', new Uint8Array(84)));
const webm = new Uint8Array([0x1a, 0x45, 0xdf, 0xa3, 0x9f, 0x42, 0x86, 0x81, 0x01]);

describe('which clips stream into the engine as they arrive', () => {
  it.each([
    ['WebM', webm, true],
    ['fragmented MP4 (movie header with mvex, then fragments)', cat(ftyp, box('moov', mvhd, trak, box('mvex', box('trex', new Uint8Array(24)))), box('moof')), true],
    ['fragmented MP4 after a free box', cat(ftyp, box('free', new Uint8Array(40)), box('moov', mvhd, box('mvex'))), true],
    ['fragmented MP4 whose ftyp has a 64-bit size', cat(largeBox('ftyp', new Uint8Array(12)), box('moov', mvhd, box('mvex'))), true],
    ['MP4 written for the web (movie header first, no fragments)', cat(ftyp, box('moov', mvhd, trak), box('mdat', new Uint8Array(64))), false],
    ['MP4 as a camera writes it (media data first)', cat(ftyp, box('mdat', new Uint8Array(64)), box('moov', mvhd, trak)), false],
    ['QuickTime with the media data first', cat(box('ftyp', new TextEncoder().encode('qt  \0\0\0\0qt  ')), box('wide'), box('mdat', new Uint8Array(64))), false],
    ['a movie header cut off before its mvex', cat(ftyp, box('moov', mvhd, box('mvex'))).subarray(0, ftyp.length + 8 + mvhd.length), false],
    ['a box claiming fewer than 8 bytes', new Uint8Array([0, 0, 0, 4, 0x66, 0x74, 0x79, 0x70, 0, 0, 0, 0]), false],
    ['nothing', new Uint8Array(0), false],
    ['text', new TextEncoder().encode('not a video at all, just words'), false],
  ])('%s: %s', (_name, head, streams) => {
    expect(streamableHead(head)).toBe(streams);
  });
});
