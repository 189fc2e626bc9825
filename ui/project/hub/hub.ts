// The "Projects" overlay: recent projects (on a tablet, everything in the
// documents folder), new, open and import. It only calls the actions it is
// given and reacts to their answers; what opening means is the lifecycle's.
import { tr, trFormat } from '../../core';
import { html, htmlElement, setHtml, trusted } from '../../kit/html';
import { isOverlayOpen, openOverlay, type OverlaySession } from '../../kit/overlay';
import './hub.css';
import { forgetRecent, readRecents } from '../memory';
import { folderName } from '../../kit/paths';
import { session } from '../session';
import type { OpenFailure } from '../opening-failure';

export interface HubRecord {
  dir: string;
  title: string;
  at: number;
  packed?: boolean;
}

/** What the hub can ask for. An open action answers true when a project was
 *  opened, false (or, for a folder, why) when it could not be, and null when
 *  the user chose not to leave the open project (nothing was tried). */
export interface HubActions {
  onCreate(kind: 'ppm' | 'schedule'): Promise<boolean>;
  onOpenDir(dir: string): Promise<boolean | null | OpenFailure>;
  onOpenOther(): Promise<boolean>;
  onOpenSample(): Promise<boolean>;
  onOpenPacked?(path: string): Promise<boolean | null>;
  onOpenNuvFile(): Promise<boolean>;
  /** Tablet only. */
  onImportPacked?(): Promise<boolean>;
  /** Present once the camera import is part of the page. */
  onImportZODI?(): void;
  /** Tablet only: the hub is in tablet form exactly when this is present. */
  list?(): Promise<HubRecord[]>;
}

/** Local date as year/month/day without leading zeros. */
export function hubDate(ms: number): string {
  const date = new Date(ms);
  return `${date.getFullYear()}/${date.getMonth() + 1}/${date.getDate()}`;
}

function headMarkup(actions: HubActions, tablet: boolean) {
  const camera = actions.onImportZODI
    ? html`<button type="button" class="hub-act" data-hubnuvc title="${tr('匯入 NUV Camera 的場勘包／自建分鏡包——照片按 cut 對位')}">${tr('匯入 ZODI 項目…')}</button>`
    : '';
  const imports = tablet
    ? html`<button type="button" class="hub-act" data-hubimport title="${tr('從 iCloud 雲碟／檔案 App 選打包案子（.nuv），複製進來解開')}">${tr('匯入案子…')}</button>${camera}`
    : html`<button type="button" class="hub-act" data-hubopen>${tr('開啟舊專案…')}</button><button type="button" class="hub-act" data-hubnuv title="${tr('開啟收到的 .nuv 分鏡包（解開成專案）')}">${tr('匯入分鏡…')}</button>${camera}`;
  return html`<div class="hub-head">
    <div class="hub-title">${tr('專案')}</div>
    <button type="button" class="hub-act" data-hubnew="ppm">${tr('＋ 創建新專案')}</button>
    <button type="button" class="hub-act" data-hubnew="schedule" title="${tr('製片版：分鏡整理＋甘特／通告單／Rundown 的輕量排表案；隨時可展開成完整 PPM')}">${tr('＋ 排表流程')}</button>
    ${imports}
    <span class="hub-spacer"></span>
    <button type="button" class="hub-close" aria-label="${tr('關閉')}">✕</button>
  </div>`;
}

function heading(tablet: boolean) {
  return html`<div class="hub-h">${tablet ? tr('專案') : tr('最近案子')}</div>`;
}

function rowMarkup(record: HubRecord, tablet: boolean) {
  const path = record.packed ? tr('打包案子——點一下解開成資料夾並開啟') : tablet ? trFormat('檔案 App ▸ NUV ▸ {name}', { name: folderName(record.dir) }) : record.dir;
  return html`<div class="hub-row" data-dir="${record.dir}"${record.packed ? html` data-packed="1"` : ''}>
    <div class="hub-rmain">
      <div class="hub-rtitle">${record.title || tr('未命名案子')}${record.packed ? html`<span class="hub-rpack">${tr('打包')}</span>` : ''}${
        record.dir === session.projectDir ? html`<span class="hub-rnow">${tr('目前')}</span>` : ''
      }</div>
      <div class="hub-rpath">${path}</div>
    </div>
    <div class="hub-rdate">${hubDate(record.at)}</div>
    ${tablet ? '' : html`<button type="button" class="hub-rx" data-forget="${record.dir}" title="${tr('從清單移除（不會刪除案子本身）')}">✕</button>`}
  </div>`;
}

export function openHub(actions: HubActions): void {
  if (isOverlayOpen('hub')) return;
  const tablet = typeof actions.list === 'function';
  const overlay = htmlElement(html`<div class="hub-overlay">
    <div class="hub-panel" role="dialog" aria-modal="true">
      ${headMarkup(actions, tablet)}
      <div class="hub-body">${heading(tablet)}<div class="hub-empty">${tr('載入中…')}</div></div>
      <div class="hub-foot">${trusted(
        tablet
          ? tr('案子都放在「檔案」App ▸ 我的 iPad ▸ <b>NUV</b>，一個案子一個資料夾。備份／改名／刪除請在「檔案」裡對<b>整個資料夾</b>操作。收到 <b>.nuv 打包案子</b>？存進同一個 NUV 資料夾，回到這裡點一下就會解開。')
          : tr('一個案子＝一個資料夾（project.json＋assets）。<b>請不要單獨搬移或刪除裡面的檔案</b>；要備份就把整個資料夾複製一份。要傳給別人：「匯出…」→ 打包專案匯出（單一個 .nuv 檔）。'),
      )}</div>
    </div>
  </div>`);
  const body = overlay.querySelector<HTMLElement>('.hub-body')!;
  void openOverlay({ key: 'hub', element: overlay, setup: (session) => bindHub(session, actions, body, tablet) });
}

function bindHub(session: OverlaySession<never>, actions: HubActions, body: HTMLElement, tablet: boolean): void {
  const overlay = session.root;
  const close = () => session.close(null);

  let loads = 0;
  const loadRows = async () => {
    const load = ++loads;
    const records: HubRecord[] = tablet ? await actions.list!().catch(() => []) : readRecents();
    // A slower, older listing must not overwrite a newer one.
    if (load !== loads || !overlay.isConnected) return;
    const empty = tablet ? tr('還沒有案子——按「＋ 新增案子」開始。') : tr('還沒有案子——按「＋ 新增案子」開始，或開啟既有的案子資料夾。');
    setHtml(
      body,
      html`${heading(tablet)}${records.length ? records.map((record) => rowMarkup(record, tablet)) : html`<div class="hub-empty">${empty}</div>`}`,
    );
  };
  const closeIfOpened = (opened: boolean | null | OpenFailure): boolean => {
    if (opened === true) close();
    return opened === true;
  };

  overlay.addEventListener('click', (event) => {
    const target = event.target as Element;
    const button = (selector: string) => target.closest<HTMLElement>(selector);
    if (button('.hub-close')) {
      close();
      return;
    }
    const create = button('[data-hubnew]');
    if (create) {
      void actions.onCreate(create.dataset.hubnew === 'schedule' ? 'schedule' : 'ppm').then(closeIfOpened);
    } else if (button('[data-hubopen]')) {
      void actions.onOpenOther().then(closeIfOpened);
    } else if (button('[data-hubimport]')) {
      void actions.onImportPacked?.().then((opened) => (closeIfOpened(opened) ? undefined : loadRows()));
    } else if (button('[data-hubnuv]')) {
      void actions.onOpenNuvFile().then(closeIfOpened);
    } else if (button('[data-hubnuvc]')) {
      close();
      actions.onImportZODI?.();
    } else if (button('[data-forget]')) {
      forgetRecent(button('[data-forget]')!.dataset.forget ?? '');
      void loadRows();
    } else if (button('.hub-row[data-packed]') && actions.onOpenPacked) {
      void actions.onOpenPacked(button('.hub-row')!.dataset.dir ?? '').then((opened) => (closeIfOpened(opened) ? undefined : loadRows()));
    } else if (button('.hub-row')) {
      const dir = button('.hub-row')!.dataset.dir ?? '';
      void actions.onOpenDir(dir).then((opened) => {
        if (closeIfOpened(opened) || opened === null) return;
        if (typeof opened === 'object' && !opened.gone) {
          // Damaged or not a project: the row stays, so it opens once mended.
          window.alert(trFormat('「{name}」開不了：{err}', { name: folderName(dir), err: opened.reason }));
        } else if (tablet) {
          window.alert(tr('開不了這個案子——資料夾可能在檔案 App 被移動或刪除了。'));
        } else {
          window.alert(tr('開不了這個案子——資料夾可能被移動或刪除了。已從清單移除。'));
          forgetRecent(dir);
        }
        void loadRows();
      });
    }
  });
  void loadRows();
}
