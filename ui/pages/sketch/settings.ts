// Brush, size and colour memory per project, plus the per-brush sizes and the
// colours shared by all projects. Writes wait for a 300 ms quiet period so a
// dragged slider does not hammer storage; some moments write at once.
import { defaultColor, isValidColor, tools, type Tool } from './sketch-model';

export const presetColors = ['#141311', '#b3341c', '#185fa5'] as const;
export const swatchColors = [
  '#e5484d', '#d6702c', '#e2a336', '#8c6d3f', '#46a758', '#2f7c57', '#0e7a70', '#5cabff',
  '#3f7ad6', '#2c5e9e', '#8e4ec6', '#c65c9c', '#7a5c49', '#666461', '#8a8578', '#b8b2a7',
] as const;

export const sizeKey = (tool: Tool) => `nuvSkSize${tool[0].toUpperCase()}${tool.slice(1)}`;
export const stateKey = (folder: string | null, firstFilmId: string | null) => `nuvSkState:${folder ?? firstFilmId ?? 'default'}`;

export const clampSize = (value: unknown, fallback = 1) => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? Math.min(2.2, Math.max(0.5, n)) : fallback;
};

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Storage refused: the settings last for this session only.
  }
}

function readJson(key: string): unknown {
  const raw = read(key);
  if (raw === null) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return null;
  }
}

export interface BrushSettings {
  tool: Tool;
  color: string;
  sizes: Record<Tool, number>;
  custom: string | null;
  saved: string[];
}

export function loadSettings(key: string): BrushSettings {
  const state = readJson(key);
  const project = (state && typeof state === 'object' ? state : {}) as Record<string, unknown>;
  const projectSizes = (project.sizes && typeof project.sizes === 'object' ? project.sizes : {}) as Record<string, unknown>;
  const sizes = {} as Record<Tool, number>;
  for (const tool of tools) sizes[tool] = clampSize(projectSizes[tool] ?? read(sizeKey(tool)));
  const color = isValidColor(project.color) ? project.color : isValidColor(read('nuvSkColor')) ? read('nuvSkColor')! : defaultColor;
  const custom = read('nuvSkColorCustom');
  const saved = readJson('nuvSkColorSaved');
  return {
    tool: tools.includes(project.tool as Tool) ? (project.tool as Tool) : 'pen',
    color,
    sizes,
    custom: isValidColor(custom) ? custom : null,
    saved: Array.isArray(saved) ? saved.filter(isValidColor).slice(0, 6) : [],
  };
}

/** Holds pending writes until 300 ms after the last change, or `flush`. */
export class SettingsWriter {
  private pending = new Map<string, string>();
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly key: string) {}

  private queue(key: string, value: string): void {
    this.pending.set(key, value);
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), 300);
  }

  saveState(settings: BrushSettings): void {
    this.queue(this.key, JSON.stringify({ tool: settings.tool, color: settings.color, sizes: settings.sizes }));
  }

  saveSize(tool: Tool, size: number): void {
    this.queue(sizeKey(tool), String(size));
  }

  saveColor(color: string): void {
    this.queue('nuvSkColor', color);
  }

  saveCustom(color: string): void {
    this.queue('nuvSkColorCustom', color);
  }

  saveSaved(list: readonly string[]): void {
    this.queue('nuvSkColorSaved', JSON.stringify(list));
  }

  flush(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    for (const [key, value] of this.pending) write(key, value);
    this.pending.clear();
  }
}
