import { existsSync } from 'node:fs';
import { builtPageDir } from './server';

export default function setup(): void {
  if (!existsSync(`${builtPageDir}/index.html`)) {
    throw new Error(`No built page in ${builtPageDir}: run "npx vite build" before the page tests.`);
  }
}
