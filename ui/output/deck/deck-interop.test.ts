// The sample decks open in another presentation program: LibreOffice converts
// each to PDF without complaint, one page per slide, and the pages carry the
// projects' own text. Needs LibreOffice (soffice) and poppler's pdftotext.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { deckChapters, initLanguage, normalizeProject, ProjectStore } from '../../core';
import { readDeck } from './deck-reader.test-helper';
import { buildDeck } from './index';

function has(command: string): boolean {
  try {
    execFileSync('sh', ['-c', `command -v ${command}`]);
    return true;
  } catch {
    return false;
  }
}

const demo = resolve(__dirname, '../../demo');
const dir = mkdtempSync(join(tmpdir(), 'nuv-deck-interop-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const families = [
  ['magicstone', ['STORYBOARD · 90s Hero Film · Page 1/3', 'SHOT A-01', 'LOOK & FEEL', 'REF SHOT', 'CONTACTS', 'Launch']],
  ['callsheet', ['CALL SHEET', 'General call times', 'Est. wrap', 'Rundown · Day 1', 'Rundown · Day 2']],
  ['redhood', ['STORYBOARD · Page 1/2', 'SHOT 06-1', 'SHOT 11']],
] as const;

describe.skipIf(!has('soffice') || !has('pdftotext'))('sample decks in LibreOffice', () => {
  it('convert to PDF, one page per slide, with the expected text', { timeout: 300_000 }, async () => {
    initLanguage({ lang: 'en' });
    const slideCounts: Record<string, number> = {};
    const titles: Record<string, string> = {};
    try {
      for (const [family] of families) {
        const store = new ProjectStore(normalizeProject(JSON.parse(readFileSync(join(demo, `${family}.en.json`), 'utf8'))));
        const base64 = await buildDeck(store, { ids: deckChapters(store.get()).map((row) => row.id), withTitles: true });
        slideCounts[family] = readDeck(base64).slides.length;
        titles[family] = store.get().meta.title;
        writeFileSync(join(dir, `${family}.pptx`), Buffer.from(base64, 'base64'));
      }
    } finally {
      initLanguage({ lang: 'zh' });
    }
    execFileSync(
      'soffice',
      [`-env:UserInstallation=file://${dir}/profile`, '--headless', '--convert-to', 'pdf', '--outdir', dir, ...families.map(([f]) => join(dir, `${f}.pptx`))],
      { stdio: 'pipe', timeout: 280_000 },
    );
    for (const [family, expected] of families) {
      const pdf = join(dir, `${family}.pdf`);
      const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf]).toString())?.[1]);
      expect(pages, family).toBe(slideCounts[family]);
      const text = execFileSync('pdftotext', ['-raw', pdf, '-']).toString().replace(/\s+/g, ' ');
      // Letter-spaced headers come out with spaces between the letters.
      const squeezed = text.replace(/ /g, '');
      for (const phrase of [titles[family].split(' ')[0], ...expected]) expect(squeezed, `${family}: ${phrase}`).toContain(phrase.replace(/ /g, ''));
    }
  });
});
