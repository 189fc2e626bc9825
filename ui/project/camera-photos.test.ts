import { describe, expect, it } from 'vitest';
import { normalizeProject } from '../core';
import { adoptCameraPhotos } from './camera-photos';

const photo = 'data:image/jpeg;base64,AAAA';
const frame = 'data:image/jpeg;base64,BBBB';

function board(cuts: { imageRef?: string | null; scoutRef?: string }[]) {
  return normalizeProject({ meta: { title: 'Board' }, cuts: cuts.map((cut, i) => ({ id: `c${i + 1}`, imageRef: null, ...cut })) });
}

describe('a board made in the camera app', () => {
  it('turns the scout photos into frames when the producer agrees', () => {
    const questions: string[] = [];
    const project = adoptCameraPhotos(board([{ scoutRef: photo }, {}]), (q) => (questions.push(q), true));
    expect(questions).toHaveLength(1);
    expect(project.cuts.map((cut) => [cut.imageRef, cut.scoutRef])).toEqual([
      [photo, undefined],
      [null, undefined],
    ]);
    expect('scoutRef' in project.cuts[0]).toBe(false);
  });

  it('keeps the photos as scout photos when the producer declines', () => {
    const project = adoptCameraPhotos(board([{ scoutRef: photo }]), () => false);
    expect([project.cuts[0].imageRef, project.cuts[0].scoutRef]).toEqual([null, photo]);
  });

  it.each([
    ['a board that already has a frame', [{ scoutRef: photo }, { imageRef: frame }]],
    ['a board without scout photos', [{}, {}]],
  ])('does not ask about %s', (_case, cuts) => {
    let asked = false;
    const input = board(cuts);
    const before = JSON.stringify(input);
    const project = adoptCameraPhotos(input, () => (asked = true));
    expect(asked).toBe(false);
    expect(JSON.stringify(project)).toBe(before);
  });
});
