// Document core benchmarks, each against a naive baseline in the same run:
//   (a) undo memory: heap growth of 50 commits on a 40 MB project, against a
//       store whose snapshots are JSON round trips;
//   (b) commit latency of a one-cut edit on a 500-cut project;
//   (c) normalizeProject of the 40 MB document against JSON.parse of its text.
// Run with `npm run bench:core` (node --expose-gc is needed for (a)).

import { randomBytes } from 'node:crypto';
import { performance } from 'node:perf_hooks';
import { normalizeProject, type Project } from '../ui/core/model';
import { ProjectStore } from '../ui/core/store';

/** The obvious implementation: every snapshot is a JSON round trip, so every
 *  image string is copied 50 times over. */
class JsonSnapshotStore extends ProjectStore {
  override clone(project: Project): Project {
    return JSON.parse(JSON.stringify(project)) as Project;
  }
}

const jpegBytes = 150 * 1024;
const MB = 1024 * 1024;

/** A data: URL the size of a 150 KB JPEG; every one distinct. */
function jpegLikeDataUrl(): string {
  return 'data:image/jpeg;base64,' + randomBytes(jpegBytes).toString('base64');
}

function projectText(cuts: number): string {
  const doc = {
    meta: { title: 'Bench', client: 'Bench Productions', version: 1, logo: null },
    films: [{ id: 'f1', name: 'A路' }],
    cuts: Array.from({ length: cuts }, (_, i) => ({
      id: `c${i + 1}`,
      groupId: `g${i - (i % 3) + 1}`,
      filmId: 'f1',
      shot: 'M',
      desc: `Shot ${i + 1}: she crosses the street and looks back at the camera.`,
      vo: 'Every morning, the city starts again.',
      sup: '',
      imageRef: jpegLikeDataUrl(),
      sketch: null,
      prompt: '',
      props: '',
      note: '',
    })),
    days: [
      {
        id: 'd1',
        date: '2026-07-19',
        callTime: '07:30',
        callGroups: [{ label: 'Production', time: '07:00', loc: 'Office' }],
        rundown: Array.from({ length: 8 }, (_, i) => ({ id: `b${i + 1}`, durMin: 30, type: 'shoot', title: `Block ${i + 1}`, cutIds: [`c${i + 1}`] })),
      },
    ],
    milestones: [{ id: 'm1', label: 'Shoot', start: '2026-07-19', end: '2026-07-19' }],
    refPages: { tone: [{ id: 'r1', imageRef: jpegLikeDataUrl(), title: 'Light', note: '' }] },
    hiddenChapters: [],
    mode: 'ppm',
  };
  return JSON.stringify(doc, null, 2);
}

function collect(): void {
  const gc = (globalThis as { gc?: () => void }).gc;
  if (!gc) throw new Error('run node with --expose-gc');
  gc();
  gc();
}

function heapUsed(): number {
  collect();
  return process.memoryUsage().heapUsed;
}

function percentile(samples: number[], p: number): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function median(samples: number[]): number {
  return percentile(samples, 50);
}

const fmt = (n: number, digits = 2) => n.toFixed(digits);

/** Heap growth of `commits` commits in a row, each hiding or showing one cut. */
function commitGrowth(makeStore: (p: Project) => ProjectStore, text: string, commits: number): number {
  let project: Project | null = normalizeProject(JSON.parse(text));
  const before = heapUsed();
  let store: ProjectStore | null = makeStore(project);
  for (let i = 0; i < commits; i++) {
    const cut = project.cuts[i % project.cuts.length];
    store.setHidden(cut.id, !cut.hidden);
  }
  if (store.undoStack.length !== commits) throw new Error(`expected ${commits} undo steps, got ${store.undoStack.length}`);
  const growth = heapUsed() - before;
  store = null;
  project = null;
  collect();
  return growth;
}

function memoryBench(text: string, commits: number): void {
  const size = text.length;
  const ours = commitGrowth((p) => new ProjectStore(p), text, commits);
  const naive = commitGrowth((p) => new JsonSnapshotStore(p), text, commits);
  console.log(`(a) undo memory: ${commits} commits on a ${fmt(size / MB, 1)} MB project`);
  console.log(`    ProjectStore          heap growth ${fmt(ours / MB)} MB = ${fmt(ours / size, 3)} × document (goal ≤ 0.1×)`);
  console.log(`    JSON round-trip store heap growth ${fmt(naive / MB)} MB = ${fmt(naive / size, 2)} × document`);
  console.log(`    ratio naive / ProjectStore: ${fmt(naive / Math.max(ours, 1), 0)}×`);
}

function latency(store: ProjectStore, runs: number, edit: (store: ProjectStore, i: number) => void): number[] {
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    edit(store, i);
    samples.push(performance.now() - start);
  }
  return samples;
}

function latencyBench(cuts: number): void {
  const text = projectText(cuts);
  // Flips the cut's current state, so that every call is a real change.
  const hideOne = (s: ProjectStore, i: number) => {
    const id = `c${(i % cuts) + 1}`;
    s.setHidden(id, !s.get().cuts.find((c) => c.id === id)?.hidden);
  };
  const typeOne = (s: ProjectStore, i: number) => s.editField(`c${(i % cuts) + 1}`, 'desc', `take ${i}`);
  const store = new ProjectStore(normalizeProject(JSON.parse(text)));
  store.subscribe(() => undefined);
  store.onMutate(() => undefined);
  latency(store, 200, hideOne); // warm-up
  const commit = latency(store, 1000, hideOne);
  const typing = latency(store, 1000, typeOne);
  const naiveStore = new JsonSnapshotStore(normalizeProject(JSON.parse(text)));
  // Each naive commit copies the whole document, so a few samples suffice.
  latency(naiveStore, 1, hideOne);
  const naive = latency(naiveStore, 6, hideOne);
  console.log(`(b) edit latency on a ${cuts}-cut project (${fmt(text.length / MB, 0)} MB)`);
  console.log(`    commit (setHidden)    p50 ${fmt(median(commit), 3)} ms  p95 ${fmt(percentile(commit, 95), 3)} ms (goal p50 ≤ 2 ms)`);
  console.log(`    text edit (editField) p50 ${fmt(median(typing), 3)} ms  p95 ${fmt(percentile(typing, 95), 3)} ms`);
  console.log(`    JSON round-trip store p50 ${fmt(median(naive), 1)} ms  p95 ${fmt(percentile(naive, 95), 1)} ms`);
  console.log(`    ratio naive / ProjectStore (p50): ${fmt(median(naive) / median(commit), 0)}×`);
}

function normalizeBench(text: string, runs: number): void {
  const parse: number[] = [];
  const normalize: number[] = [];
  for (let i = 0; i < runs; i++) {
    let start = performance.now();
    const parsed: unknown = JSON.parse(text);
    parse.push(performance.now() - start);
    start = performance.now();
    normalizeProject(parsed);
    normalize.push(performance.now() - start);
  }
  console.log(`(c) loading the ${fmt(text.length / MB, 1)} MB document (median of ${runs})`);
  console.log(`    JSON.parse            ${fmt(median(parse), 1)} ms`);
  console.log(`    normalizeProject      ${fmt(median(normalize), 2)} ms = ${fmt(median(normalize) / median(parse), 3)} × JSON.parse`);
}

export async function main(args: string[] = []): Promise<void> {
  const only = new Set(args.filter((a) => /^[abc]$/.test(a)));
  const run = (part: string) => only.size === 0 || only.has(part);
  console.log(`NUV core benchmarks — node ${process.version}`);
  const text = run('a') || run('c') ? projectText(200) : '';
  if (run('a')) memoryBench(text, 50);
  if (run('b')) latencyBench(500);
  if (run('c')) normalizeBench(text, 10);
}
