import { describe, expect, it } from 'vitest';
import { baseName, folderName, parentFolder, plainPath } from './paths';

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

  it.each([
    ['/Users/a/photo.HEIC', 'photo.HEIC'],
    ['C:\\in\\clip.mov', 'clip.mov'],
    ['/Users/a/Trip/', ''],
    ['notes.txt', 'notes.txt'],
  ])('the file of %s is named %s', (path, name) => expect(baseName(path)).toBe(name));

  it.each([
    ['file:///Users/a/My%20Trip.nuv', '/Users/a/My Trip.nuv'],
    ['file:///Users/a/100%.nuv', '/Users/a/100%.nuv'],
    ['/Users/a/My%20Trip.nuv', '/Users/a/My%20Trip.nuv'],
  ])('takes %s as the path %s', (given, path) => expect(plainPath(given)).toBe(path));
});
