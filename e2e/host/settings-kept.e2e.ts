// The app's data folder cannot be written (a read-only home, a full disk, a
// mistyped XDG_DATA_HOME): the page says once, at start, that settings and
// recent projects will not be kept.
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, expect, it } from 'vitest';
import { launchNuv, ROOT, type Session } from './webdriver';

const work = mkdtempSync(join(tmpdir(), 'nuv-settings-'));
let nuv: Session | undefined;

afterEach(async () => {
  await nuv?.end();
  nuv = undefined;
});

const toastText = () =>
  nuv!.waitFor<string>(`const t = document.querySelector('.nuv-toast'); return t ? t.textContent : null;`);

it('an unwritable data folder is announced once at start', async () => {
  // A file where the data folder's parent should be: nothing can be made below it.
  const blocked = join(work, 'not-a-folder');
  writeFileSync(blocked, '');
  nuv = await launchNuv({ env: { XDG_DATA_HOME: join(blocked, 'data') } });
  // The window starts in the machine's language; either rendering says the same.
  const said = await toastText();
  expect(['無法寫入 NUV 的資料夾——設定與最近案子不會保留。', 'NUV can’t write to its data folder — settings and recent projects won’t be kept.']).toContain(said);
  const shots = resolve(ROOT, 'e2e/out/screenshots');
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, 'host-settings-not-kept.png'), await nuv.screenshot());
});

it('a writable data folder says nothing', async () => {
  nuv = await launchNuv({ env: { XDG_DATA_HOME: join(work, 'data') } });
  // Long enough for the start-up check to have answered.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  expect(await nuv.run(`return document.querySelector('.nuv-toast') === null;`)).toBe(true);
});
