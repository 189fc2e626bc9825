import { describe, expect, it } from 'vitest';
import { fileCommandPieces } from './file-body';

async function collect(pieces: AsyncIterable<Uint8Array>): Promise<Uint8Array[]> {
  const out: Uint8Array[] = [];
  for await (const piece of pieces) out.push(piece);
  return out;
}

function fileOf(length: number): Uint8Array {
  const file = new Uint8Array(length);
  for (let i = 0; i < length; i++) file[i] = (i * 2654435761) >>> 24;
  return file;
}

const megabyte = 1 << 20;

describe('fileCommandPieces', () => {
  it.each([
    ['an empty file', 0],
    ['a small file', 10],
    ['a file of about one piece', 3 * (1 << 18) - 42],
    ['a file of three whole pieces', 3 * 3 * (1 << 18)],
    ['a file of several pieces and a rest', 5 * megabyte + 7],
  ])('%s: the pieces joined are the JSON arguments, each at most a megabyte', async (_, length) => {
    const file = fileOf(length);
    const fields = { path: '/tmp/a "quoted" 檔案.pdf', name: 'x' };
    const pieces = await collect(fileCommandPieces(fields, file));
    for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(megabyte);
    const args = JSON.parse(Buffer.concat(pieces).toString('utf8')) as Record<string, string>;
    expect(args.path).toBe(fields.path);
    expect(args.name).toBe('x');
    expect(Buffer.from(args.b64, 'base64').equals(Buffer.from(file))).toBe(true);
    expect(args.b64).toBe(Buffer.from(file).toString('base64'));
  });

  it('writes valid JSON without other fields', async () => {
    const pieces = await collect(fileCommandPieces({}, fileOf(4)));
    expect(JSON.parse(Buffer.concat(pieces).toString('utf8'))).toEqual({ b64: Buffer.from(fileOf(4)).toString('base64') });
  });
});
