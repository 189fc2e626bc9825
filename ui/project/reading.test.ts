import { afterEach, describe, expect, it } from 'vitest';
import { trFormat } from '../core';
import { readProjectDocument } from './reading';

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

describe('readProjectDocument', () => {
  it.each([
    ['plain text', '{"meta":{"title":"咖啡 😀"}}', { meta: { title: '咖啡 😀' } }],
    ['a byte-order mark', '\ufeff{"cuts":[]}', { cuts: [] }],
  ])('reads %s as bytes, in one request', async (_, text, document) => {
    const calls = fakeHost(new TextEncoder().encode(text));
    expect(await readProjectDocument('/p/')).toEqual(document);
    expect(calls).toEqual(['read_file {"path":"/p/project.json"}']);
  });

  it.each([
    ['a missing file', null, 'No such file or directory'],
    ['bytes that are not UTF-8', new Uint8Array([0x7b, 0xff, 0xfe, 0x7d]), 'Invalid or incomplete multibyte'],
  ])('says why %s cannot be read in the host’s own words', async (_, bytes, reason) => {
    const calls = fakeHost(bytes);
    await expect(readProjectDocument('/p')).rejects.toContain(reason);
    expect(calls.at(-1)).toBe('load_project {"dir":"/p"}');
  });

  it('says where broken JSON breaks, without asking the host again', async () => {
    const calls = fakeHost(new TextEncoder().encode('{\n"a": 1,\n"b": }'));
    await expect(readProjectDocument('/p')).rejects.toBe(trFormat('JSON 格式錯誤（第 {line} 行）', { line: 3 }));
    expect(calls).toEqual(['read_file {"path":"/p/project.json"}']);
  });
});
