import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { aspectInfo, normalizeProject, portraitChapters } from '../core';
import type { Project } from '../core';

const demoDir = dirname(fileURLToPath(import.meta.url));

const SAMPLE_FILES = [
  'callsheet.json',
  'callsheet.en.json',
  'callsheet.ja.json',
  'callsheet.zh.json',
  'magicstone.json',
  'magicstone.en.json',
  'magicstone.ja.json',
  'magicstone.zh.json',
  'redhood.en.json',
  'redhood.ja.json',
  'redhood.zh.json',
];

const samples = SAMPLE_FILES.map((file) => {
  const text = readFileSync(join(demoDir, file), 'utf8');
  return { file, text, doc: JSON.parse(text) as Project };
});

/** Path of the first place where two JSON values differ, key order included. */
function firstDifference(a: unknown, b: unknown, path = '$'): string | null {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) return path;
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) return `${path}.length`;
    for (let i = 0; i < a.length; i++) {
      const d = firstDifference(a[i], b[i], `${path}[${i}]`);
      if (d) return d;
    }
    return null;
  }
  if (typeof a === 'object' && a !== null) {
    const ka = Object.keys(a);
    const kb = Object.keys(b as object);
    if (ka.join() !== kb.join()) return `${path} keys [${ka.join()}] vs [${kb.join()}]`;
    for (const k of ka) {
      const d = firstDifference((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k], `${path}.${k}`);
      if (d) return d;
    }
    return null;
  }
  return Object.is(a, b) ? null : path;
}

/** Width and height of a baseline or progressive JPEG, after walking every
 *  segment up to the scan and checking the end marker. */
function jpegSize(bytes: Buffer): { width: number; height: number } {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error('no JPEG start marker');
  if (bytes[bytes.length - 2] !== 0xff || bytes[bytes.length - 1] !== 0xd9) throw new Error('no JPEG end marker');
  let size: { width: number; height: number } | null = null;
  let at = 2;
  while (at < bytes.length) {
    if (bytes[at] !== 0xff) throw new Error(`broken segment at ${at}`);
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc2) size = { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    if (marker === 0xda) break;
    at += 2 + length;
  }
  if (!size) throw new Error('no frame header');
  if (at >= bytes.length) throw new Error('no scan');
  return size;
}

function pictureRatio(url: unknown): number {
  if (typeof url !== 'string') throw new Error('not a picture');
  const match = /^data:image\/jpeg;base64,([A-Za-z0-9+/]+={0,2})$/.exec(url);
  if (!match) throw new Error(`not a base64 JPEG data URL: ${url.slice(0, 40)}…`);
  const { width, height } = jpegSize(Buffer.from(match[1], 'base64'));
  return width / height;
}

/** Every picture of a document with the shape its place in the page asks for. */
function picturesOf(doc: Project): { where: string; url: unknown; ratio: number }[] {
  const frame = aspectInfo(doc.aspect).ratio;
  const out: { where: string; url: unknown; ratio: number }[] = [];
  for (const c of doc.cuts) if (c.imageRef !== null) out.push({ where: `cut ${c.id}`, url: c.imageRef, ratio: frame });
  for (const d of doc.days) for (const b of d.rundown) if (b.parkImage !== null) out.push({ where: `block ${b.id}`, url: b.parkImage, ratio: 16 / 9 });
  for (const [page, items] of Object.entries(doc.refPages)) {
    for (const item of items) {
      if (item.imageRef === null) continue;
      let portrait: boolean;
      if ((portraitChapters as readonly string[]).includes(page)) portrait = true;
      else if (page === 'rhythm' || page === 'references') portrait = item.portrait === true;
      else if (page === 'tone') portrait = aspectInfo(doc.aspect).portrait;
      else portrait = false;
      out.push({ where: `${page} ${item.id}`, url: item.imageRef, ratio: portrait ? 9 / 16 : 16 / 9 });
    }
  }
  return out;
}

describe('built-in sample documents', () => {
  it('ships every sample the demo start parameter can name', () => {
    expect(readdirSync(demoDir).filter((f) => f.endsWith('.json')).sort()).toEqual([...SAMPLE_FILES].sort());
  });

  describe.each(samples)('$file', ({ text, doc }) => {
    it('loads unchanged: normalizing gives the same document, key order included', () => {
      const normalized = normalizeProject(doc);
      expect(firstDifference(normalized, doc)).toBeNull();
      expect(`${JSON.stringify(normalized, null, 2)}\n`).toBe(text);
    });

    it('holds only decodable JPEG pictures of the shape their place asks for', () => {
      const pictures = picturesOf(doc);
      expect(pictures.length).toBeGreaterThan(0);
      for (const { where, url, ratio } of pictures) {
        expect(pictureRatio(url), where).toBeCloseTo(ratio, 2);
      }
      expect(doc.cuts.every((c) => c.imageRef !== null)).toBe(true);
    });

    it('refers only to cuts that exist, with each continuous shot together in one film', () => {
      const ids = new Set(doc.cuts.map((c) => c.id));
      expect(ids.size).toBe(doc.cuts.length);
      const referenced = [
        ...doc.days.flatMap((d) => d.rundown.flatMap((b) => b.cutIds)),
        ...Object.values(doc.refPages).flatMap((items) => items.flatMap((item) => item.cutRefs ?? [])),
      ];
      expect(referenced.filter((id) => !ids.has(id))).toEqual([]);
      const seen = new Map<string, number>();
      doc.cuts.forEach((c, i) => {
        const last = seen.get(c.groupId);
        if (last !== undefined) {
          expect(last, `group ${c.groupId} split at ${c.id}`).toBe(i - 1);
          expect(doc.cuts[last].filmId).toBe(c.filmId);
        }
        seen.set(c.groupId, i);
      });
    });
  });
});
