// Real picture files for the intake tests, made on the spot: PNG encoded here
// (zlib is all it takes), JPEG by the browser's own encoder.
import { crc32, deflateSync } from 'node:zlib';
import type { Page } from 'playwright-core';

export type Rgba = [number, number, number, number];

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A PNG filled with one colour (RGBA, 8 bits a channel). */
export function solidPng(width: number, height: number, colour: Rgba): Buffer {
  const stride = width * 4 + 1;
  const row = Buffer.alloc(stride);
  for (let x = 0; x < width; x++) row.set(colour, 1 + x * 4);
  const raw = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) row.copy(raw, y * stride);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** A JPEG from the browser's encoder: one colour, with a white top-left
 *  quarter so that orientation and cropping show. */
export async function jpegFrom(page: Page, width: number, height: number, colour: string): Promise<Buffer> {
  const b64 = await page.evaluate(
    async ([w, h, c]) => {
      const canvas = new OffscreenCanvas(w, h);
      const g = canvas.getContext('2d')!;
      g.fillStyle = c;
      g.fillRect(0, 0, w, h);
      g.fillStyle = '#fff';
      g.fillRect(0, 0, w / 2, h / 2);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.92 })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    [width, height, colour] as const,
  );
  return Buffer.from(b64, 'base64');
}

export const textFile = Buffer.from('Call sheet notes: bring the red umbrella.\n', 'utf8');
