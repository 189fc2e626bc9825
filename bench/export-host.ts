// The 30-page PDF export of bench/export.ts in the real host's web view:
// capture (opening the dialog until the page list shows) against assembly
// and delivery (the click on "Export PDF" until the host has written the
// file through the scripted save dialog).
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/export-host.ts [--runs 1] [--baseline BINARY]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchNuv, NUV, type Session } from '../e2e/host/webdriver';
import { descendants, ownNuvPid } from './host';
import { thirtyPages } from './export';

interface HostResult {
  pages: number;
  captureMs: number;
  assemblyMs: number;
  /** CPU time of the host and its web processes over the same spans: on a
   *  busy machine wall time mostly measures the wait for a CPU. */
  captureCpuMs: number;
  assemblyCpuMs: number;
  totalMs: number;
  assemblyOverCapture: number;
  bytes: number;
}

export interface BenchWindow {
  nuv: Session;
  /** A folder of its own, removed by `end`. */
  work: string;
  /** Where the scripted save dialog writes the PDF. */
  target: string;
  end(): Promise<void>;
}

/** The real window with the 30-page project open, in a home of its own,
 *  whose save dialog answers with `target`. */
export async function openBenchWindow(binary: string | undefined): Promise<BenchWindow> {
  const work = mkdtempSync(join(tmpdir(), 'nuv-export-bench-'));
  const answers = join(work, 'answers.jsonl');
  const target = join(work, 'bench.pdf');
  writeFileSync(answers, JSON.stringify(target) + '\n');
  const home = join(work, 'home');
  const env = { HOME: home, XDG_DATA_HOME: join(home, '.local/share'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'), MESA_SHADER_CACHE_DISABLE: 'true' };
  const nuv = await launchNuv({ args: ['--dialog-answers', answers], env, binary });
  const end = async () => {
    await nuv.end();
    rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  };
  try {
    await nuv.setScriptTimeout(600_000);
    await nuv.run(`location.href = '/index.html?lang=en&bench'; return true;`);
    await nuv.waitFor('return globalThis.__nuvDebug && document.documentElement.dataset.firstRender', 60_000);
    await nuv.run('globalThis.__nuvDebug.store.replaceProject(args[0]); return true;', thirtyPages());
  } catch (error) {
    await end();
    throw error;
  }
  return { nuv, work, target, end };
}

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

/** CPU time so far of the host started from `binary` and every process under it. */
function cpuMsOf(binary: string): number {
  let ticks = 0;
  for (const pid of descendants(ownNuvPid(binary))) {
    try {
      const line = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = line.slice(line.lastIndexOf(')') + 2).split(' ');
      // utime and stime, the 14th and 15th fields of the whole line.
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended while we looked
    }
  }
  return (ticks * 1000) / ticksPerSecond;
}

async function exportOnce(binary: string | undefined): Promise<HostResult> {
  const { nuv, target, end } = await openBenchWindow(binary);
  const cpuMs = () => cpuMsOf(binary ?? NUV);
  try {
    const cpuStart = cpuMs();
    const started = Date.now();
    await nuv.click('#btn-print');
    await nuv.waitForSelector('.ex-overlay .ex-row, .ex-overlay .ex-error', { timeoutMs: 600_000 });
    const captureMs = Date.now() - started;
    const cpuCaptured = cpuMs();
    const error = await nuv.run<string | null>(`return document.querySelector('.ex-overlay .ex-error')?.textContent ?? null`);
    if (error) throw new Error(error);
    const pages = await nuv.run<number>(`return document.querySelectorAll('.ex-overlay .ex-thumb').length`);
    const clicked = Date.now();
    await nuv.click('.ex-overlay [data-ex="pdf"]');
    await nuv.waitForSelector('.ex-overlay', { gone: true, timeoutMs: 600_000 });
    const assemblyMs = Date.now() - clicked;
    const cpuDone = cpuMs();
    if (!existsSync(target)) throw new Error('the host wrote no PDF');
    return { pages, captureMs, assemblyMs, captureCpuMs: cpuCaptured - cpuStart, assemblyCpuMs: cpuDone - cpuCaptured, totalMs: captureMs + assemblyMs, assemblyOverCapture: Number((assemblyMs / captureMs).toFixed(3)), bytes: statSync(target).size };
  } finally {
    await end();
  }
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export async function main(args: string[]): Promise<void> {
  const r = args.indexOf('--runs');
  const runs = r >= 0 ? Number(args[r + 1]) : 1;
  // Another host build (from before a change), run in turn with this one so both meet the same load.
  const b = args.indexOf('--baseline');
  const variants: [string, string | undefined][] = [['this build', undefined]];
  if (b >= 0) variants.push([`baseline ${args[b + 1]}`, args[b + 1]]);
  const results: Record<string, HostResult[]> = {};
  for (let run = 0; run < runs; run += 1) {
    for (const [name, binary] of variants) {
      const result = await exportOnce(binary);
      (results[name] ??= []).push(result);
      console.log(`${name}: host export of ${result.pages} pages: capture ${result.captureMs} ms, assembly and save ${result.assemblyMs} ms = ${result.assemblyOverCapture} × capture, total ${result.totalMs} ms, ${(result.bytes / 1048576).toFixed(1)} MB; CPU: capture ${result.captureCpuMs} ms, assembly and save ${result.assemblyCpuMs} ms`);
    }
  }
  if (variants.length > 1) {
    const [mine, base] = variants.map(([name]) => results[name]);
    const ratio = (key: 'captureMs' | 'assemblyMs' | 'totalMs' | 'captureCpuMs' | 'assemblyCpuMs') => (median(mine.map((x) => x[key])) / median(base.map((x) => x[key]))).toFixed(3);
    console.log(`this build against the baseline (medians): capture ${ratio('captureMs')} ×, assembly ${ratio('assemblyMs')} ×, total ${ratio('totalMs')} ×; CPU time: capture ${ratio('captureCpuMs')} ×, assembly ${ratio('assemblyCpuMs')} ×`);
  }
  mkdirSync('bench/out', { recursive: true });
  writeFileSync('bench/out/export-host.json', JSON.stringify(results, null, 2));
}
