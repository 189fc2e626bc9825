import { afterEach, describe, expect, it } from 'vitest';
import { invokeCommandBody } from '../kit/bridge';
import type { Project } from '../core';
import { saveProjectBody } from './saving';

// Frames big enough that the arguments go out in several pieces, and texts
// whose escaping and UTF-8 differ from their plain form.
function projectWithFrames(count: number): Project {
  const frame = 'data:image/jpeg;base64,' + 'QUJD'.repeat(100_000);
  return {
    meta: { title: 'Film "A"\n分鏡 😀', client: '', version: 1, logo: null },
    films: [{ id: 'f1', name: 'Version A' }],
    cuts: Array.from({ length: count }, (_, i) => ({ id: `c${i}`, groupId: `g${i}`, filmId: 'f1', desc: `Shot ${i}\t"\\"`, imageRef: frame })),
  } as unknown as Project;
}

async function collect(pieces: AsyncIterable<Uint8Array>): Promise<Uint8Array[]> {
  const out: Uint8Array[] = [];
  for await (const piece of pieces) out.push(piece);
  return out;
}

const text = (pieces: Uint8Array[]) => new TextDecoder().decode(Buffer.concat(pieces));

describe('the save_project arguments in pieces', () => {
  it.each([
    ['an empty document', { meta: {} } as unknown as Project, 1],
    ['a document of many frames', projectWithFrames(12), 4],
  ])('%s: joined, the pieces are the arguments with the saved text', async (_name, project, atLeast) => {
    const pieces = await collect(saveProjectBody('/home/me/Film "1"', project));
    expect(pieces.length).toBeGreaterThanOrEqual(atLeast);
    expect(text(pieces)).toBe(JSON.stringify({ dir: '/home/me/Film "1"', contents: JSON.stringify(project, null, 2) }));
    // A megabyte at most, whatever the size of one part of the document.
    for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(1048576);
  });
});

describe('invokeCommandBody', () => {
  afterEach(() => {
    delete globalThis.__NUV_HOST__;
  });

  it('hands a bridge without ready-made bodies the same arguments, whole or in pieces', async () => {
    const calls: unknown[] = [];
    globalThis.__NUV_HOST__ = {
      invoke: (name, args) => (calls.push([name, args]), Promise.resolve(null)),
      shell: () => Promise.reject('none'),
    };
    const project = projectWithFrames(3);
    await invokeCommandBody('save_project', saveProjectBody('/p', project));
    // A character of several bytes cut between two pieces.
    const bytes = new TextEncoder().encode('{"dir":"/p","contents":"分"}');
    async function* split() {
      yield bytes.subarray(0, 25);
      yield bytes.subarray(25);
    }
    await invokeCommandBody('save_project', split());
    expect(calls).toEqual([
      ['save_project', { dir: '/p', contents: JSON.stringify(project, null, 2) }],
      ['save_project', { dir: '/p', contents: '分' }],
    ]);
  });
});
