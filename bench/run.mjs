// Runs a TypeScript benchmark in plain Node through Vite's module runner:
//   node --expose-gc bench/run.mjs bench/core.ts [options]
// The module's exported main() receives the remaining arguments.
import path from 'node:path';
import { runnerImport } from 'vite';

const [file, ...args] = process.argv.slice(2);
if (!file) {
  console.error('usage: node --expose-gc bench/run.mjs <benchmark.ts> [options]');
  process.exit(2);
}
const { module } = await runnerImport(path.resolve(file), { logLevel: 'silent' });
await module.main(args);
