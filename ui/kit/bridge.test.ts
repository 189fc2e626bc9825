import { describe, expect, it } from 'vitest';
import { externalAddress, readAssetWindow, type HostBridge } from './bridge';

describe('externalAddress', () => {
  it.each([
    ['example.com/a', 'https://example.com/a'],
    ['HTTP://Example.com', 'HTTP://Example.com'],
    ['https://x.test', 'https://x.test'],
    ['ftp://x.test', 'https://ftp://x.test'],
    ['httpsfoo.com', 'https://httpsfoo.com'],
  ])('%s opens %s', (text, url) => {
    expect(externalAddress(text)).toBe(url);
  });
});

describe('readAssetWindow', () => {
  const bytes = new Uint8Array([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]).buffer;
  const withHost = async (host: Partial<HostBridge>, run: () => Promise<void>) => {
    globalThis.__NUV_HOST__ = { invoke: () => Promise.reject('unexpected'), shell: () => Promise.reject('unexpected'), ...host };
    try {
      await run();
    } finally {
      delete globalThis.__NUV_HOST__;
    }
  };

  it('asks the host for the stretch when it answers stretches', async () => {
    const asked: unknown[] = [];
    await withHost({ readAssetWindow: (args) => (asked.push(args), Promise.resolve({ total: 10, bytes: bytes.slice(4, 7) })) }, async () => {
      const window = await readAssetWindow({ dir: '/p', rel: 'assets/a.webm', offset: 4, length: 3 });
      expect([window.total, [...new Uint8Array(window.bytes)]]).toEqual([10, [4, 5, 6]]);
    });
    expect(asked).toEqual([{ dir: '/p', rel: 'assets/a.webm', offset: 4, length: 3 }]);
  });

  it.each([
    [0, 4, [0, 1, 2, 3]],
    [8, 4, [8, 9]],
    [12, 4, []],
  ])('a host without stretches reads the asset whole and gives the stretch at %i', async (offset, length, expected) => {
    await withHost({ invoke: (name, args) => (name === 'read_asset' && (args as { rel: string }).rel === 'assets/a.webm' ? Promise.resolve(bytes) : Promise.reject('no')) }, async () => {
      const window = await readAssetWindow({ dir: '/p', rel: 'assets/a.webm', offset, length });
      expect([window.total, [...new Uint8Array(window.bytes)]]).toEqual([10, expected]);
    });
  });

  it('a read that fails rejects with the host text', async () => {
    await withHost({ invoke: () => Promise.reject('讀取 /p/assets/a.webm 失敗：No such file or directory') }, async () => {
      await expect(readAssetWindow({ dir: '/p', rel: 'assets/a.webm', offset: 0, length: 4 })).rejects.toBe('讀取 /p/assets/a.webm 失敗：No such file or directory');
    });
  });
});
