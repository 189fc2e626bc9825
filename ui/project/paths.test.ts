import { describe, expect, it } from 'vitest';
import { folderName, packageBaseName, parentFolder, plainPath, unpackCandidates } from './paths';

describe('folder names', () => {
  it.each([
    ['/Users/a/Trip', 'Trip'],
    ['C:\\Projects\\Trip', 'Trip'],
    ['/Users/a/Trip/', '/Users/a/Trip/'],
    ['Trip', 'Trip'],
  ])('%s is shown as %s', (dir, name) => expect(folderName(dir)).toBe(name));

  it('opens the folder of any file picked in it', () => {
    expect(parentFolder('/Users/a/Trip/notes.json')).toBe('/Users/a/Trip');
    expect(parentFolder('C:\\P\\Trip\\project.json')).toBe('C:\\P\\Trip');
  });
});

describe('unpacking a package', () => {
  it.each([
    ['file:///Users/a/My%20Trip.nuv', '/Users/a/My Trip.nuv'],
    ['file:///Users/a/100%.nuv', '/Users/a/100%.nuv'],
    ['/Users/a/My%20Trip.nuv', '/Users/a/My%20Trip.nuv'],
  ])('takes %s as the path %s', (given, path) => expect(plainPath(given)).toBe(path));

  it.each([
    ['/in/Trip.NUV', 'Trip'],
    ['/in/ Trip .nuv', 'Trip'],
    ['/in/Trip.nuv.zip', 'Trip.nuv.zip'],
    ['/in/.nuv', '案子'],
    ['/in/', '案子'],
    // A name of dots would unpack into the package's own folder or above it.
    ['/in/...nuv', '案子'],
    ['/in/..', '案子'],
  ])('names the folder of %s "%s"', (path, base) => expect(packageBaseName(path)).toBe(base));

  it('tries the name alone, then with 2 to 50, with the parent folder’s separator', () => {
    const names = unpackCandidates('/in', 'Trip');
    expect(names).toHaveLength(50);
    expect([names[0], names[1], names[49]]).toEqual(['/in/Trip', '/in/Trip 2', '/in/Trip 50']);
    expect(unpackCandidates('C:\\in', 'Trip')[1]).toBe('C:\\in\\Trip 2');
  });
});
