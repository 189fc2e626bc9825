import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

// Imports run one way: core ← kit ← pages/output/project ← main. A view folder
// may use the rooms below it, never a sibling room: a chapter that needs
// another chapter's piece means that piece belongs in kit (or core).

const uiRoot = resolve(__dirname);

/** The room a file lives in, and how high it sits. */
export function roomOf(file: string): { room: string; level: number } {
  const parts = relative(uiRoot, file).split(/[\\/]/);
  const [top, second] = parts;
  if (parts.length === 1 && /\.\w+$/.test(top ?? '')) return { room: 'main', level: 3 }; // ui/main.ts, the composition root
  switch (top) {
    case 'core':
    case 'demo':
      return { room: top, level: 0 };
    case 'kit':
      return { room: 'kit', level: 1 };
    case 'pages':
    case 'output':
      return { room: `${top}/${second}`, level: 2 };
    case 'project':
      return { room: 'project', level: 2 };
    case 'main':
      return { room: 'main', level: 3 };
    default:
      return { room: top ?? '', level: 3 };
  }
}

/** Why an import from one file to another breaks the direction, or null. */
export function wrongWay(from: string, to: string): string | null {
  const a = roomOf(from);
  const b = roomOf(to);
  if (a.room === b.room || b.level < a.level) return null;
  if (b.level === a.level && a.level === 0) return null; // the core reads its demo data
  return b.level > a.level
    ? `${a.room} may not import ${b.room} (it sits above)`
    : `${a.room} may not import its sibling ${b.room}`;
}

const specifier = /(?:^|\n)\s*(?:import|export)\b[^'"]*?\bfrom\s*['"]([^'"]+)['"]|(?:^|\n)\s*import\s*['"]([^'"]+)['"]|\bimport\(\s*['"]([^'"]+)['"]\s*\)/g;

export function relativeImports(source: string): string[] {
  const found: string[] = [];
  for (const m of source.matchAll(specifier)) {
    const spec = m[1] ?? m[2] ?? m[3];
    if (spec && spec.startsWith('.')) found.push(spec);
  }
  return found;
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.ts$/.test(name) && !/\.test\.ts$/.test(name) ? [path] : [];
  });
}

describe('import direction', () => {
  it.each([
    ['kit/overlay.ts', 'core/index.ts', null],
    ['main/board/board.ts', 'pages/intake/index.ts', null],
    ['pages/intake/pick.ts', 'pages/intake/decode.ts', null],
    ['core/store.ts', 'kit/html.ts', 'core may not import kit (it sits above)'],
    ['kit/toast.ts', 'main/shell.ts', 'kit may not import main (it sits above)'],
    ['pages/refs/refs.ts', 'pages/days/rundown.ts', 'pages/refs may not import its sibling pages/days'],
    ['project/lifecycle.ts', 'pages/intake/index.ts', 'project may not import its sibling pages/intake'],
    ['output/export/capture.ts', 'main/board/board.ts', 'output/export may not import main (it sits above)'],
    ['main.ts', 'project/index.ts', null],
  ])('%s → %s', (from, to, expected) => {
    expect(wrongWay(join(uiRoot, from), join(uiRoot, to))).toBe(expected);
  });

  it('reads static, re-export, side-effect and dynamic imports', () => {
    const source = [
      "import { a } from './a';",
      "import type { B } from '../kit/b';",
      "export { c } from '../core';",
      "import './style.css';",
      "const d = await import('../output/deck/pptx');",
      "import { describe } from 'vitest';",
    ].join('\n');
    expect(relativeImports(source)).toEqual(['./a', '../kit/b', '../core', './style.css', '../output/deck/pptx']);
  });

  it('holds for every source file in ui/', () => {
    const broken: string[] = [];
    for (const file of sourceFiles(uiRoot)) {
      for (const spec of relativeImports(readFileSync(file, 'utf8'))) {
        const why = wrongWay(file, resolve(dirname(file), spec));
        if (why) broken.push(`${relative(uiRoot, file)} imports ${spec}: ${why}`);
      }
    }
    expect(broken).toEqual([]);
  });
});
