// Making new project folders: on the desktop through the system's save
// dialog, on a tablet by name inside the documents folder, where every
// project lives.
import { tr, trFormat } from '../core';
import { documentDir, invokeCommand, saveDialog } from '../kit/bridge';
import { isTouchTablet } from '../kit/device';
import { namePrompt } from '../kit/dialogs';
import { setLastProjectDir } from './memory';
import { withoutTrailingSlashes } from '../kit/paths';
import { errorText } from '../kit/errors';
import { session } from './session';

/** The host's text when the target already holds a project. */
export const projectExists = '已有案子';

let documentsRootLookup: Promise<string> | null = null;

/** The user's documents folder, looked up once. */
export function documentsRoot(): Promise<string> {
  documentsRootLookup ??= documentDir().then(withoutTrailingSlashes);
  // A failed lookup is tried again next time rather than kept.
  documentsRootLookup.catch(() => (documentsRootLookup = null));
  return documentsRootLookup;
}

function adoptFolder(dir: string): string {
  session.projectDir = dir;
  setLastProjectDir(dir);
  return dir;
}

/** Asks for a name until it is free in the documents folder; nothing when cancelled. */
async function nameInDocuments(srcDir: string | null, contents: string, title: string, initialName: string): Promise<string | null> {
  const root = await documentsRoot();
  let name = initialName;
  for (;;) {
    const chosen = await namePrompt(title, name);
    if (chosen === null) return null;
    const target = `${root}/${chosen}`;
    try {
      await invokeCommand('save_as', { srcDir, dstDir: target, contents });
    } catch (error) {
      if (!errorText(error).includes(projectExists)) throw error;
      window.alert(tr('已經有同名的案子——換個名字。'));
      name = chosen;
      continue;
    }
    return adoptFolder(target);
  }
}

/** Asks for a new project folder and creates it holding `contents`. */
export async function createProjectFolder(contents: string, proposedName: string): Promise<string | null> {
  if (isTouchTablet()) return nameInDocuments(null, contents, tr('輸入案名（案子會存在「檔案」App ▸ NUV）'), proposedName);
  const dir = await saveDialog({ defaultPath: proposedName, title: tr('輸入案名（會以案名建立案子資料夾）') });
  if (typeof dir !== 'string') return null;
  await invokeCommand('save_as', { srcDir: null, dstDir: dir, contents });
  return adoptFolder(dir);
}

/** Copies the open project, media included, into a new folder and makes that the open one. */
export async function saveProjectAs(contents: string, title: string): Promise<string | null> {
  const copyName = trFormat('{name} 副本', { name: title });
  if (isTouchTablet()) {
    return nameInDocuments(session.projectDir, contents, tr('另存新檔：輸入新案名（整個案子會複製一份）'), copyName);
  }
  const dir = await saveDialog({ defaultPath: copyName, title: tr('另存新檔：輸入新案名（整個案子會複製過去）') });
  if (typeof dir !== 'string') return null;
  await invokeCommand('save_as', { srcDir: session.projectDir, dstDir: dir, contents });
  return adoptFolder(dir);
}
