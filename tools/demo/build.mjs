// Builds the sample documents under ui/demo/ (served as /demo/…): draws every
// storyboard frame and reference picture in headless Chromium, then writes one
// JSON document per language.
//
//   node tools/demo/build.mjs                 all samples
//   node tools/demo/build.mjs redhood         one sample
//   node tools/demo/build.mjs --frames DIR    also write each picture to DIR as a JPEG
import { mkdir, rename, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openRenderer } from './renderer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, '..', '..', 'ui', 'demo');

const SAMPLES = {
  callsheet: async () => (await import('./samples/callsheet.mjs')).callsheetSample,
  magicstone: async () => (await import('./samples/magicstone.mjs')).magicstoneSample,
  redhood: async () => (await import('./samples/redhood.mjs')).redhoodSample,
};

// Half the board size of the aspect: plenty for the board and the exports,
// and it keeps the documents small.
const LANDSCAPE = [640, 360];
const PORTRAIT = [360, 640];
const JPEG_QUALITY = 0.8;

function parseArgs(argv) {
  const names = [];
  let framesDir = null;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--frames') framesDir = argv[++i];
    else if (SAMPLES[argv[i]]) names.push(argv[i]);
    else throw new Error(`unknown sample or option "${argv[i]}" (samples: ${Object.keys(SAMPLES).join(', ')})`);
  }
  return { names: names.length ? names : Object.keys(SAMPLES), framesDir };
}

async function writeAtomically(path, text) {
  const temp = `${path}.tmp-${process.pid}`;
  await writeFile(temp, text);
  await rename(temp, path);
}

function frameSize(sample, frame) {
  if (frame.portrait === true) return PORTRAIT;
  if (frame.portrait === false) return LANDSCAPE;
  return sample.aspect === '9:16' ? PORTRAIT : LANDSCAPE;
}

async function buildSample(name, sample, renderer, framesDir) {
  const pictures = new Map();
  for (const [key, frame] of Object.entries(sample.frames)) {
    const [width, height] = frameSize(sample, frame);
    const url = await renderer.render({ width, height, seed: `${name}/${key}`, scene: frame.scene, quality: JPEG_QUALITY });
    pictures.set(key, url);
    if (framesDir) await writeFile(join(framesDir, `${name}-${key}.jpg`), Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  }
  const used = new Set();
  const picture = (key) => {
    if (!pictures.has(key)) throw new Error(`${name}: no frame named "${key}"`);
    used.add(key);
    return pictures.get(key);
  };
  for (const [file, lang] of sample.outputs) {
    const text = `${JSON.stringify(sample.build(lang, picture), null, 2)}\n`;
    await writeAtomically(join(outDir, file), text);
    console.log(`${file}: ${(Buffer.byteLength(text) / 1024).toFixed(0)} KiB`);
  }
  const unused = [...pictures.keys()].filter((key) => !used.has(key));
  if (unused.length) throw new Error(`${name}: frames drawn but never used: ${unused.join(', ')}`);
}

async function main() {
  const { names, framesDir } = parseArgs(process.argv.slice(2));
  await mkdir(outDir, { recursive: true });
  if (framesDir) await mkdir(framesDir, { recursive: true });
  const renderer = await openRenderer();
  try {
    for (const name of names) await buildSample(name, await SAMPLES[name](), renderer, framesDir);
  } finally {
    await renderer.close();
  }
}

main().catch((err) => {
  console.error(err instanceof Error ? err.message : err);
  process.exitCode = 1;
});
