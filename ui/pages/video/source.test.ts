import { describe, expect, it } from 'vitest';
import { webmTrackCodecs } from './source';

const ascii = (text: string) => [...text].map((c) => c.charCodeAt(0));
const ebml = [0x1a, 0x45, 0xdf, 0xa3, 0x9f, 0x42, 0x86, 0x81, 0x01, 0x42, 0x82, 0x84, ...ascii('webm')];
/** A track's CodecID element: id 0x86, a one-byte size, the name. */
const codec = (name: string) => [0x86, 0x80 | name.length, ...ascii(name)];
/** Other track fields around it (a track number, a language). */
const filler = [0xd7, 0x81, 0x01, 0x22, 0xb5, 0x9c, 0x83, ...ascii('und')];
const cluster = [0x1f, 0x43, 0xb6, 0x75, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xe7, 0x81, 0x00];
const head = (...parts: number[][]) => new Uint8Array(parts.flat());

describe('the codecs of a WebM clip, from its first bytes', () => {
  it.each([
    ['VP8 alone', head(ebml, filler, codec('V_VP8'), cluster), ['vp8']],
    ['VP8 with Opus sound', head(ebml, filler, codec('V_VP8'), filler, codec('A_OPUS'), cluster), ['vp8', 'opus']],
    ['VP9 with Vorbis sound', head(ebml, codec('V_VP9'), codec('A_VORBIS'), cluster), ['vp9', 'vorbis']],
    ['two VP8 tracks name the codec once', head(ebml, codec('V_VP8'), codec('V_VP8'), cluster), ['vp8']],
    // Matroska renamed .webm: MediaSource is not asked about these, the Blob plays them.
    ['H.264 in a .webm', head(ebml, codec('V_MPEG4/ISO/AVC'), codec('A_OPUS'), cluster), null],
    ['AAC sound beside VP8', head(ebml, codec('V_VP8'), codec('A_AAC'), cluster), null],
    ['headers cut off before the first cluster', head(ebml, codec('V_VP8')), null],
    ['no tracks before the first cluster', head(ebml, filler, cluster), null],
    ['not WebM', head(ascii('\0\0\0\x20ftypisom'), codec('V_VP8'), cluster), null],
    ['nothing', head(), null],
  ])('%s', (_name, bytes, codecs) => {
    expect(webmTrackCodecs(bytes)).toEqual(codecs);
  });

  it('a codec name inside the media data after the headers is not taken for a track', () => {
    expect(webmTrackCodecs(head(ebml, codec('V_VP8'), cluster, codec('A_AAC')))).toEqual(['vp8']);
  });
});
