// Screenshots of the magicstone storyboard in the real window, for comparing
// how the board looks in WebKitGTK before and after a change:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/run.mjs bench/board-shots-host.ts OUT_DIR [BINARY]
// then compare two directories with bench/board-shots.ts --compare A B.
// Besides the first render, it shoots the board after the "Size" switch was
// turned on and off again (every card changed twice, by the board's own
// click handling), and scrolled.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchNuv } from '../e2e/host/webdriver';

export async function main(args: string[]): Promise<void> {
  const outDir = args[0] ?? 'bench/out/board-shots-host';
  mkdirSync(outDir, { recursive: true });
  const nuv = await launchNuv({ binary: args[1] });
  try {
    await nuv.setWindowRect({ width: 1440, height: 900 });
    await nuv.run(`location.href = '/index.html?lang=en&demo=magicstone&chap=storyboard'; return true;`);
    await nuv.waitFor('return document.documentElement.dataset.firstRender && document.querySelector("#nuv-area .cut")', 30_000);
    const settle = () => nuv.run('return new Promise((resolve) => setTimeout(() => resolve(true), 2500))');
    const shot = async (name: string) => {
      await settle();
      writeFileSync(join(outDir, `${name}.png`), await nuv.screenshot());
    };
    await shot('host-board');
    for (let i = 0; i < 2; i += 1) {
      await nuv.click('[data-showfield="shot"]');
      await nuv.run('return new Promise((resolve) => requestAnimationFrame(() => resolve(true)))');
    }
    await shot('host-board-toggled');
    await nuv.run('window.scrollBy(0, 1400); return true;');
    await shot('host-board-scrolled');
  } finally {
    await nuv.end();
  }
}
