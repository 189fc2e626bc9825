// A file dragged from the desktop onto the real window, the way a producer
// drags from the file manager: a small GTK drag source offers the files, and
// xdotool moves the pointer as a hand would.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';
import { ROOT } from './webdriver';

const xdotool = (...args: string[]) => execFileSync('xdotool', args);
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export class DesktopDrag {
  private source: ChildProcess | undefined;

  /** Shows a drag source offering `files` at the right edge of the screen. */
  async offer(files: string[]): Promise<void> {
    this.stop();
    const source = spawn(resolve(ROOT, 'build/tests/nuv_drag_source'), ['1500', '100', ...files], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    this.source = source;
    await new Promise<void>((done, fail) => {
      source.stdout!.on('data', (chunk: Buffer) => chunk.toString().includes('ready') && done());
      source.once('exit', () => fail(new Error('drag source exited')));
    });
    await sleep(300);
  }

  /** Drags from the source to the screen point (x, y) and lets go there. */
  async dropAt(x: number, y: number): Promise<void> {
    xdotool('mousemove', '1600', '200');
    await sleep(100);
    xdotool('mousedown', '1');
    // GTK starts a drag only after the pointer travels.
    for (let i = 1; i <= 20; i++) {
      xdotool('mousemove', String(Math.round(1600 + ((x - 1600) * i) / 20)), String(Math.round(200 + ((y - 200) * i) / 20)));
      await sleep(40);
    }
    // A hand settles on the target before letting go: a few small moves there
    // give the window its drag-over events even on a busy machine.
    for (const dx of [3, -3, 0]) {
      await sleep(150);
      xdotool('mousemove', String(x + dx), String(y));
    }
    await sleep(300);
    xdotool('mouseup', '1');
    // The source stays alive: the window asks it for the file list only after
    // the drop, and a source gone by then makes the drop silently fail.
  }

  stop(): void {
    this.source?.kill();
    this.source = undefined;
  }
}
