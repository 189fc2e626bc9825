// The page's only way into the native host. The shell injects a frozen bridge
// object into the app's top frame; everything else here is thin wrappers so that
// page code never touches the transport.

/** What the shell injects as `globalThis.__NUV_HOST__`. */
export interface HostBridge {
  /** Runs a host command; resolves to its JSON answer or an ArrayBuffer of raw bytes. */
  invoke(name: string, args: unknown): Promise<unknown>;
  /** Runs one of the shell's own services (dialogs, opener, directories, drops). */
  shell(name: string, args: unknown): Promise<unknown>;
  /** Runs a host command whose arguments the page has already written as
   *  JSON (UTF-8), whole or as pieces made while earlier ones are sent, so a
   *  body of many megabytes is never made, nor sent, in one piece. */
  invokeBody?(name: string, body: Uint8Array | AsyncIterable<Uint8Array>): Promise<unknown>;
  /** `read_asset` of a stretch of the asset, with the asset's whole size. */
  readAssetWindow?(args: AssetWindowArgs): Promise<AssetWindow>;
}

export interface AssetWindowArgs {
  dir: string;
  rel: string;
  offset: number;
  length: number;
}

export interface AssetWindow {
  /** The asset's whole size in bytes. */
  total: number;
  /** Up to the asked length from the asked offset; fewer at the end, none past it. */
  bytes: ArrayBuffer;
}

declare global {
  // eslint-disable-next-line no-var
  var __NUV_HOST__: HostBridge | undefined;
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface DialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
  directory?: boolean;
}

const OUTSIDE_HOST = 'not running inside the NUV host';

function viaShell(name: string, args: unknown): Promise<unknown> {
  const bridge = globalThis.__NUV_HOST__;
  return bridge ? bridge.shell(name, args) : Promise.reject(OUTSIDE_HOST);
}

export function inHost(): boolean {
  return typeof globalThis.__NUV_HOST__ === 'object' && globalThis.__NUV_HOST__ !== null;
}

/** Errors reject with the host's text itself, never an Error object. */
export function invokeCommand<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = globalThis.__NUV_HOST__;
  return (bridge ? bridge.invoke(name, args) : Promise.reject(OUTSIDE_HOST)) as Promise<T>;
}

/** Runs a command whose JSON arguments are given ready-made as UTF-8 `body`,
 *  whole or in pieces (their bytes joined are the JSON). */
export async function invokeCommandBody<T = unknown>(name: string, body: Uint8Array | AsyncIterable<Uint8Array>): Promise<T> {
  const bridge = globalThis.__NUV_HOST__;
  if (!bridge) throw OUTSIDE_HOST;
  if (bridge.invokeBody) return (await bridge.invokeBody(name, body)) as T;
  // A bridge without ready-made bodies still gets the same arguments.
  const decoder = new TextDecoder();
  let text = '';
  if (body instanceof Uint8Array) {
    text = decoder.decode(body);
  } else {
    for await (const piece of body) text += decoder.decode(piece, { stream: true });
    text += decoder.decode();
  }
  return (await bridge.invoke(name, JSON.parse(text))) as T;
}

/** A stretch of a project asset, so a player can start before the whole file
 *  has crossed the bridge. A bridge without stretches reads the asset whole. */
export async function readAssetWindow(args: AssetWindowArgs): Promise<AssetWindow> {
  const bridge = globalThis.__NUV_HOST__;
  if (!bridge) throw OUTSIDE_HOST;
  if (bridge.readAssetWindow) return bridge.readAssetWindow(args);
  const whole = (await bridge.invoke('read_asset', { dir: args.dir, rel: args.rel })) as ArrayBuffer;
  return { total: whole.byteLength, bytes: whole.slice(args.offset, args.offset + args.length) };
}

function dialog(kind: 'dialog_open' | 'dialog_save', options: DialogOptions): Promise<string | null> {
  if (options && typeof options === 'object') Object.freeze(options);
  if (!inHost()) return Promise.resolve(null);
  return viaShell(kind, { options }).then((answer) => (typeof answer === 'string' ? answer : null));
}

export function openDialog(options: DialogOptions = {}): Promise<string | null> {
  return dialog('dialog_open', options);
}

export function saveDialog(options: DialogOptions = {}): Promise<string | null> {
  return dialog('dialog_save', options);
}

export function openUrl(url: string, withApp?: string): Promise<void> {
  return viaShell('open_url', { url, with: withApp ?? null }).then(() => undefined);
}

/** Addresses without a scheme are taken as https, as a producer types them in a contact sheet. */
export function externalAddress(text: string): string {
  return /^https?:\/\//i.test(text) ? text : `https://${text}`;
}

export function openExternalLink(text: string): void {
  const url = externalAddress(text);
  if (inHost()) {
    void openUrl(url).catch(() => undefined);
  } else {
    globalThis.open?.(url, '_blank', 'noopener');
  }
}

// Directory codes of the shell's path service.
const APP_DATA = 14;
const APP_CACHE = 16;
const DOCUMENTS = 6;

function resolveDirectory(directory: number): Promise<string> {
  return viaShell('resolve_dir', { directory }) as Promise<string>;
}

export const appDataDir = (): Promise<string> => resolveDirectory(APP_DATA);
export const appCacheDir = (): Promise<string> => resolveDirectory(APP_CACHE);
export const documentDir = (): Promise<string> => resolveDirectory(DOCUMENTS);

/** Projects handed to the app from outside (the command line, a second start,
 *  a double-click on a .nuv), oldest first; each is answered once. */
export async function takeOpenRequests(): Promise<string[]> {
  if (!inHost()) return [];
  const answer = await viaShell('open_requests', {});
  return Array.isArray(answer) ? answer.filter((path): path is string => typeof path === 'string') : [];
}

/** Whether the web view can keep local storage (settings, recent projects)
 *  across restarts. Outside the host the browser keeps it. */
export function settingsKept(): Promise<boolean> {
  if (!inHost()) return Promise.resolve(true);
  return viaShell('settings_kept', {}).then(
    (answer) => answer !== false,
    () => true,
  );
}
