import { afterEach, describe, expect, it, vi } from 'vitest';
import { creditsExport, creditsFileName } from './credits';
import { makeProject } from './test-fixtures';

const crew = makeProject()
  .titled('Spring "Launch"')
  .with({ meta: { title: 'Spring "Launch"', client: 'Lumen Films', version: 1, logo: null } })
  .withCrew(
    { role: '剪輯師', name: ' Amy Lin ', phone: '0911', ig: 'amy.cuts' },
    { role: 'Key Grip', name: 'Ben' },
    { role: '燈光組', name: 'Lighting crew' },
    { role: '導演', name: 'Chen', onCall: false },
    { role: 'DOP', name: '   ' },
    { role: '- Gaffer', name: 'Dan' },
  );

describe('creditsExport', () => {
  afterEach(() => vi.useRealTimers());

  it('writes the credits in role order with the exact keys and the UTC month', () => {
    vi.useFakeTimers();
    // Already February in Taipei, still January in UTC: the file says January.
    vi.setSystemTime(new Date('2027-01-31T23:30:00Z'));
    expect(creditsExport(crew.build())).toBe(`{
  "version": 1,
  "studio": {
    "name": "Lumen Films"
  },
  "works": [
    {
      "title": "Spring \\"Launch\\"",
      "date": "2027-01",
      "client": "Lumen Films",
      "public": false,
      "credits": [
        {
          "role": "導演",
          "name": "Chen"
        },
        {
          "role": "燈光師",
          "name": "Dan"
        },
        {
          "role": "剪輯師",
          "name": "Amy Lin",
          "ig": "amy.cuts"
        },
        {
          "role": "Key Grip",
          "name": "Ben"
        },
        {
          "role": "燈光組",
          "name": "Lighting crew"
        }
      ]
    }
  ]
}`);
  });

  it('leaves the client out of the work when the project has none', () => {
    const text = creditsExport(makeProject().titled('T').build(), new Date('2026-12-01T00:00:00Z'));
    expect(JSON.parse(text)).toEqual({ version: 1, studio: { name: '' }, works: [{ title: 'T', date: '2026-12', public: false, credits: [] }] });
  });
});

describe('creditsFileName', () => {
  it.each([
    ['Spring "Launch"', 'Spring _Launch_.credits.json'],
    ['a\\b/c:d*?e<>|f\ng', 'a_b_c_d_e_f_g.credits.json'],
    ['', 'credits.credits.json'],
    ['   ', 'credits.credits.json'],
    ['x'.repeat(80), `${'x'.repeat(60)}.credits.json`],
  ])('%j → %j', (title, name) => {
    expect(creditsFileName(title)).toBe(name);
  });
});
