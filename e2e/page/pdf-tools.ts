// Reading an exported PDF with the real tools: qpdf for structure, pdfinfo
// for pages and size, pdftoppm for the pixels.
import { execFileSync } from 'node:child_process';

export function qpdfCheck(path: string): string {
  return execFileSync('qpdf', ['--check', path], { encoding: 'utf8' });
}

export function pdfPages(path: string): { pages: number; widthMm: number; heightMm: number } {
  const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]);
  const size = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info);
  const mm = (pt: string) => Math.round((Number(pt) * 25.4 * 10) / 72) / 10;
  return { pages, widthMm: mm(size?.[1] ?? '0'), heightMm: mm(size?.[2] ?? '0') };
}

export interface Pixels {
  width: number;
  height: number;
  /** RGB, row by row. */
  data: Uint8Array;
}

/** One page rendered by pdftoppm to exactly width × height pixels. */
export function renderPage(path: string, page: number, width: number, height: number): Pixels {
  const ppm = execFileSync('pdftoppm', ['-f', String(page), '-l', String(page), '-scale-to-x', String(width), '-scale-to-y', String(height), path]);
  // P6 header: magic, width, height, maximum, each followed by one white space.
  let at = 0;
  const fields: string[] = [];
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(ppm[at]))) at += 1;
    let field = '';
    while (!/\s/.test(String.fromCharCode(ppm[at]))) field += String.fromCharCode(ppm[at++]);
    fields.push(field);
  }
  at += 1;
  return { width: Number(fields[1]), height: Number(fields[2]), data: new Uint8Array(ppm.subarray(at)) };
}

export function pixelAt(pixels: Pixels, x: number, y: number): [number, number, number] {
  const i = (y * pixels.width + x) * 3;
  return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]];
}

/** Mean absolute difference per channel, 0…255. */
export function meanDifference(a: Uint8Array, b: Uint8Array): number {
  let sum = 0;
  for (let i = 0; i < a.length; i += 1) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}
