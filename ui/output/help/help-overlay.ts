// The help overlay: the user guide in a frame, and the about pane with the
// default logo, the interface language and the version notes.
import { currentLang, defaultLogo, setLanguage, storeDefaultLogo, tr, type Lang } from '../../core';
import { openExternalLink } from '../../kit/bridge';
import { html, htmlElement, type SafeHtml } from '../../kit/html';
import { openOverlay, type OverlaySession } from '../../kit/overlay';
import { guideDocument } from './guide';
import { updateSettings } from './settings';
import { appVersion, releases } from './versions';
import './help.css';

const logoChangedEvent = 'nuv:logo-changed';
const logoTypes: Readonly<Record<string, string>> = {
  png: 'image/png',
  svg: 'image/svg+xml',
  webp: 'image/webp',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
};
const logoAccept = [...new Set(Object.values(logoTypes))].join(',') + ',' + Object.keys(logoTypes).map((ext) => '.' + ext).join(',');

/** The picture type of a chosen logo file, or null when it is none of the four. */
function logoType(file: File): string | null {
  const known = new Set(Object.values(logoTypes));
  if (known.has(file.type)) return file.type;
  const extension = /\.([a-z0-9]+)$/i.exec(file.name)?.[1]?.toLowerCase() ?? '';
  return Object.hasOwn(logoTypes, extension) ? logoTypes[extension] : null;
}

const languageChoices: readonly { code: Lang; label: string }[] = [
  { code: 'zh', label: '繁體中文' },
  { code: 'en', label: 'English' },
  { code: 'ja', label: '日本語' },
];

/** The file as an image data URL of its own type, or null when it cannot be read or is no logo picture. */
function readLogo(file: File): Promise<string | null> {
  const type = logoType(file);
  if (!type) return Promise.resolve(null);
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' && reader.result.startsWith(`data:${type}`) ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file.type === type ? file : new Blob([file], { type }));
  });
}

let pendingChooser: { input: HTMLInputElement; settle(file: File | null): void } | null = null;

/** Resolves to the chosen file, or null when the chooser was cancelled or replaced by a newer one. */
function chooseLogoFile(): Promise<File | null> {
  // Not every web view reports a cancelled chooser: one still waiting is let go here.
  pendingChooser?.settle(null);
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = logoAccept;
    input.style.cssText = 'position:fixed;left:-9999px;top:0;width:1px;height:1px;opacity:0';
    const chooser = {
      input,
      settle(file: File | null) {
        if (pendingChooser === chooser) pendingChooser = null;
        input.remove();
        resolve(file);
      },
    };
    pendingChooser = chooser;
    input.addEventListener('change', () => chooser.settle(input.files?.[0] ?? null));
    input.addEventListener('cancel', () => chooser.settle(null));
    document.body.appendChild(input);
    input.click();
  });
}

/** The about text keeps one line break, written as <br> in the catalogue. */
function aboutText(): SafeHtml[] {
  return tr('NUV——專為腳本與 PPM 前製會議打造的 Mac App。<br>所有資料都留在本機：一個案子＝一個資料夾＋一個 project.json。不用註冊帳號，也不上雲端。')
    .split('<br>')
    .map((line, index) => (index === 0 ? html`${line}` : html`<br>${line}`));
}

function aboutPane(): SafeHtml {
  const lang = currentLang();
  return html`<p class="help-about-text">${aboutText()}</p>
    ${updateSettings.sourcePage ? html`<p><button type="button" class="help-source">${tr('原始碼與最新版下載（GitHub）↗')}</button></p>` : ''}
    <div class="help-row help-logo-row">
      <span class="help-row-label">${tr('預設 LOGO')}</span>
      <img class="help-logo" alt="" hidden>
      <button type="button" class="help-logo-choose">${tr('選擇圖片…')}</button>
      <button type="button" class="help-logo-clear" hidden>${tr('清除')}</button>
      <span class="help-hint">${tr('新案子的封面會用這張；個別案子仍可自己換')}</span>
    </div>
    <div class="help-row help-lang-row">
      <span class="help-row-label">語言 · Language</span>
      ${languageChoices.map(
        (choice) =>
          html`<button type="button" class="help-lang${choice.code === lang ? ' on' : ''}" data-lang="${choice.code}" aria-pressed="${choice.code === lang ? 'true' : 'false'}">${choice.label}</button>`,
      )}
    </div>
    <div class="help-notes">
      ${releases.map(
        (release) => html`<section class="help-release">
          <h3><b>v${release.version}</b><span class="help-date">${release.date}</span></h3>
          <ul>${release.items.map((item) => html`<li>${tr(item)}</li>`)}</ul>
        </section>`,
      )}
    </div>`;
}

function overlayElement(): HTMLElement {
  return htmlElement(html`<div class="help-overlay">
    <div class="help-panel" role="dialog" aria-modal="true" aria-label="NUV">
      <header class="help-head">
        <span class="help-brand">NUV</span>
        <span class="help-version">v${appVersion}</span>
        <div class="help-tabs" role="tablist">
          <button type="button" class="help-tab on" role="tab" aria-selected="true" data-helptab="guide">${tr('使用說明')}</button>
          <button type="button" class="help-tab" role="tab" aria-selected="false" data-helptab="about">${tr('關於與更新')}</button>
        </div>
        <span class="help-spacer"></span>
        <button type="button" class="help-close" aria-label="${tr('關閉')}" title="${tr('關閉')}">✕</button>
      </header>
      <div class="help-pane help-guide-pane" data-helppane="guide" role="tabpanel">
        <iframe class="help-guide" title="${tr('使用說明')}"></iframe>
      </div>
      <div class="help-pane help-about-pane" data-helppane="about" role="tabpanel" hidden>${aboutPane()}</div>
    </div>
  </div>`);
}

function showLogo(root: HTMLElement): void {
  const logo = defaultLogo();
  const image = root.querySelector<HTMLImageElement>('.help-logo')!;
  const clear = root.querySelector<HTMLElement>('.help-logo-clear')!;
  if (logo) image.src = logo;
  else image.removeAttribute('src');
  image.hidden = !logo;
  clear.hidden = !logo;
}

/** Storage that refuses the write (a logo too large for it) leaves things as they were. */
function changeLogo(root: HTMLElement, session: OverlaySession<never>, dataUrl: string | null): void {
  const before = defaultLogo();
  storeDefaultLogo(dataUrl);
  // A logo chosen after the overlay was closed is still the user's choice.
  if (!session.closed) showLogo(root);
  if (defaultLogo() !== before) document.dispatchEvent(new CustomEvent(logoChangedEvent));
}

/** The guide is our own static document, but it still runs with no script at
 *  all (sandbox without allow-scripts): nothing in that frame can reach the
 *  host bridge. Same-origin is granted only so that this page can hear Escape
 *  pressed while the reader is in the guide; never add allow-scripts beside it,
 *  as the two together would let a frame lift its own sandbox. */
function loadGuide(frame: HTMLIFrameElement, close: () => void): void {
  frame.setAttribute('sandbox', 'allow-same-origin');
  frame.addEventListener('load', () => {
    frame.contentDocument?.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.isComposing) {
        event.preventDefault();
        close();
      }
    });
  });
  frame.srcdoc = guideDocument(currentLang());
}

export function openHelp(): void {
  const root = overlayElement();
  void openOverlay<never>({
    key: 'help',
    element: root,
    focus: root.querySelector<HTMLElement>('.help-tab.on'),
    setup(session) {
      loadGuide(root.querySelector<HTMLIFrameElement>('.help-guide')!, () => session.close(null));
      showLogo(root);
      root.addEventListener('click', (event) => {
        const target = event.target as Element;
        const tab = target.closest<HTMLElement>('[data-helptab]');
        const lang = target.closest<HTMLElement>('[data-lang]');
        if (tab) {
          for (const each of root.querySelectorAll<HTMLElement>('[data-helptab]')) {
            const on = each === tab;
            each.classList.toggle('on', on);
            each.setAttribute('aria-selected', String(on));
          }
          for (const pane of root.querySelectorAll<HTMLElement>('[data-helppane]')) pane.hidden = pane.dataset.helppane !== tab.dataset.helptab;
        } else if (lang) {
          setLanguage(lang.dataset.lang as Lang);
        } else if (target.closest('.help-close')) {
          session.close(null);
        } else if (target.closest('.help-source')) {
          openExternalLink(updateSettings.sourcePage);
        } else if (target.closest('.help-logo-choose')) {
          void chooseLogoFile().then(async (file) => {
            // An unreadable file, or one that is not a logo picture, leaves the stored logo as it was.
            const dataUrl = file && (await readLogo(file));
            if (dataUrl) changeLogo(root, session, dataUrl);
          });
        } else if (target.closest('.help-logo-clear')) {
          changeLogo(root, session, null);
        }
      });
    },
  });
}
