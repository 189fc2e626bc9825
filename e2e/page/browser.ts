// Debian's Chromium, headless, through playwright-core. Playwright gives each
// launch a fresh temporary profile (--user-data-dir), so no state leaks
// between files; each new context has its own storage as well.
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { startPageServer, type PageServer, type ServeOptions } from './server';

const flags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags, timeout: 60_000 });
}

export interface PageRig {
  browser: Browser;
  server: PageServer;
  /** Opens the page at a query string ("?lang=en&demo=x") in a fresh context. */
  open(query?: string, options?: OpenOptions): Promise<Page>;
  /** Closes the pages opened so far (call after each test). */
  reset(): Promise<void>;
  close(): Promise<void>;
}

export interface OpenOptions extends BrowserContextOptions {
  /** Local-storage entries set before the page's own script runs. */
  storage?: Record<string, string>;
  /** Pretend to be a touch tablet (navigator.maxTouchPoints of 5). */
  tablet?: boolean;
}

/** One browser and one server per test file. */
export async function startRig(serve: ServeOptions = {}): Promise<PageRig> {
  const [browser, server] = await Promise.all([launchChromium(), startPageServer(serve)]);
  const contexts: BrowserContext[] = [];
  return {
    browser,
    server,
    async open(query = '', options: OpenOptions = {}) {
      const { storage, tablet, ...contextOptions } = options;
      const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, ...contextOptions });
      contexts.push(context);
      if (storage) {
        await context.addInitScript((entries) => {
          if (sessionStorage.getItem('__seeded')) return;
          sessionStorage.setItem('__seeded', '1');
          for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
        }, storage);
      }
      if (tablet) {
        await context.addInitScript(() => {
          Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5, configurable: true });
        });
      }
      const page = await context.newPage();
      page.setDefaultTimeout(15_000);
      await page.goto(server.url + '/' + query);
      await page.waitForSelector('#app .topbar');
      return page;
    },
    async reset() {
      const open = contexts.splice(0);
      await Promise.all(open.map((context) => context.close().catch(() => undefined)));
    },
    async close() {
      await Promise.all(contexts.map((context) => context.close().catch(() => undefined)));
      await Promise.all([browser.close(), server.close()]);
    },
  };
}

/** The rig of one test file: started before its first test, its pages
 *  closed after each test, and everything closed after the last. The rig
 *  handed back stands in for the one that exists once the tests begin. */
export function usePageRig(serve: ServeOptions = {}): PageRig {
  let started: PageRig | undefined;
  const rig = (): PageRig => {
    if (!started) throw new Error('the page rig is used before the tests started');
    return started;
  };
  beforeAll(async () => {
    started = await startRig(serve);
  });
  afterEach(async () => {
    await started?.reset();
  });
  afterAll(async () => {
    await started?.close();
  });
  return {
    get browser() {
      return rig().browser;
    },
    get server() {
      return rig().server;
    },
    open: (query, options) => rig().open(query, options),
    reset: () => rig().reset(),
    close: () => rig().close(),
  };
}
