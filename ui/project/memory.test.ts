import { beforeEach, describe, expect, it } from 'vitest';
import { memoryStorage, quietEnvironment, setEnvironment, type KeyValueStorage } from '../core/env';
import { forgetRecent, lastProjectDir, readRecents, relocateRecents, rememberRecent, setLastProjectDir } from './memory';

let storage: KeyValueStorage;

beforeEach(() => {
  storage = memoryStorage();
  setEnvironment(quietEnvironment({ storage }));
});

describe('the recent list', () => {
  it('keeps one record per folder, newest first, and at most twenty', () => {
    for (let i = 0; i < 25; i++) rememberRecent(`/p/${i % 22}`, `T${i}`, 1000 + i);
    const recents = readRecents();
    expect(recents).toHaveLength(20);
    expect(new Set(recents.map((r) => r.dir)).size).toBe(20);
    expect(recents.slice(0, 3)).toEqual([
      { dir: '/p/2', title: 'T24', at: 1024 },
      { dir: '/p/1', title: 'T23', at: 1023 },
      { dir: '/p/0', title: 'T22', at: 1022 },
    ]);
  });

  it('forgets only the folder named', () => {
    rememberRecent('/a', 'A', 1);
    rememberRecent('/b', 'B', 2);
    rememberRecent('/a/b', 'AB', 3);
    forgetRecent('/a');
    expect(readRecents().map((r) => r.dir)).toEqual(['/a/b', '/b']);
  });

  it.each([
    ['text that is not JSON', '{oops', []],
    ['JSON that is not a list', '{"dir":"/a"}', []],
    ['records without a folder, and odd fields', '[null, 3, {"title":"x"}, {"dir":"/a","title":7,"at":"soon"}]', [{ dir: '/a', title: '', at: 0 }]],
  ])('reads %s as what it can use', (_case, stored, expected) => {
    storage.setItem('recentProjects', stored);
    expect(readRecents()).toEqual(expected);
    rememberRecent('/z', 'Z', 5);
    expect(readRecents()[0]).toEqual({ dir: '/z', title: 'Z', at: 5 });
  });
});

describe('moving the projects folder', () => {
  it('rewrites the folder itself and the projects inside it, and the last folder', () => {
    rememberRecent('/data/NUV案子2', 'Sibling', 1);
    rememberRecent('/data/NUV案子/Trip', 'Trip', 2);
    rememberRecent('/data/NUV案子', 'Root', 3);
    setLastProjectDir('/data/NUV案子/Trip');
    relocateRecents('/data/NUV案子', '/docs/NUV案子');
    expect(readRecents().map((r) => r.dir)).toEqual(['/docs/NUV案子', '/docs/NUV案子/Trip', '/data/NUV案子2']);
    expect(lastProjectDir()).toBe('/docs/NUV案子/Trip');
  });
});
