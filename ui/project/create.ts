// A new project starts life in its own folder: the folder is chosen first,
// and the document takes the folder's name as its title.
import { newProject, tr, trFormat, type AspectKey, type ProjectStore } from '../core';
import { chooseAspect } from '../kit/dialogs';
import { createProjectFolder } from './folders';
import { rememberRecent } from './memory';
import { leaveCurrent, replaceOpenProject, savedForm, showSaveState, writeProjectFile } from './saving';
import { shownError } from '../kit/errors';
import { projectFolderName, rememberMtime, session } from './session';

export type ProjectKind = 'ppm' | 'schedule';

export async function onCreate(store: ProjectStore, kind: ProjectKind): Promise<boolean> {
  if (!(await leaveCurrent(store))) return false;
  let aspect: AspectKey | undefined;
  if (kind === 'ppm') {
    const chosen = await chooseAspect();
    if (!chosen) return false;
    aspect = chosen;
  }
  const project = newProject({ title: tr('未命名案子'), aspect });
  project.mode = kind;
  let dir: string | null;
  try {
    dir = await createProjectFolder(JSON.stringify(project, null, 2), kind === 'schedule' ? tr('未命名通告') : tr('未命名案子'));
  } catch (error) {
    window.alert(trFormat('存檔失敗：{err}', { err: shownError(error) }));
    return false;
  }
  if (dir === null) return false;
  project.meta.title = projectFolderName() || project.meta.title;
  replaceOpenProject(store, project);
  try {
    // The folder now holds the document under its new title.
    await writeProjectFile(savedForm(store));
    rememberRecent(dir, project.meta.title);
    showSaveState();
  } catch (error) {
    // The project is open in its folder, but the folder still holds the untitled document.
    session.dirty = true;
    showSaveState(trFormat('存檔失敗：{err}', { err: shownError(error) }));
  }
  await rememberMtime();
  return true;
}
