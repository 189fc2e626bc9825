// Page start-up: language, store, theme, window, keyboard, then the start
// parameters.
import { chapterRow, currentLang, initLanguage, ProjectStore, sampleProject, setEnvironment, tr } from '../core';
import { settingsKept } from '../kit/bridge';
import { exposeBench } from './bench';
import { loadDemo } from './demo';
import { installTabletZoom } from '../kit/device';
import { installDropGuard } from '../kit/dropguard';
import { installEmptyFieldCleanup, installPlainPaste } from '../kit/editing';
import { flashToast } from '../kit/toast';
import type { PageFeatures } from './features';
import { installKeyboard } from './keys';
import { buildShell } from './shell';
import { applyTheme, storedTheme } from './theme';

const updateCheckDelayMs = 4000;
const unkeptSettingsToastMs = 8000;

export async function startPage(root: HTMLElement, features: PageFeatures): Promise<void> {
  const params = new URLSearchParams(location.search);
  setEnvironment({
    storage: localStorage,
    param: (name) => params.get(name),
    viewLanguage: navigator.language,
    setDocumentLang: (lang) => {
      document.documentElement.lang = lang;
    },
    reload: () => location.reload(),
  });
  initLanguage();
  installTabletZoom();
  const store = new ProjectStore(sampleProject(currentLang()));
  applyTheme(storedTheme());

  const shell = buildShell(store, features, root);
  features.lifecycle?.start(store);

  installKeyboard(shell);
  installPlainPaste();
  installEmptyFieldCleanup();
  installDropGuard();
  store.emit();
  requestAnimationFrame(() => {
    // Absolute time of the first paint of the main window, read by the start-up benchmark.
    document.documentElement.dataset.firstRender = String(performance.timeOrigin + performance.now());
  });
  if (params.has('bench')) exposeBench(shell);
  // Once, at start: a producer who changes the language or reopens projects
  // should know now that none of it will be there next time.
  void settingsKept().then((kept) => {
    if (!kept) flashToast(tr('無法寫入 NUV 的資料夾——設定與最近案子不會保留。'), unkeptSettingsToastMs);
  });

  await loadDemo(store, params.get('demo'));
  const chapter = params.get('chap');
  if (chapter && chapterRow(chapter)) store.setChapter(chapter);

  const help = features.help;
  if (help) setTimeout(() => help.checkForUpdate(), updateCheckDelayMs);
}
