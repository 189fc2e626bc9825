import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { jsPDF } from 'jspdf';
import { describe, expect, it } from 'vitest';
import type { CapturedImage } from './capture';
import { assemblePdf, pdfPage } from './pdf';

/** Real JPEGs of different sizes: the frames of the magicstone sample. */
function samplePictures(count: number): CapturedImage[] {
  const sample = JSON.parse(readFileSync(join(import.meta.dirname, '../../demo/magicstone.en.json'), 'utf8')) as { cuts: { imageRef?: string }[] };
  const jpegs = sample.cuts
    .map((cut) => cut.imageRef ?? '')
    .filter((ref) => ref.startsWith('data:image/jpeg;base64,'))
    .slice(0, count)
    .map((ref) => new Uint8Array(Buffer.from(ref.slice(ref.indexOf(',') + 1), 'base64')));
  // Each with the size its JPEG says, so pages of several shapes are placed.
  return jpegs.map((jpeg) => {
    const { width, height } = new jsPDF().getImageProperties(jpeg);
    return { jpeg, img: '', w: width, h: height };
  });
}

/** The PDF as jsPDF writes it with the JPEG bytes handed over whole. */
function plainPdf(images: readonly CapturedImage[], dark: boolean): Uint8Array {
  const pdf = new jsPDF({ orientation: 'landscape', unit: 'mm', format: [pdfPage.widthMm, pdfPage.heightMm] });
  const pageW = pdf.internal.pageSize.getWidth();
  const pageH = pdf.internal.pageSize.getHeight();
  images.forEach((image, i) => {
    if (i > 0) pdf.addPage();
    if (dark) {
      pdf.setFillColor(12, 12, 14);
      pdf.rect(0, 0, pageW, pageH, 'F');
    }
    const scale = Math.min(pageW / image.w, pageH / image.h);
    pdf.addImage(image.jpeg, 'JPEG', (pageW - image.w * scale) / 2, (pageH - image.h * scale) / 2, image.w * scale, image.h * scale, `page${i}`, 'NONE');
  });
  return new Uint8Array(pdf.output('arraybuffer'));
}

/** The file as text, without the two things that differ between any two runs: the time and the file id. */
function comparable(file: Uint8Array): string {
  return Buffer.from(file)
    .toString('latin1')
    .replace(/\/CreationDate \(D:[^)]*\)/g, (date) => 'x'.repeat(date.length))
    .replace(/\/ID \[ <[0-9A-F]+> <[0-9A-F]+> \]/g, (id) => 'x'.repeat(id.length));
}

describe('assemblePdf', () => {
  it.each([
    ['one page, light', 1, false],
    ['several pages of several shapes, light', 7, false],
    ['several pages, dark', 7, true],
  ])('%s: the same file jsPDF writes from the whole pictures', async (_, count, dark) => {
    const images = samplePictures(count);
    expect(images).toHaveLength(count);
    const file = await assemblePdf(images, dark);
    expect(comparable(file)).toBe(comparable(plainPdf(images, dark)));
    // Each picture is in the file unchanged, once.
    const text = Buffer.from(file).toString('latin1');
    for (const image of images) {
      const picture = Buffer.from(image.jpeg).toString('latin1');
      expect(text.split(picture)).toHaveLength(2);
    }
    expect(text).not.toContain('nuv-picture');
  });

  it('keeps a picture shown twice as two pictures', async () => {
    const [image] = samplePictures(1);
    const file = await assemblePdf([image, image], false);
    expect(comparable(file)).toBe(comparable(plainPdf([image, image], false)));
  });

  it('refuses an empty page list', async () => {
    await expect(assemblePdf([], false)).rejects.toThrow();
  });
});
