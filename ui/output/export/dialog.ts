// The export dialog: captures every page once, lists them by chapter with
// thumbnails, and turns the selection into a PDF or a PPTX; it also packs the
// project and writes the light package for the phone.
import { titleFileName, tr, trFormat, type ProjectStore } from '../../core';
import { appCacheDir, inHost, invokeCommand, invokeCommandBody, saveDialog } from '../../kit/bridge';
import { base64ToBytes } from '../../kit/base64';
import { isTouchTablet } from '../../kit/device';
import { errorText, shownError } from '../../kit/errors';
import { html, htmlElement, setHtml, type SafeHtml } from '../../kit/html';
import { openOverlay, type OverlaySession } from '../../kit/overlay';
import { withoutTrailingSlashes } from '../../kit/paths';
import { downloadBlob } from '../../kit/download';
import { pageBatches, pageCapturer, releaseImages, type CapturedImage } from './capture';
import { assemblePdf, loadPdfWriter } from './pdf';
import { fileCommandPieces } from './file-body';
import type { ExportParts } from './parts';
import './export.css';

interface CapturedChapter {
  id: string;
  en: string;
  zh: string;
  title: CapturedImage;
  pages: CapturedImage[];
}

interface DialogState {
  logo: CapturedImage | null;
  cover: CapturedImage | null;
  chapters: CapturedChapter[];
  /** Positions in `chapters`; kept across a re-capture. */
  excluded: Set<number>;
  busy: boolean;
}

export type ExportKind = 'pdf' | 'pptx';

const darkBackground = '#0c0c0e';

export function exportFileName(title: string, kind: ExportKind): string {
  return `${titleFileName(title) || 'PPM'}_PPM.${kind}`;
}

/** The pictures that go out, in order. */
export function selectedPages(state: Pick<DialogState, 'logo' | 'cover' | 'chapters' | 'excluded'>, withTitles: boolean): CapturedImage[] {
  const out: CapturedImage[] = [];
  if (withTitles && state.logo) out.push(state.logo);
  if (withTitles && state.cover) out.push(state.cover);
  state.chapters.forEach((chapter, i) => {
    if (state.excluded.has(i)) return;
    if (withTitles) out.push(chapter.title);
    out.push(...chapter.pages);
  });
  return out;
}

function isSvgDataUrl(src: string): boolean {
  return /^data:image\/svg\+xml[;,]/i.test(src);
}

function waitDecoded(image: HTMLImageElement): Promise<void> {
  return image.decode().catch(() => undefined);
}

/** Every picture the state holds, for releasing their object URLs. */
function heldImages(state: Pick<DialogState, 'logo' | 'cover' | 'chapters'>): CapturedImage[] {
  return [state.logo, state.cover, ...state.chapters.flatMap((chapter) => [chapter.title, ...chapter.pages])].filter((image) => image !== null);
}

export function openExportDialog(store: ProjectStore, parts: ExportParts): Promise<void> {
  let captureDone!: () => void;
  const firstCapture = new Promise<void>((resolve) => (captureDone = resolve));
  const darkNow = document.documentElement.dataset.theme === 'dark';
  const element = htmlElement(html`<div class="ex-overlay">
    <div class="ex-panel" role="dialog" aria-label="${tr('匯出')}">
      <div class="ex-head">
        <h2 class="ex-title">${tr('匯出')}</h2>
        <label class="ex-opt"><input type="checkbox" data-opt="titles" checked> ${tr('封面＋章節標題頁')}</label>
        <label class="ex-opt"><input type="checkbox" data-opt="labels"> ${tr('頁面小標')}</label>
        <label class="ex-opt" title="${tr('深色＝黑底白字的螢幕版；亮色＝米白印刷版。預設跟著你現在的主題。只作用於 PDF 與預覽——PPTX 可編輯版恆為亮色。')}"><input type="checkbox" data-opt="dark"${darkNow ? html` checked` : ''}> ${tr('深色版面')}</label>
        <span class="ex-gap"></span>
        <button type="button" class="primary" data-ex="pdf">${tr('匯出 PDF')}</button>
        <button type="button" data-ex="pptx"${parts.loadDeck ? '' : html` disabled title="${tr('這個版本沒有 PPTX 匯出')}"`}>${tr('匯出 PPTX（可編輯）')}</button>
        <button type="button" data-ex="package" title="${tr('整個專案（含影片素材）壓成一個 .nuv 檔——對方的 NUV 開啟即還原完整專案')}">${tr('打包專案匯出')}</button>
        <button type="button" data-ex="zodi" title="${tr('只含分鏡章的輕量 .nuv——AirDrop 給手機 NUV Camera 場勘用')}">${tr('匯出分鏡 for ZODI')}</button>
        <button type="button" class="ex-close" data-ex="close" aria-label="${tr('關閉')}">✕</button>
      </div>
      <p class="ex-hint">${tr('勾選要匯出的章節。PDF＝所見即所得；PPTX＝完全可編輯——文字可改、圖可換、本機影片直接嵌入（Keynote／PowerPoint 可播）、影片連結可點。打包專案＝整個專案（含素材）壓成一個 .nuv，在另一台 Mac／iPad 的 NUV 直接開啟；匯出 for ZODI＝給手機場勘用的輕量分鏡包。')}</p>
      <div class="ex-body" role="status">${tr('擷取頁面中…')}</div>
    </div>
  </div>`);

  // Set once the dialog holds pictures; the overlay may call it before then.
  let closed = () => {};
  const opened = openOverlay<void>({
    key: 'export',
    element,
    setup: (session) => void run(session),
    onClose: () => {
      captureDone();
      closed();
    },
  });
  // Opening a second one while one is open settles at once with nothing to do.
  void opened.then(() => captureDone());

  async function run(session: OverlaySession<void>): Promise<void> {
    const box = (name: string) => element.querySelector<HTMLInputElement>(`input[data-opt="${name}"]`)!;
    const body = element.querySelector<HTMLElement>('.ex-body')!;
    const state: DialogState = { logo: null, cover: null, chapters: [], excluded: new Set(), busy: false };
    // The thumbnails' object URLs live as long as the dialog.
    closed = () => releaseImages(heldImages(state));
    const withTitles = () => box('titles').checked;
    const dark = () => box('dark').checked;

    const drawList = (target: HTMLElement = body) => {
      if (state.chapters.length === 0) {
        setHtml(target, html`<p class="ex-empty">${tr('沒有可匯出的內容——先在各章加入內容。')}</p>`);
        return;
      }
      const thumb = (image: CapturedImage) => html`<img class="ex-thumb" src="${image.img}" alt="">`;
      const rows: SafeHtml[] = [];
      if (withTitles() && state.cover) {
        rows.push(html`<div class="ex-row ex-cover">
          <div class="ex-label"><span class="ex-tag">●</span><span class="ex-cap">${tr('COVER · 首頁')}</span><span class="ex-sub">${tr('首頁＋封面')}</span></div>
          <div class="ex-thumbs">${state.logo ? thumb(state.logo) : ''}${thumb(state.cover)}</div>
        </div>`);
      }
      state.chapters.forEach((chapter, i) => {
        const off = state.excluded.has(i);
        rows.push(html`<div class="ex-row${off ? ' off' : ''}">
          <label class="ex-label"><input type="checkbox" data-chapter="${i}"${off ? '' : html` checked`}><span class="ex-cap">${chapter.en}</span>${chapter.zh ? html`<span class="ex-sub">${chapter.zh}</span>` : ''}</label>
          <div class="ex-thumbs">${withTitles() ? thumb(chapter.title) : ''}${chapter.pages.map(thumb)}</div>
        </div>`);
      });
      setHtml(target, html`${rows}`);
    };

    const capture = async () => {
      state.busy = true;
      box('labels').disabled = true;
      box('dark').disabled = true;
      const root = document.documentElement;
      const themeBefore = root.getAttribute('data-theme');
      const isDark = dark();
      const theme = isDark ? 'dark' : 'light';
      // Switching the theme restyles the whole window twice (there and back):
      // only done when the layout asked for is not the one showing.
      const switched = themeBefore !== theme;
      if (switched) root.setAttribute('data-theme', theme);
      const holder = document.createElement('div');
      holder.className = ['pv-fit', 'pdf-capture', box('labels').checked ? '' : 'nolabel', isDark ? 'dark' : ''].filter(Boolean).join(' ');
      try {
        const groups = parts.sheets.buildPrintPages(store);
        document.body.appendChild(holder);
        const background = isDark ? darkBackground : '#ffffff';
        const slide = (markup: SafeHtml) => htmlElement(html`<div class="ex-slide16">${markup}</div>`);
        const logoFrame = slide(parts.sheets.logoSlideHtml(store));
        const logoImage = logoFrame.querySelector('img');
        if (logoImage) {
          const src = logoImage.getAttribute('src') ?? '';
          if (isDark || isSvgDataUrl(src)) {
            const raster = await parts.sheets.rasterizeLogo(src, isDark);
            if (raster) {
              logoImage.src = raster.png;
              await waitDecoded(logoImage);
            }
          }
        }
        // Everything in the order it is shown: logo, cover, then each chapter's title and pages.
        const targets = [logoFrame, slide(parts.sheets.coverSlideHtml(store))];
        for (const [i, group] of groups.entries()) targets.push(slide(parts.sheets.chapterTitleSlideHtml(group.en, group.zh, i + 1)), ...group.pages);
        const total = targets.length;

        const capturer = pageCapturer(holder, background);
        const pending: Promise<CapturedImage>[] = [];
        try {
          for (const batch of pageBatches(holder, targets)) {
            if (session.closed) break;
            pending.push(...(await capturer.capture(batch)));
            if (!session.closed) body.textContent = trFormat('擷取頁面中… {done} / {total}', { done: pending.length, total });
          }
          capturer.release();
          const encoded = await Promise.all(pending);
          if (session.closed) {
            releaseImages(encoded);
            return;
          }
          const [logo, cover] = encoded;
          let at = 2;
          const chapters: CapturedChapter[] = groups.map((group) => {
            const title = encoded[at];
            const pages = encoded.slice(at + 1, at + 1 + group.pages.length);
            at += 1 + group.pages.length;
            return { id: group.id, en: group.en, zh: group.zh, title, pages };
          });
          releaseImages(heldImages(state));
          Object.assign(state, { logo, cover, chapters });
        } catch (error) {
          capturer.release();
          // Pictures already encoded are freed; the ones still encoding are awaited for that.
          void Promise.allSettled(pending).then((results) => releaseImages(results.flatMap((result) => (result.status === 'fulfilled' ? [result.value] : []))));
          throw error;
        }
        if (!session.closed) {
          // Shown once its small copies are decoded, so the list appears
          // whole rather than filling in box by box as the window paints it.
          const list = document.createElement('div');
          drawList(list);
          await Promise.all(Array.from(list.querySelectorAll('img'), waitDecoded));
          if (!session.closed) body.replaceChildren(...list.childNodes);
        }
      } catch (error) {
        console.error(error);
        releaseImages(heldImages({ logo: null, cover: null, chapters: state.chapters }));
        state.chapters = [];
        if (!session.closed) {
          setHtml(body, html`<p class="ex-error">${trFormat('擷取失敗：{msg}', { msg: errorText(error).replace(/[&<>]/g, '') })}</p>`);
        }
      } finally {
        holder.remove();
        if (switched) {
          if (themeBefore === null) root.removeAttribute('data-theme');
          else root.setAttribute('data-theme', themeBefore);
        }
        box('labels').disabled = false;
        box('dark').disabled = false;
        state.busy = false;
      }
    };

    /** `file` is the bytes, or their base64 as the deck builder gives them. */
    const deliver = async (kind: ExportKind, file: Uint8Array | string, toast: HTMLElement): Promise<void> => {
      const name = exportFileName(store.get().meta.title, kind);
      const withFile = (command: string, fields: Record<string, string>) =>
        typeof file === 'string' ? invokeCommand(command, { ...fields, b64: file }) : invokeCommandBody(command, fileCommandPieces(fields, file));
      if (!inHost()) {
        const bytes = typeof file === 'string' ? (base64ToBytes(file) ?? new Uint8Array()) : file;
        downloadBlob(new Blob([bytes as BlobPart], { type: 'application/octet-stream' }), name);
        session.close(null);
        return;
      }
      if (isTouchTablet()) {
        toast.textContent = tr('開啟分享…');
        await withFile('share_export', { name });
        session.close(null);
        return;
      }
      const path = await saveDialog({ defaultPath: name, filters: [{ name: kind.toUpperCase(), extensions: [kind] }] });
      if (!path) return;
      await withFile('save_file', { path });
      session.close(null);
      await invokeCommand('open_path', { path }).catch(() => undefined);
    };

    const assemble = async (kind: ExportKind) => {
      if (state.busy) return;
      const images = selectedPages(state, withTitles());
      if (images.length === 0) {
        window.alert(tr('沒有選取任何頁面。'));
        return;
      }
      state.busy = true;
      const toast = htmlElement(html`<div class="pv-toast" role="status">${trFormat('組裝 {kind}…', { kind: kind.toUpperCase() })}</div>`);
      document.body.appendChild(toast);
      try {
        let file: Uint8Array | string;
        if (kind === 'pdf') {
          file = await assemblePdf(images, dark());
        } else {
          if (!parts.loadDeck) throw new Error(tr('這個版本沒有 PPTX 匯出'));
          const buildDeck = await parts.loadDeck();
          const ids = state.chapters.filter((_, i) => !state.excluded.has(i)).map((chapter) => chapter.id);
          file = await buildDeck(store, { ids: new Set(ids), withTitles: withTitles(), onProgress: (text) => (toast.textContent = text) });
        }
        await deliver(kind, file, toast);
      } catch (error) {
        console.error(error);
        window.alert(trFormat('匯出失敗：{msg}', { msg: shownError(error) }));
      } finally {
        toast.remove();
        state.busy = false;
      }
    };

    const packageProject = async () => {
      const dir = parts.projectDir();
      if (dir === null) {
        window.alert(tr('案子還沒儲存——先按「儲存專案」，打包才有東西可包。'));
        return;
      }
      const base = titleFileName(store.get().meta.title) || '案子';
      try {
        if (isTouchTablet()) {
          const dst = `${withoutTrailingSlashes(await appCacheDir())}/${base}.nuv`;
          await invokeCommand('pack_project', { dir, dst });
          await invokeCommand('share_path', { path: dst });
          session.close(null);
          return;
        }
        const dst = await saveDialog({ defaultPath: `${base}.nuv`, filters: [{ name: tr('NUV 打包案子'), extensions: ['nuv'] }] });
        if (!dst) return;
        await invokeCommand('pack_project', { dir, dst });
        session.close(null);
        await invokeCommand('share_path', { path: dst }).catch(() => undefined);
      } catch (error) {
        window.alert(trFormat('打包失敗：{err}', { err: shownError(error) }));
      }
    };

    const lightPackage = async () => {
      if (!parts.exportLightPackage) return;
      try {
        await parts.exportLightPackage(store);
      } catch (error) {
        window.alert(trFormat('匯出失敗：{msg}', { msg: shownError(error) }));
      }
    };

    element.addEventListener('click', (event) => {
      const button = (event.target as Element).closest<HTMLElement>('[data-ex]');
      switch (button?.dataset.ex) {
        case 'close':
          session.close(null);
          break;
        case 'pdf':
        case 'pptx':
          void assemble(button.dataset.ex);
          break;
        case 'package':
          void packageProject();
          break;
        case 'zodi':
          void lightPackage();
          break;
      }
    });
    element.addEventListener('change', (event) => {
      const input = event.target as HTMLInputElement;
      if (input.dataset.chapter !== undefined) {
        const i = Number(input.dataset.chapter);
        if (input.checked) state.excluded.delete(i);
        else state.excluded.add(i);
        drawList();
      } else if (input.dataset.opt === 'titles') {
        if (!state.busy) drawList();
      } else if (input.dataset.opt === 'labels' || input.dataset.opt === 'dark') {
        void capture().then(() => undefined);
      }
    });

    // Loaded beside the capture, so the PDF can be written as soon as it is asked for.
    void loadPdfWriter().catch(() => undefined);
    await document.fonts.ready;
    if (!session.closed) await capture();
    captureDone();
  }

  return firstCapture;
}
