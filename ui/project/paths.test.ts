import { describe, expect, it } from 'vitest';
import { packageBaseName, unpackCandidates } from './paths';

describe('unpacking a package', () => {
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
