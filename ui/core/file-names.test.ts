import { describe, expect, it } from 'vitest';
import { savedFileBase, titleFileName } from './file-names';

describe('file names from typed titles', () => {
  it.each([
    ['a plain title', 'Spring Spot', 'Spring Spot'],
    ['each unsafe character becomes a hyphen', 'A/B:C*D?E"F<G>H|I', 'A-B-C-D-E-F-G-H-I'],
    ['a backslash stays', 'A\\B', 'A\\B'],
    ['runs are not collapsed', 'A//B', 'A--B'],
    ['trimmed', '  Spot  ', 'Spot'],
  ])('project and export names: %s', (_case, title, expected) => expect(titleFileName(title)).toBe(expected));

  it.each([
    ['plain title', 'Spot_CUT03', 'Spot_CUT03'],
    ['each run of unsafe characters becomes one underscore', 'A/B\\\\C:*?"<>|D', 'A_B_C_D'],
    ['line breaks count as unsafe', 'Night\r\nShoot', 'Night_Shoot'],
    ['trimmed', '  Spot  ', 'Spot'],
    ['nothing left gives the fallback', '   ', 'credits'],
    ['cut to 60 characters', 'x'.repeat(80), 'x'.repeat(60)],
    ['never splits an emoji when cutting', 'a'.repeat(59) + '🎬🎬', 'a'.repeat(59) + '🎬'],
  ])('saved files: %s', (_case, name, expected) => expect(savedFileBase(name, 'credits')).toBe(expected));
});
