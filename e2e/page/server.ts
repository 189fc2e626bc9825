// A small static server for the built page and the sample documents, in the
// host's manner: a path that is not found is answered with the page itself.
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize, resolve, sep } from 'node:path';

const repo = resolve(import.meta.dirname, '../..');
export const builtPageDir = join(repo, 'build/ui');
export const demoDir = join(repo, 'ui/demo');

const types: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.woff2': 'font/woff2',
};

export interface PageServer {
  /** Base address, e.g. http://127.0.0.1:43123 */
  url: string;
  close(): Promise<void>;
}

export interface ServeOptions {
  /** Extra documents served as /demo/NAME.json (test fixtures). */
  demos?: Record<string, unknown>;
  /** Another build of the page to serve instead of build/ui (a bench's baseline). */
  pageDir?: string;
}

async function fileUnder(dir: string, relative: string): Promise<Buffer | null> {
  const path = normalize(join(dir, relative));
  if (path !== dir && !path.startsWith(dir + sep)) return null;
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

export async function startPageServer(options: ServeOptions = {}): Promise<PageServer> {
  const pageDir = options.pageDir ? resolve(options.pageDir) : builtPageDir;
  const demos = new Map(Object.entries(options.demos ?? {}).map(([name, doc]) => [`/demo/${name}.json`, JSON.stringify(doc)]));
  const server: Server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname);
    let body: Buffer | string | null = null;
    let type = types[extname(path)] ?? 'application/octet-stream';
    const fixture = demos.get(path);
    if (fixture !== undefined) body = fixture;
    else if (path.startsWith('/demo/')) body = await fileUnder(demoDir, path.slice('/demo/'.length));
    else if (path !== '/') body = await fileUnder(pageDir, path.slice(1));
    if (body === null) {
      body = await readFile(join(pageDir, 'index.html'));
      type = types['.html'];
    }
    response.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
    response.end(body);
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
