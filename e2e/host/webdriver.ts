// A small W3C WebDriver client for WebKitWebDriver, enough to drive the real
// `nuv` window: start a session on the binary, run scripts, read and set the
// window rect, click elements, end the session.
import { spawn, type ChildProcess } from 'node:child_process';
import { createServer } from 'node:net';
import { resolve } from 'node:path';

export const ROOT = resolve(import.meta.dirname, '../..');
export const NUV = resolve(ROOT, 'build/nuv');

async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export class Session {
  constructor(
    private readonly base: string,
    readonly id: string,
    private readonly driver: ChildProcess,
  ) {}

  private async command<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new Error(`${method} ${path}: ${json.value?.error} ${json.value?.message}`);
    return json.value;
  }

  /** Runs `body` (the text of an async function body) in the page; `arguments` are passed through. */
  async run<T = unknown>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), kind: typeof error }));`;
    const answer = await this.command<{ ok: boolean; value?: T; error?: string; kind?: string }>(
      'POST',
      '/execute/async',
      { script, args },
    );
    if (!answer.ok) throw new PageRejection(answer.error ?? '', answer.kind ?? '');
    return answer.value as T;
  }

  /** How long a script run in the page may take before WebDriver gives up (default 30 s). */
  async setScriptTimeout(ms: number): Promise<void> {
    await this.command('POST', '/timeouts', { script: ms });
  }

  async url(): Promise<string> {
    return this.command<string>('GET', '/url');
  }

  async windowRect(): Promise<Rect> {
    return this.command<Rect>('GET', '/window/rect');
  }

  async setWindowRect(rect: Partial<Rect>): Promise<Rect> {
    return this.command<Rect>('POST', '/window/rect', rect);
  }

  /** Clicks the element `css` finds. The page may render that part anew
   *  between finding and clicking (the window's first renders do), which
   *  leaves a stale element: then it is found again, a few times. */
  async click(css: string): Promise<void> {
    for (let attempt = 1; ; attempt++) {
      try {
        const found = await this.command<Record<string, string>>('POST', '/element', { using: 'css selector', value: css });
        const element = Object.values(found)[0];
        await this.command('POST', `/element/${element}/click`, {});
        return;
      } catch (error) {
        if (attempt >= 5 || !String(error).includes('stale element reference')) throw error;
        await sleep(100);
      }
    }
  }

  /** Types into an element as the keyboard would; "\uE009" holds Control down, "\uE03D" Meta. */
  async sendKeys(css: string, text: string): Promise<void> {
    const found = await this.command<Record<string, string>>('POST', '/element', { using: 'css selector', value: css });
    const element = Object.values(found)[0];
    await this.command('POST', `/element/${element}/value`, { text });
  }

  /** The text of the open alert or confirmation, or null when none is open. */
  async alertText(): Promise<string | null> {
    try {
      return await this.command<string>('GET', '/alert/text');
    } catch {
      return null;
    }
  }

  /** Waits for an alert or confirmation and answers it (OK or Cancel); returns its text. */
  async answerAlert(accept: boolean, timeoutMs = 15000): Promise<string> {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const text = await this.alertText();
      if (text !== null) {
        await this.command('POST', accept ? '/alert/accept' : '/alert/dismiss', {});
        return text;
      }
      if (Date.now() > until) throw new Error('no alert appeared');
      await sleep(100);
    }
  }

  /** Sends input through the browser's own pipeline (W3C actions: pointer moves, presses, keys). */
  async perform(actions: unknown[]): Promise<void> {
    await this.command('POST', '/actions', { actions });
  }

  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.command<string>('GET', '/screenshot'), 'base64');
  }

  /** Waits in the page until an element matches `css` (or, with `gone`, none
   *  does), woken by the document's changes rather than asking ten times a
   *  second: for timing a long task on a small machine, where that asking
   *  takes CPU from the page being timed. */
  async waitForSelector(css: string, { gone = false, timeoutMs = 15000 } = {}): Promise<void> {
    await this.run(
      `const [css, gone, timeoutMs] = args;
      const met = () => (document.querySelector(css) === null) === gone;
      if (met()) return true;
      return await new Promise((resolve, reject) => {
        const observer = new MutationObserver(() => {
          if (!met()) return;
          observer.disconnect();
          clearTimeout(timer);
          resolve(true);
        });
        observer.observe(document, { childList: true, subtree: true });
        const timer = setTimeout(() => {
          observer.disconnect();
          reject('timed out waiting for ' + (gone ? 'no ' : '') + css);
        }, timeoutMs);
      });`,
      css,
      gone,
      timeoutMs,
    );
  }

  /** Waits until `body` answers a truthy value in the page. */
  async waitFor<T>(body: string, timeoutMs = 15000): Promise<T> {
    const until = Date.now() + timeoutMs;
    let last: unknown;
    while (Date.now() < until) {
      try {
        const value = await this.run<T>(body);
        if (value) return value;
      } catch (error) {
        last = error;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for: ${body} (${String(last)})`);
  }

  async end(): Promise<void> {
    try {
      await fetch(`${this.base}/session/${this.id}`, { method: 'DELETE' });
    } finally {
      this.driver.kill('SIGTERM');
    }
  }
}

export class PageRejection extends Error {
  constructor(
    readonly value: string,
    readonly kind: string,
  ) {
    super(`page rejected with ${kind}: ${value}`);
  }
}

export interface LaunchOptions {
  args?: string[];
  /** Extra environment for the browser process (WebKitWebDriver passes its own on), e.g. HOME. */
  env?: Record<string, string>;
  /** How long the first render may take (default 15 s). */
  readyTimeoutMs?: number;
  /** Another build of the host to run instead of build/nuv (a bench's baseline). */
  binary?: string;
}

/** Starts WebKitWebDriver and a session on build/nuv with `--automation`; waits for the page to render. */
export async function launchNuv(options: LaunchOptions = {}): Promise<Session> {
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: ['ignore', 'ignore', 'inherit'],
    env: { ...process.env, ...options.env },
  });
  const base = `http://127.0.0.1:${port}`;
  const until = Date.now() + 15000;
  for (;;) {
    try {
      const status = await fetch(`${base}/status`);
      if (status.ok) break;
    } catch {
      // not listening yet
    }
    if (Date.now() > until) {
      driver.kill();
      throw new Error('WebKitWebDriver did not start');
    }
    await sleep(100);
  }
  const response = await fetch(`${base}/session`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: options.binary ?? NUV, args: ['--automation', ...(options.args ?? [])] },
        },
      },
    }),
  });
  const json = (await response.json()) as { value: { sessionId: string; message?: string } };
  if (!response.ok) {
    driver.kill();
    throw new Error(`could not start a session: ${json.value.message}`);
  }
  const session = new Session(base, json.value.sessionId, driver);
  await session.waitFor('return document.documentElement.dataset.firstRender', options.readyTimeoutMs);
  return session;
}
