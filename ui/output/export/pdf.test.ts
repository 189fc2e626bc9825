import { describe, expect, it } from 'vitest';
import { jpegInfo, writePdf } from './pdf';

/** The header of a JPEG: SOI, an APP0 segment, then a frame header of the given kind. */
function jpegHeader(sof: number, width: number, height: number, components: number): Uint8Array {
  const app0 = [0xff, 0xe0, 0x00, 0x06, 0x4a, 0x46, 0x49, 0x46];
  const frame = [0xff, sof, 0x00, 0x0b, 0x08, height >> 8, height & 255, width >> 8, width & 255, components, 1, 0x11, 0];
  return Uint8Array.from([0xff, 0xd8, ...app0, ...frame, 0xff, 0xd9]);
}

describe('jpegInfo', () => {
  it.each([
    ['baseline colour', 0xc0, 3120, 1756, 3],
    ['progressive grey', 0xc2, 640, 480, 1],
    ['wide extended-sequential', 0xc1, 4500, 300, 3],
  ])('reads the frame header of a %s picture', (_, sof, width, height, components) => {
    expect(jpegInfo(jpegHeader(sof, width, height, components))).toEqual({ width, height, components });
  });

  it.each([
    ['a PNG', Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]), 'not a JPEG picture'],
    ['a JPEG cut off before its frame', Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10]), 'JPEG picture without a frame header'],
    ['a JPEG with a broken segment', Uint8Array.from([0xff, 0xd8, 0x12, 0x34, 0, 0]), 'damaged JPEG picture'],
  ])('refuses %s', (_, bytes, message) => {
    expect(() => jpegInfo(bytes)).toThrow(message);
  });
});

describe('writePdf', () => {
  const text = (bytes: Uint8Array) => new TextDecoder('latin1').decode(bytes);

  it('puts each picture on its own 338.7 × 190.5 mm page, centred, over the fill', () => {
    // 1000 × 1000 on a 960 × 540 pt page: 540 pt square, 210 pt in from each side.
    const pdf = text(writePdf([{ jpeg: jpegHeader(0xc0, 1000, 1000, 3) }, { jpeg: jpegHeader(0xc0, 1920, 1080, 1) }], { widthMm: 338.7, heightMm: 190.5, fill: [12, 12, 14] }));
    expect(pdf.match(/\/MediaBox \[0 0 960\.094 540\]/g)).toHaveLength(2);
    expect(pdf).toContain('/Count 2');
    expect(pdf).toContain('0.047 0.047 0.055 rg 0 0 960.094 540 re f\nq 540 0 0 540 210.047 0 cm /Im0 Do Q');
    expect(pdf).toContain('/ColorSpace /DeviceGray');
    // Every cross-reference offset points at its object.
    const xref = Number(/startxref\n(\d+)/.exec(pdf)![1]);
    const offsets = pdf.slice(xref).match(/^(\d{10}) 00000 n $/gm)!.map((line) => Number(line.slice(0, 10)));
    offsets.forEach((offset, i) => expect(pdf.slice(offset, offset + 10)).toMatch(new RegExp(`^${i + 1} 0 obj`)));
  });

  it('leaves the page unfilled in the light layout and refuses an empty export', () => {
    const pdf = text(writePdf([{ jpeg: jpegHeader(0xc0, 16, 9, 3) }], { widthMm: 338.7, heightMm: 190.5 }));
    expect(pdf).not.toContain(' re f');
    expect(() => writePdf([], { widthMm: 338.7, heightMm: 190.5 })).toThrow('a PDF needs at least one page');
  });
});
