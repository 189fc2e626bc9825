// Bringing a camera package home: its photos join the cuts they were shot for,
// cuts shot on location slip in hidden beside their neighbours, and a package
// that matches nothing becomes a new version, a match board, or a project.
import { tr, trFormat, type PackageCut, type ProjectStore } from '../../core';
import { inHost, invokeCommand, openDialog } from '../../kit/bridge';
import { shownError } from '../../kit/errors';
import { html, htmlElement } from '../../kit/html';
import { openOverlay } from '../../kit/overlay';
import { plainPath } from '../../kit/paths';
import { alreadyScouted, fieldExtras, scoutMatches, sortPackage, type PackageSorting } from './classify';
import { openMatchBoard } from './match-board';
import { readZipEntries } from './zip';

/** Opens a package as a project of its own; answers whether one was opened. */
export type OpenPackageAsProject = (store: ProjectStore, path: string) => Promise<boolean>;

export const noProjectInPack = '包裡沒有 project.json';

async function readPackage(path: string): Promise<unknown> {
  const bytes = new Uint8Array(await invokeCommand<ArrayBuffer>('read_file', { path }));
  const json = (await readZipEntries(bytes)).get('project.json');
  if (!json) throw noProjectInPack;
  return JSON.parse(new TextDecoder().decode(json));
}

type Choice = 'film' | 'board' | 'project';

function chooseUse(sorting: PackageSorting, canOpenProject: boolean): Promise<Choice | null> {
  const option = (choice: Choice, label: string, hint: string, disabled = false) =>
    html`<button type="button" class="nd-aspect cam-choice" data-choice="${choice}"${disabled ? html` disabled` : ''}>
      <span class="nd-aspect-text"><span class="nd-label">${tr(label)}</span><span class="nd-hint">${tr(hint)}</span></span>
    </button>`;
  const overlay = htmlElement(html`<div class="nd-overlay">
    <div class="nd-panel cam-choices" role="dialog" aria-modal="true">
      <div class="nd-title">${tr('這個包對不上本案的 cut')}</div>
      <div class="nd-sub">${trFormat('{c} 顆 cut、已拍 {s} 張照片——像是 ZODI 自建或其他專案的分鏡包。要怎麼用？', { c: sorting.cuts.length, s: sorting.photos.length })}</div>
      <div class="nd-aspect-list">
        ${option('film', '當新的一路', '整包加成新的一路（B路/C路…），照片＝該路分鏡圖')}
        ${option('board', '當場勘圖（手動對位）', '開配對板，把照片對到本案既有的分鏡格', sorting.photos.length === 0)}
        ${canOpenProject ? option('project', '開成新專案', '跟本案無關——另開一個獨立專案，照片＝分鏡圖') : ''}
      </div>
      <div class="nd-actions"><button type="button" class="nd-cancel">${tr('取消')}</button></div>
    </div>
  </div>`);
  return openOverlay<Choice>({
    key: 'camera-choice',
    element: overlay,
    focus: overlay.querySelector<HTMLElement>('.cam-choice:not([disabled])'),
    setup(session) {
      overlay.addEventListener('click', (event) => {
        const target = event.target as Element;
        const choice = target.closest<HTMLButtonElement>('[data-choice]');
        if (choice && !choice.disabled) session.close(choice.dataset.choice as Choice);
        else if (target.closest('.nd-cancel')) session.close(null);
      });
    },
  });
}

function confirmMatched(store: ProjectStore, sorting: PackageSorting): boolean {
  const replaced = alreadyScouted(store.get(), sorting.matched.map((cut) => cut.id!));
  const question =
    trFormat('場勘包：{scouts} 顆場勘照，對上本案 {matched} 顆', { scouts: sorting.photos.length, matched: sorting.matched.length }) +
    (replaced > 0 ? trFormat('（{n} 顆已有場勘，會被新的覆蓋）', { n: replaced }) : '') +
    tr('。\n\n只寫入場勘圖，分鏡圖不會動。匯入？');
  return window.confirm(question);
}

async function importMatched(store: ProjectStore, doc: unknown, sorting: PackageSorting): Promise<void> {
  if (!confirmMatched(store, sorting)) return;
  const project = store.get();
  const extras =
    sorting.fieldCuts.length > 0 &&
    window.confirm(trFormat('這個包裡有 {n} 顆本案沒有的 cut——應該是在現場加拍的。\n\n要一起加進來嗎？會插在原本的位置並設為「隱藏」（灰色細格）——照片放進場勘，分鏡編號不變。\n確定＝加入；取消＝略過。', { n: sorting.fieldCuts.length }))
      ? fieldExtras(project, sorting)
      : [];
  store.importScout(scoutMatches(sorting.matched), extras);
  if (sorting.strayCuts.length > 0 && window.confirm(trFormat('另外 {n} 顆屬於整路都對不上的路。要加為新的一路嗎？', { n: sorting.strayCuts.length }))) {
    const added = store.importAsNewFilm(packageFilms(doc), sorting.strayCuts);
    window.alert(trFormat('已另加 {films} 路、{cuts} 顆 cut。', { films: added.films, cuts: added.cuts }));
  }
  if (extras.length > 0) window.alert(trFormat('完成：場勘對位 {matched} 顆，插入新 cut {added} 顆。', { matched: sorting.matched.length, added: extras.length }));
}

function packageFilms(doc: unknown): { id?: string }[] {
  const films = (doc as { films?: unknown } | null)?.films;
  return Array.isArray(films) ? films.filter((film): film is { id?: string } => !!film && typeof film === 'object') : [];
}

async function importUnmatched(store: ProjectStore, doc: unknown, sorting: PackageSorting, path: string, openAsProject: OpenPackageAsProject | null): Promise<void> {
  switch (await chooseUse(sorting, openAsProject !== null)) {
    case 'film': {
      const added = store.importAsNewFilm(packageFilms(doc), sorting.cuts);
      window.alert(trFormat('已加入 {films} 路、共 {cuts} 顆 cut——已切到新的一路。', { films: added.films, cuts: added.cuts }));
      return;
    }
    case 'board':
      await openMatchBoard(store, sorting.photos.map((cut: PackageCut) => ({ scoutRef: cut.scoutRef!, scoutMeta: cut.scoutMeta, desc: typeof cut.desc === 'string' ? cut.desc : '' })));
      return;
    case 'project':
      await openAsProject?.(store, path);
      return;
    default:
      return;
  }
}

/** The storyboard's "Import scout" and the hub's "Import ZODI package…". */
export async function importCameraPackage(store: ProjectStore, openAsProject: OpenPackageAsProject | null): Promise<void> {
  if (!inHost()) {
    window.alert(tr('匯入場勘要在 NUV 應用程式內使用。'));
    return;
  }
  try {
    const picked = await openDialog({ title: tr('選擇場勘包（NUV Camera 匯出的 .nuv）'), filters: [{ name: tr('場勘包（.nuv）'), extensions: ['nuv'] }] });
    if (typeof picked !== 'string' || picked === '') return;
    const path = plainPath(picked);
    const doc = await readPackage(path);
    const sorting = sortPackage(store.get(), doc);
    if (sorting.cuts.length === 0) {
      window.alert(tr('這個包裡沒有任何 cut。'));
      return;
    }
    if (sorting.matched.length > 0) await importMatched(store, doc, sorting);
    else await importUnmatched(store, doc, sorting, path, openAsProject);
  } catch (error) {
    window.alert(trFormat('匯入場勘失敗：{err}', { err: tr(shownError(error)) }));
  }
}
