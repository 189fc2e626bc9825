import { afterEach, describe, expect, it } from 'vitest';
import { readProjectText } from './reading';

/** A host whose folder holds `bytes` as project.json (or nothing), answering
 *  `read_file` with bytes and `load_project` with text, as the real one does. */
function fakeHost(bytes: Uint8Array | null): string[] {
  const calls: string[] = [];
  globalThis.__NUV_HOST__ = {
    invoke: async (name, args) => {
      calls.push(`${name} ${JSON.stringify(args)}`);
      if (name === 'read_file') {
        if (!bytes) throw '讀取 /p/project.json 失敗：No such file or directory';
        return bytes.slice().buffer;
      }
      if (name === 'load_project') {
        if (!bytes) throw '讀取 /p/project.json 失敗：No such file or directory';
        try {
          return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
        } catch {
          throw '讀取 /p/project.json 失敗：Invalid or incomplete multibyte or wide character';
        }
      }
      throw `unknown ${name}`;
    },
    shell: async () => null,
  };
  return calls;
}

afterEach(() => {
  delete globalThis.__NUV_HOST__;
});

describe('readProjectText', () => {
  it.each([
    ['plain text', '{"meta":{"title":"咖啡 😀"}}'],
    ['a byte-order mark, left for the reader to judge', '\ufeff{"cuts":[]}'],
  ])('reads %s as bytes, in one request', async (_, text) => {
    const calls = fakeHost(new TextEncoder().encode(text));
    expect(await readProjectText('/p/')).toBe(text);
    expect(calls).toEqual(['read_file {"path":"/p/project.json"}']);
  });

  it.each([
    ['a missing file', null, 'No such file or directory'],
    ['bytes that are not UTF-8', new Uint8Array([0x7b, 0xff, 0xfe, 0x7d]), 'Invalid or incomplete multibyte'],
  ])('says why %s cannot be read in the host’s own words', async (_, bytes, reason) => {
    const calls = fakeHost(bytes);
    await expect(readProjectText('/p')).rejects.toContain(reason);
    expect(calls.at(-1)).toBe('load_project {"dir":"/p"}');
  });
});
