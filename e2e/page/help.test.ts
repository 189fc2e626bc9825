// The help overlay, the user guide frame and the update notice, in Chromium.
// The update check runs only inside the desktop host, so these pages get a
// stand-in bridge that records what it is asked; the manifest comes from a
// loopback server started here, to which every request for the configured
// endpoint is forwarded.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import { startRig, type PageRig } from './browser';

interface ManifestServer {
  url: string;
  requests: number;
  answer: { status: number; body: string };
  close(): Promise<void>;
}

async function startManifestServer(): Promise<ManifestServer> {
  const state: ManifestServer = {
    url: '',
    requests: 0,
    answer: { status: 200, body: '{}' },
    close: () => new Promise<void>((done) => server.close(() => done())),
  };
  const server: Server = createServer((_request, response) => {
    state.requests += 1;
    response.writeHead(state.answer.status, { 'content-type': 'application/json', 'access-control-allow-origin': '*' });
    response.end(state.answer.body);
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  state.url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/update.json`;
  return state;
}

let rig: PageRig;
let manifest: ManifestServer;
const contexts: BrowserContext[] = [];

beforeAll(async () => {
  [rig, manifest] = await Promise.all([startRig(), startManifestServer()]);
});
beforeEach(() => {
  manifest.requests = 0;
  manifest.answer = { status: 200, body: '{}' };
});
afterEach(async () => {
  await Promise.all(contexts.splice(0).map((context) => context.close().catch(() => undefined)));
});
afterAll(async () => {
  await Promise.all([rig?.close(), manifest?.close()]);
});

const serve = (value: unknown, status = 200) => {
  manifest.answer = { status, body: typeof value === 'string' ? value : JSON.stringify(value) };
};

interface Options {
  /** Inject the stand-in host bridge (default true). */
  host?: boolean;
  tablet?: boolean;
  storage?: Record<string, string>;
}

/** Opens the page; requests that leave the page's own server go to the manifest server. */
async function open(query: string, options: Options = {}): Promise<Page> {
  const context = await rig.browser.newContext({ viewport: { width: 1400, height: 900 } });
  contexts.push(context);
  await context.addInitScript(
    ({ host, tablet, storage }) => {
      if (!sessionStorage.getItem('__seeded')) {
        sessionStorage.setItem('__seeded', '1');
        for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
      }
      if (tablet) Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5, configurable: true });
      if (!host) return;
      const calls: { kind: string; name: string; args: unknown }[] = [];
      Object.defineProperty(window, 'hostCalls', { value: calls });
      (window as unknown as { __NUV_HOST__: unknown }).__NUV_HOST__ = Object.freeze({
        invoke: (name: string, args: unknown) => {
          calls.push({ kind: 'invoke', name, args });
          return Promise.reject('not in this test');
        },
        shell: (name: string, args: unknown) => {
          calls.push({ kind: 'shell', name, args });
          return Promise.resolve(null);
        },
      });
    },
    { host: options.host ?? true, tablet: options.tablet ?? false, storage: options.storage ?? {} },
  );
  await context.route(
    (url) => !url.href.startsWith(rig.server.url),
    async (route) => route.fulfill({ response: await route.fetch({ url: manifest.url }) }),
  );
  const page = await context.newPage();
  page.setDefaultTimeout(15_000);
  await page.goto(`${rig.server.url}/${query}`);
  await page.waitForSelector('#app .topbar');
  return page;
}

const hostCalls = (page: Page) =>
  page.evaluate(() => (window as unknown as { hostCalls: { kind: string; name: string; args: Record<string, unknown> }[] }).hostCalls);

/** Waits for the check (4 s after start) to reach the server, then a moment for its answer to land. */
async function checked(page: Page, requests = 1): Promise<void> {
  await expect.poll(() => manifest.requests, { timeout: 10_000 }).toBe(requests);
  await page.waitForTimeout(600);
}

const barText = (page: Page) => page.$eval('.update-bar .update-text', (el) => (el as HTMLElement).innerText);

describe('update notice', () => {
  test('the running version shows no bar', async () => {
    serve({ version: '1.8.0', notes: 'same' });
    const page = await open('?lang=en');
    await checked(page);
    expect(await page.$('.update-bar')).toBeNull();
  });

  test('a newer version shows the bar with notes in the interface language; Download opens its address', async () => {
    serve({ version: '1.9.0', url: 'https://example.org/nuv-1.9.0.zip', notes: '更快的匯出', notesI18n: { en: 'Faster export', ja: '書き出しが速く' } });
    const page = await open('?lang=ja');
    await page.waitForSelector('.update-bar', { timeout: 10_000 });
    expect(await barText(page)).toBe('新しいバージョン 1.9.0\u3000書き出しが速く');
    expect(await page.$eval('.update-bar .update-text b', (b) => b.textContent)).toBe('新しいバージョン 1.9.0');
    expect(await page.$eval('.update-skip', (b) => [b.textContent, b.getAttribute('title')])).toEqual(['スキップ', 'このバージョンは今後通知しない']);
    // Bottom right, 16 px in from both edges.
    const box = (await page.locator('.update-bar').boundingBox())!;
    expect([Math.round(1400 - box.x - box.width), Math.round(900 - box.y - box.height)]).toEqual([16, 16]);

    await page.click('.update-download');
    expect(await page.$('.update-bar')).toBeNull();
    expect(await hostCalls(page)).toContainEqual({ kind: 'shell', name: 'open_url', args: { url: 'https://example.org/nuv-1.9.0.zip', with: null } });
    expect(manifest.requests).toBe(1);
  });

  test('Skip keeps 1.9.0 away on later starts but 1.9.1 is announced; ✕ only closes', async () => {
    serve({ version: '1.9.0' });
    const page = await open('?lang=en');
    await page.waitForSelector('.update-bar', { timeout: 10_000 });
    expect(await barText(page)).toBe('New version 1.9.0');
    await page.click('.update-skip');
    expect(await page.$('.update-bar')).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('nuvSkipVersion'))).toBe('1.9.0');

    await page.reload();
    await checked(page, 2);
    expect(await page.$('.update-bar')).toBeNull();

    serve({ version: '1.9.1', notes: 'More fixes' });
    await page.reload();
    await page.waitForSelector('.update-bar', { timeout: 10_000 });
    expect(await barText(page)).toBe('New version 1.9.1\u3000More fixes');
    await page.click('.update-close');
    expect(await page.$('.update-bar')).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('nuvSkipVersion'))).toBe('1.9.0');
  });

  test('markup in the version and the notes shows as text', async () => {
    const notes = '<img src=x onerror="window.__hit=1"><b>bold</b>';
    serve({ version: '1.9.0<i>x</i>', notes });
    const page = await open('?lang=en');
    await page.waitForSelector('.update-bar', { timeout: 10_000 });
    expect(await barText(page)).toBe(`New version 1.9.0<i>x</i>\u3000${notes}`);
    expect(await page.$$eval('.update-bar img, .update-bar i, .update-text b b', (els) => els.length)).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __hit?: number }).__hit)).toBeUndefined();
  });

  test.each([
    ['a server error', () => serve({ version: '9.9.9' }, 500)],
    ['a body that is not JSON', () => serve('{"version": "9.9.9"')],
    ['a manifest without a version', () => serve({ url: 'https://example.org', notes: 'x' })],
  ])('%s shows nothing', async (_case, answer) => {
    answer();
    const page = await open('?lang=en');
    await checked(page);
    expect(await page.$('.update-bar')).toBeNull();
  });

  test('the tablet and the plain browser make no request at all', async () => {
    serve({ version: '9.9.9' });
    const [tablet, browser] = await Promise.all([open('?lang=en', { tablet: true }), open('?lang=en', { host: false })]);
    await tablet.waitForTimeout(5500);
    expect(manifest.requests).toBe(0);
    expect(await tablet.$('.update-bar')).toBeNull();
    expect(await browser.$('.update-bar')).toBeNull();
  });
});

async function openHelp(page: Page): Promise<void> {
  await page.click('#btn-help');
  await page.waitForSelector('.help-overlay');
}

describe('help overlay', () => {
  test('the "?" button opens it on the guide; tabs switch panes; ✕, the backdrop and Escape close it', async () => {
    const page = await open('?lang=en');
    expect(await page.$eval('#btn-help', (b) => [b.getAttribute('title'), b.getAttribute('aria-label'), b.textContent])).toEqual([
      'Help & version info',
      'Help',
      '?',
    ]);
    await openHelp(page);
    expect(await page.$eval('.help-overlay', (el) => Number(getComputedStyle(el).zIndex))).toBe(3600);
    expect(await page.$eval('.help-head', (el) => (el as HTMLElement).innerText.replace(/\s+/g, ' ').trim())).toBe('NUV v1.8.0 User Guide About & Updates ✕');
    expect(await page.$eval('.help-close', (b) => b.getAttribute('aria-label'))).toBe('Close');
    expect(await page.$$eval('[data-helptab]', (tabs) => tabs.map((t) => t.getAttribute('aria-selected')))).toEqual(['true', 'false']);
    expect(await page.getAttribute('.help-guide', 'title')).toBe('User Guide');
    const guide = page.frameLocator('.help-guide');
    await expect.poll(() => guide.locator('h1').textContent()).toBe('Everything for the PPM and the shoot, in one project.');
    expect(await page.isHidden('.help-about-pane')).toBe(true);

    // Opening again while it is open does nothing.
    await page.evaluate(() => (document.getElementById('btn-help') as HTMLElement).click());
    expect(await page.$$eval('.help-overlay', (els) => els.length)).toBe(1);

    await page.click('[data-helptab="about"]');
    expect([await page.isHidden('.help-guide-pane'), await page.isVisible('.help-about-pane')]).toEqual([true, true]);
    expect(await page.$eval('.help-about-text', (p) => (p as HTMLElement).innerText)).toBe(
      'NUV — a Mac app built for scripts and pre-production meetings.\nAll data stays local: one project = one folder + one project.json. No account, no cloud.',
    );
    const releases = await page.$$eval('.help-release', (sections) =>
      sections.map((s) => [s.querySelector('h3 b')!.textContent, s.querySelector('.help-date')!.textContent, s.querySelectorAll('li').length]),
    );
    expect(releases).toHaveLength(15);
    expect(releases[0]).toEqual(['v1.8.0', '2026-09-01', 7]);
    expect(releases[14]).toEqual(['v1.0.0', '2026-07-08', 11]);
    expect(await page.$eval('.help-release:last-child li', (li) => li.textContent)).toBe('First public release.');

    await page.click('.help-close');
    expect(await page.$('.help-overlay')).toBeNull();

    // The tab choice is not remembered; a click on the backdrop closes.
    await openHelp(page);
    expect(await page.isVisible('.help-guide-pane')).toBe(true);
    await page.mouse.click(8, 450);
    expect(await page.$('.help-overlay')).toBeNull();

    await openHelp(page);
    await page.keyboard.press('Escape');
    expect(await page.$('.help-overlay')).toBeNull();
  });

  test('Escape also closes it while the reader is inside the guide', async () => {
    const page = await open('?lang=ja');
    await openHelp(page);
    const guide = page.frameLocator('.help-guide');
    await guide.locator('h1').click();
    expect(await page.evaluate(() => document.activeElement?.className)).toBe('help-guide');
    await page.keyboard.press('Escape');
    expect(await page.$('.help-overlay')).toBeNull();
  });

  test('the source button opens the source page in the browser', async () => {
    const page = await open('?lang=en');
    await openHelp(page);
    await page.click('[data-helptab="about"]');
    await page.click('.help-source');
    const calls = (await hostCalls(page)).filter((c) => c.name === 'open_url');
    expect(calls).toHaveLength(1);
    expect(calls[0].args.url).toMatch(/^https:\/\//);
  });

  test('the language row marks the current language; choosing it keeps the page, another reloads in it', async () => {
    const page = await open('?lang=en');
    await openHelp(page);
    await page.click('[data-helptab="about"]');
    expect(await page.$eval('.help-lang-row', (row) => (row as HTMLElement).innerText.replace(/\s+/g, ' ').trim())).toBe(
      '語言 · Language 繁體中文 English 日本語',
    );
    expect(await page.$$eval('.help-lang.on', (buttons) => buttons.map((b) => b.textContent))).toEqual(['English']);
    await page.evaluate(() => ((window as unknown as { stillHere: boolean }).stillHere = true));
    await page.click('[data-lang="en"]');
    await page.waitForTimeout(300);
    expect(await page.evaluate(() => (window as unknown as { stillHere?: boolean }).stillHere)).toBe(true);

    // The stored choice applies to a page without a lang parameter.
    await page.goto(`${rig.server.url}/`);
    await openHelp(page);
    await page.click('[data-helptab="about"]');
    await Promise.all([page.waitForEvent('load'), page.click('[data-lang="ja"]')]);
    await page.waitForSelector('#app .topbar');
    expect(await page.evaluate(() => [document.documentElement.lang, localStorage.getItem('nuvLang')])).toEqual(['ja', 'ja']);
  });

  test('the default logo: "Choose image…" stores and shows it, the cover follows, "Clear" removes it', async () => {
    const png = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
      'base64',
    );
    const page = await open('?lang=en&chap=agenda');
    await page.evaluate(() => {
      (window as unknown as { logoEvents: number }).logoEvents = 0;
      document.addEventListener('nuv:logo-changed', () => (window as unknown as { logoEvents: number }).logoEvents++);
    });
    const events = () => page.evaluate(() => (window as unknown as { logoEvents: number }).logoEvents);
    const coverLogo = () => page.$eval('.cover-logo img', (img) => img.getAttribute('src'));
    const placeholder = await coverLogo();
    await openHelp(page);
    await page.click('[data-helptab="about"]');
    expect(await page.$eval('.help-logo-row', (row) => (row as HTMLElement).innerText.replace(/\s+/g, ' ').trim())).toBe(
      'Default logo Choose image… Used on new project covers; each project can still override it',
    );
    expect([await page.isHidden('.help-logo'), await page.isHidden('.help-logo-clear')]).toEqual([true, true]);

    const choose = async (file: { name: string; mimeType: string; buffer: Buffer }) => {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('.help-logo-choose')]);
      expect(chooser.element()).toBeTruthy();
      expect(await chooser.element().getAttribute('accept')).toContain('image/svg+xml');
      await chooser.setFiles(file);
    };

    // A file that is not a picture leaves everything as it was.
    await choose({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') });
    await page.waitForTimeout(300);
    expect([await events(), await page.evaluate(() => localStorage.getItem('nuvDefaultLogo'))]).toEqual([0, null]);

    await choose({ name: 'studio.png', mimeType: 'image/png', buffer: png });
    await page.waitForSelector('.help-logo:not([hidden])');
    const stored = await page.evaluate(() => localStorage.getItem('nuvDefaultLogo'));
    expect(stored).toBe('data:image/png;base64,' + png.toString('base64'));
    expect(await page.getAttribute('.help-logo', 'src')).toBe(stored);
    expect(await page.isVisible('.help-logo-clear')).toBe(true);
    expect(await events()).toBe(1);
    expect(await coverLogo()).toBe(stored);

    await page.click('.help-logo-clear');
    expect([await page.isHidden('.help-logo'), await page.isHidden('.help-logo-clear')]).toEqual([true, true]);
    expect(await page.evaluate(() => localStorage.getItem('nuvDefaultLogo'))).toBeNull();
    expect(await events()).toBe(2);
    expect(await coverLogo()).toBe(placeholder);
  });

  test('the guide frame runs no script and cannot call a host command', async () => {
    const page = await open('?lang=en');
    await openHelp(page);
    const sandbox = await page.getAttribute('.help-guide', 'sandbox');
    expect(sandbox).not.toBeNull();
    expect(sandbox!.split(/\s+/)).not.toContain('allow-scripts');
    expect(await page.$eval('.help-guide', (frame) => (frame as HTMLIFrameElement).srcdoc.includes('<script'))).toBe(false);
    const before = (await hostCalls(page)).length;

    // Whatever the guide held, nothing in that frame would reach the bridge:
    // the same attempt in the help overlay's frame and, as a check that the
    // attempt itself works, in a frame of the page without a sandbox.
    const attempt = `<script>parent.__NUV_HOST__.invoke('delete_everything', { from: 'script' })</script>
      <img src="x" onerror="parent.__NUV_HOST__.invoke('delete_everything', { from: 'handler' })">`;
    const run = (selector: string | null) =>
      page.evaluate(
        ({ selector, attempt }) =>
          new Promise<void>((done) => {
            let frame = selector ? (document.querySelector(selector) as HTMLIFrameElement) : null;
            if (!frame) {
              frame = document.createElement('iframe');
              document.body.append(frame);
            }
            frame.addEventListener('load', () => setTimeout(done, 300), { once: true });
            frame.srcdoc = attempt;
          }),
        { selector, attempt },
      );
    await run('.help-guide');
    expect((await hostCalls(page)).slice(before)).toEqual([]);
    await run(null);
    expect((await hostCalls(page)).slice(before).map((c) => c.args.from).sort()).toEqual(['handler', 'script']);
  });
});
