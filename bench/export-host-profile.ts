// Where the seconds of "Export PDF" go in the real host's web view: the
// bridge's requests are timed from the page (the save dialog's answer marks
// the end of assembly, then each upload piece, the save_file call and
// open_path), beside the capture of bench/export-host.ts.
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/export-host-profile.ts [--binary BINARY] [--keep PDF]
import { copyFileSync } from 'node:fs';
import { openBenchWindow } from './export-host';

export async function main(args: string[]): Promise<void> {
  const b = args.indexOf('--binary');
  const binary = b >= 0 ? args[b + 1] : undefined;
  const { nuv, target, end } = await openBenchWindow(binary);
  try {
    await nuv.run(`
      const marks = (globalThis.__marks = []);
      const t0 = (globalThis.__t0 = performance.now());
      globalThis.__mark = (what) => marks.push([Math.round(performance.now() - t0), what]);
      const fetchBefore = globalThis.fetch;
      globalThis.fetch = async (path, init) => {
        const size = init?.body?.byteLength ?? init?.body?.length ?? 0;
        __mark('fetch ' + String(path).replace(/[0-9a-z]+-[0-9]+/, 'ID') + ' ' + size);
        const r = await fetchBefore(path, init);
        __mark('answered ' + String(path).split('/').slice(-1)[0]);
        return r;
      };
      return true;`);
    const started = Date.now();
    await nuv.run(`performance.mark('open'); return true;`);
    await nuv.click('#btn-print');
    await nuv.waitForSelector('.ex-overlay .ex-row, .ex-overlay .ex-error', { timeoutMs: 600_000 });
    console.log(`capture ${Date.now() - started} ms`);
    await nuv.run(`__mark('click'); return true;`);
    const clicked = Date.now();
    await nuv.click('.ex-overlay [data-ex="pdf"]');
    await nuv.waitForSelector('.ex-overlay', { gone: true, timeoutMs: 600_000 });
    console.log(`assembly and save ${Date.now() - clicked} ms`);
    const marks = await nuv.run<[number, string][]>(`return [...__marks, ...performance.getEntriesByType('mark').map((m) => [Math.round(m.startTime - __t0), 'mark ' + m.name])].sort((a, b) => a[0] - b[0])`);
    const start = marks.find(([, w]) => w === 'click')?.[0] ?? 0;
    // The capture: time from each mark to the next, summed by the mark it starts at.
    const phases = new Map<string, number>();
    const before = marks.filter(([t, what]) => t < start && what.startsWith('mark '));
    before.forEach(([t, what], i) => {
      const next = before[i + 1]?.[0];
      if (next !== undefined) phases.set(what, (phases.get(what) ?? 0) + next - t);
    });
    for (const [what, ms] of phases) console.log(`capture, from ${what}: ${ms} ms`);
    let last = start;
    for (const [t, what] of marks) {
      if (t < start) continue;
      console.log(`${String(t - start).padStart(7)} ms (+${String(t - last).padStart(5)})  ${what}`);
      last = t;
    }
    // The written file, to look at.
    const k = args.indexOf('--keep');
    if (k >= 0) copyFileSync(target, args[k + 1]);
  } finally {
    await end();
  }
}
