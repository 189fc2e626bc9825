// WebKitGTK stopped handing dropped files to pages: the drop event arrives with
// an empty file list. The shell remembers the URIs of the drag it received, so
// here we swallow that empty drop, fetch the files through the host and replay
// the same drop on the same element with real File objects. Page code that
// handles drops never knows the difference.
import { inHost, invokeCommand } from './bridge';

interface DroppedFile {
  path: string;
  name: string;
  type: string;
}

const replayed = new WeakSet<Event>();

// WebKitGTK announces a desktop file drag as a URI list whose content it then
// hides from the page; a link dragged from a web page keeps its address.
function carriesLocalFiles(dt: DataTransfer | null): boolean {
  if (!dt) return false;
  const types = Array.from(dt.types ?? []);
  if (types.includes('Files')) return true;
  if (!types.includes('text/uri-list')) return false;
  const uris = dt.getData('text/uri-list').trim();
  return uris === '' || uris.split(/\r?\n/).some((line) => line.trim().toLowerCase().startsWith('file:'));
}

/** The drop's texts, read while the event is live: the replay carries them too. */
function textsOf(dt: DataTransfer): Array<[string, string]> {
  return Array.from(dt.types)
    .filter((type) => type !== 'Files')
    .map((type) => [type, dt.getData(type)]);
}

async function filesOfCurrentDrop(): Promise<File[]> {
  const bridge = globalThis.__NUV_HOST__;
  if (!bridge) return [];
  const dropped = (await bridge.shell('drop_files', {})) as DroppedFile[];
  const files: File[] = [];
  for (const item of dropped) {
    try {
      const bytes = await invokeCommand<ArrayBuffer>('read_file', { path: item.path });
      files.push(new File([bytes], item.name, { type: item.type }));
    } catch {
      // A file that vanished or cannot be read is left out, like the browser does.
    }
  }
  return files;
}

function replayDrop(original: DragEvent, texts: Array<[string, string]>, files: File[]): void {
  const target = original.target;
  if (!target) return;
  const transfer = new DataTransfer();
  for (const [type, data] of texts) transfer.setData(type, data);
  for (const file of files) transfer.items.add(file);
  const replay = new DragEvent('drop', {
    bubbles: true,
    cancelable: true,
    composed: true,
    clientX: original.clientX,
    clientY: original.clientY,
    screenX: original.screenX,
    screenY: original.screenY,
    altKey: original.altKey,
    ctrlKey: original.ctrlKey,
    metaKey: original.metaKey,
    shiftKey: original.shiftKey,
    dataTransfer: transfer,
  });
  replayed.add(replay);
  target.dispatchEvent(replay);
}

export function installHostDropLayer(win: Window = window): void {
  if (!inHost()) return;
  win.addEventListener(
    'drop',
    (event) => {
      if (replayed.has(event)) return;
      const dt = event.dataTransfer;
      if (!dt || dt.files.length > 0 || !carriesLocalFiles(dt)) return;
      const texts = textsOf(dt);
      event.preventDefault();
      event.stopImmediatePropagation();
      void filesOfCurrentDrop().then((files) => replayDrop(event, texts, files));
    },
    { capture: true },
  );
}
