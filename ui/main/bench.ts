// Measuring hooks, present only when the page is opened with the `bench`
// start parameter: the benchmark runner (and the end-to-end tests, for the
// dialogs no window button opens yet) reach the page through one global.
import { normalizeProject, type ProjectStore } from '../core';
import { renderBoard } from './board/board';
import type { ImageIntake } from '../pages/intake';
import type { Shell } from './context';
import { chooseAspect, namePrompt } from '../kit/dialogs';

export interface BoardBenchOptions {
  /** Cuts in the one film. */
  cuts?: number;
  /** Measured renders, after `warmup` unmeasured ones. */
  runs?: number;
  warmup?: number;
  /** Frames as full-size board JPEGs, as a real project holds them. */
  withImages?: boolean;
  /** "rebuild": every card changes before each render (the shot-size row is
   *  switched, as the "Size" toggle does), so every card is built anew;
   *  "unchanged": the render after a change that leaves the cards as they
   *  were (a click on the board background);
   *  "no-render": the same frame with no emit at all, only a few letters
   *  changed in a box of their own: the floor that the browser's own frame
   *  work sets under every figure. */
  mode?: BenchMode;
  /** Measure on the bench project a previous call loaded, as it is (for
   *  profiling the renders alone). */
  keepProject?: boolean;
}

export type BenchMode = 'rebuild' | 'unchanged' | 'no-render';

export interface BoardBenchResult {
  cuts: number;
  mode: BenchMode;
  /** Milliseconds from the store's emit to the end of the next rendering
   *  update (style, layout and paint of the frame), one per run. */
  samples: number[];
  /** The fastest run: the least disturbed by other work on the machine. */
  minMs: number;
  medianMs: number;
  p95Ms: number;
}

function boardImages(count: number): string[] {
  const canvas = document.createElement('canvas');
  canvas.width = 1280;
  canvas.height = 720;
  const g = canvas.getContext('2d')!;
  const images: string[] = [];
  for (let i = 0; i < count; i += 1) {
    const gradient = g.createLinearGradient(0, 0, 1280, 720);
    gradient.addColorStop(0, `hsl(${i * 47}, 40%, 70%)`);
    gradient.addColorStop(1, `hsl(${i * 47 + 120}, 30%, 30%)`);
    g.fillStyle = gradient;
    g.fillRect(0, 0, 1280, 720);
    for (let s = 0; s < 400; s += 1) {
      g.fillStyle = `hsla(${(s * 13 + i * 29) % 360}, 50%, 50%, 0.35)`;
      g.fillRect((s * 97 + i * 31) % 1280, (s * 53 + i * 17) % 720, 20 + (s % 60), 10 + (s % 40));
    }
    images.push(canvas.toDataURL('image/jpeg', 0.85));
  }
  return images;
}

export function benchProject(cuts: number, withImages: boolean): unknown {
  const images = withImages ? boardImages(8) : [];
  const shots = ['W', 'M', 'CU', 'M', 'W'];
  return {
    meta: { title: 'Board render benchmark', client: 'Bench' },
    films: [{ id: 'f1', name: 'Version A' }],
    cuts: Array.from({ length: cuts }, (_, i) => ({
      id: `c${i + 1}`,
      // Every fifth pair forms a continuous shot.
      groupId: i % 5 === 1 ? `g${i}` : `g${i + 1}`,
      filmId: 'f1',
      shot: shots[i % shots.length],
      desc: `Shot ${i + 1}: the courier crosses the square as the light turns amber, camera tracking left.`,
      vo: i % 3 === 0 ? '' : `Line ${i + 1} — 每一步都算數，直到最後一刻。`,
      sup: i % 4 === 0 ? `SUPER ${i + 1}` : '',
      imageRef: withImages ? images[i % images.length] : null,
      sec: 2 + (i % 5) * 0.5,
      hidden: i % 37 === 36 ? true : undefined,
    })),
  };
}

function benchTick(): HTMLElement {
  let tick = document.getElementById('bench-tick');
  if (!tick) {
    tick = document.createElement('div');
    tick.id = 'bench-tick';
    tick.style.cssText = 'position:fixed;left:0;bottom:0;font:10px monospace;pointer-events:none;contain:strict;width:60px;height:12px';
    document.body.append(tick);
  }
  return tick;
}

async function benchBoardRender(store: ProjectStore, options: BoardBenchOptions = {}): Promise<BoardBenchResult> {
  const cuts = options.cuts ?? 200;
  const runs = options.runs ?? 30;
  const warmup = options.warmup ?? 5;
  const mode = options.mode ?? 'rebuild';
  if (!options.keepProject) store.replaceProject(normalizeProject(benchProject(cuts, options.withImages ?? true)));
  store.setChapter('storyboard');
  const once = () =>
    new Promise<number>((resolve) => {
      // Emitting at the start of a frame makes that frame's rendering update
      // the "next paint"; a message posted now is handled right after it.
      requestAnimationFrame(() => {
        // Flipped without its own emit (and without touching the stored setting).
        if (mode === 'rebuild') store.showShot = !store.showShot;
        const start = performance.now();
        if (mode !== 'no-render') store.emit();
        // Something must change for the frame to have rendering work at all:
        // a few letters in a small box of their own, so that the frame is the
        // engine's work alone (a property set on the root would restyle the
        // whole board in WebKit).
        else benchTick().textContent = String(Math.round(start));
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now() - start);
        channel.port2.postMessage(null);
      });
    });
  const samples: number[] = [];
  for (let i = 0; i < warmup + runs; i += 1) {
    const ms = await once();
    if (i >= warmup) samples.push(ms);
  }
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { cuts, mode, samples, minMs: sorted[0], medianMs: at(0.5), p95Ms: at(0.95) };
}

declare global {
  // eslint-disable-next-line no-var
  var __nuvDebug:
    | {
        store: ProjectStore;
        benchBoardRender(options?: BoardBenchOptions): Promise<BoardBenchResult>;
        namePrompt: typeof namePrompt;
        chooseAspect: typeof chooseAspect;
        /** The cut picker, until a chapter that opens it is on screen. */
        openCutPicker: ImageIntake['openCutPicker'];
        /** The storyboard of one film in print mode, as the page builders get it. */
        printBoard(filmId: string): HTMLElement;
        /** The schedule chapter's print pages (chart, then each day's rundown), as the page builders get them. */
        printSchedule(): HTMLElement;
      }
    | undefined;
}

export function exposeBench(shell: Shell): void {
  globalThis.__nuvDebug = {
    store: shell.store,
    benchBoardRender: (options) => benchBoardRender(shell.store, options),
    namePrompt,
    chooseAspect,
    openCutPicker: shell.features.intake.openCutPicker,
    printBoard: (filmId) => {
      const container = document.createElement('div');
      renderBoard(shell.store, container, -1, new Set(), filmId);
      return container;
    },
    printSchedule: () => {
      const container = document.createElement('div');
      const views = shell.features.chapters.schedule;
      if (!views) return container;
      const part = document.createElement('div');
      views.chart.renderPrint(shell.store, part);
      container.append(...part.childNodes);
      for (const day of shell.store.get().days) {
        views.rundown.renderPrint(shell.store, part, day.id);
        container.append(...part.childNodes);
      }
      return container;
    },
  };
}
