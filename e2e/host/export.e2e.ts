// Exporting a PDF from the real window: the WebKit web view captures the
// pages, the native save dialog (scripted) picks the file, the host writes
// it, and the default application is asked to open it.
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pdfPages, qpdfCheck } from '../page/pdf-tools';
import { launchNuv, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-export-'));
const home = join(work, 'home');
const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
const answers = join(work, 'answers.jsonl');
let nuv: Session;

const answerNextDialog = (path: string | null) => writeFileSync(answers, JSON.stringify(path) + '\n', { flag: 'a' });
const seamLog = () =>
  existsSync(answers + '.log')
    ? readFileSync(answers + '.log', 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line) as Record<string, unknown>)
    : [];

beforeAll(async () => {
  writeFileSync(answers, '');
  nuv = await launchNuv({ args: ['--dialog-answers', answers], env });
  await nuv.run(`location.search = '?lang=en&demo=magicstone.en'; return true;`);
  await nuv.waitFor(`return location.search.includes('demo') && document.documentElement.dataset.firstRender && document.querySelector('#nuv-area .cut')`, 60000);
}, 90000);

afterAll(async () => {
  await nuv?.end();
  rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
});

describe('PDF export in the real window', () => {
  it('writes the chosen file and opens it in the default application', async () => {
    await nuv.click('#btn-print');
    await nuv.waitFor(`return document.querySelector('.ex-overlay .ex-row, .ex-overlay .ex-error')`, 180000);
    expect(await nuv.run<string | null>(`return document.querySelector('.ex-overlay .ex-error')?.textContent ?? null`)).toBeNull();
    const thumbs = await nuv.run<number>(`return document.querySelectorAll('.ex-overlay .ex-thumb').length`);

    const target = join(work, 'deck.pdf');
    answerNextDialog(target);
    await nuv.click('.ex-overlay [data-ex="pdf"]');
    await nuv.waitFor(`return !document.querySelector('.ex-overlay')`, 120000);

    expect(qpdfCheck(target)).toMatch(/No syntax or stream encoding errors found/);
    expect(pdfPages(target)).toEqual({ pages: thumbs, widthMm: 338.7, heightMm: 190.5 });
    const log = seamLog();
    const save = log.find((entry) => entry.kind === 'save');
    expect(save?.defaultPath).toBe('Evenlight Life — Brand Film “The Magic Stone”_PPM.pdf');
    expect(save?.filters).toEqual([{ name: 'PDF', extensions: ['pdf'] }]);
    expect(log.filter((entry) => entry.kind === 'open_with_default_app').map((entry) => entry.target)).toEqual([target]);
  }, 300000);
});
