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
  return pngOf(width, height, () => colour);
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

/** A small landscape "frame": sky, sun, skyline and street, tinted by `hue`
 *  (0 to 360), so that a board filled with them reads like a storyboard. */
export function scenePng(width: number, height: number, hue: number, seed = 1): Buffer {
  const tint = (l: number, s = 0.45, h = hue): Rgba => {
    const a = s * Math.min(l, 1 - l);
    const f = (n: number) => {
      const k = (n + h / 30) % 12;
      return Math.round(255 * (l - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
    };
    return [f(0), f(8), f(4), 255];
  };
  const horizon = Math.round(height * 0.62);
  const sun = { x: width * (0.2 + ((seed * 37) % 60) / 100), y: height * 0.3, r: height * 0.09 };
  const towers = Array.from({ length: 9 }, (_, i) => ({
    left: Math.round((i / 9) * width + ((seed * 13 + i * 7) % 17)),
    width: Math.round(width / 14 + ((seed + i * 5) % 11)),
    top: Math.round(horizon - height * (0.12 + (((seed * 7 + i * 29) % 23) / 100))),
  }));
  const rows: Rgba[][] = [];
  for (let y = 0; y < height; y++) {
    const row: Rgba[] = [];
    for (let x = 0; x < width; x++) {
      let colour = tint(0.82 - 0.3 * (y / horizon));
      if ((x - sun.x) ** 2 + (y - sun.y) ** 2 < sun.r ** 2) colour = tint(0.9, 0.8, (hue + 40) % 360);
      if (towers.some((t) => x >= t.left && x < t.left + t.width && y >= t.top)) colour = tint(0.3, 0.2);
      if (y >= horizon) colour = tint(0.22 + 0.12 * ((y - horizon) / (height - horizon)), 0.15);
      row.push(colour);
    }
    rows.push(row);
  }
  return pngOf(width, height, (x, y) => rows[y][x]);
}

function pngOf(width: number, height: number, pixel: (x: number, y: number) => Rgba): Buffer {
  const stride = width * 4 + 1;
  const raw = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) raw.set(pixel(x, y), y * stride + 1 + x * 4);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
