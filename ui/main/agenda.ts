// The cover (with its replaceable logo) and the agenda page listing every
// chapter.
import { chapterCaption, chapterTable, placeholderLogo, resolveLogo, tr, type ProjectStore } from '../core';
import { bindEditKeys, fieldText, saveKeepingFocus } from '../kit/editing';
import { asText, html, imageSrc, setHtml } from '../kit/html';

const logoTypes = 'image/png,image/svg+xml,image/webp,image/jpeg';

export function renderAgenda(store: ProjectStore, container: HTMLElement): void {
  const project = store.get();
  const logo = imageSrc(resolveLogo(project)) || placeholderLogo;
  const placeholder = logo === placeholderLogo;
  const items = chapterTable
    .filter((row) => row.kind !== 'agenda')
    .map((row, i) => {
      const caption = chapterCaption(row);
      return html`<li class="ag-item" data-chapter="${row.id}">
        <span class="ag-no">${String(i + 1).padStart(2, '0')}</span>
        <span class="ag-en">${caption.cap}</span>${caption.sub ? html`<span class="ag-zh">${caption.sub}</span>` : ''}
      </li>`;
    });
  setHtml(
    container,
    html`<p class="page-label">${tr('COVER · 首頁')}</p>
    <div class="page cover-page">
      <button type="button" class="cover-logo${placeholder ? ' is-placeholder' : ''}" data-logo title="${tr('點擊替換 LOGO')}"><img src="${logo}" alt="LOGO" draggable="false"></button>
      <div class="cover-hint">${tr('點 LOGO 替換（建議透明 PNG）')}${project.meta.logo ? html` <button type="button" class="link-btn" data-logoreset>${tr('還原預設')}</button>` : ''}</div>
    </div>
    <p class="page-label">${tr('AGENDA · 目錄 · A5 橫')}</p>
    <div class="page agenda-page">
      <div class="ag-title" contenteditable="true" draggable="false" spellcheck="false" data-meta="title" data-ph="${tr('片名')}">${asText(project.meta.title)}</div>
      <div class="ag-sub"><span>${tr('PPM ・ 前製會議')}</span><span class="ag-sep">・</span><span class="ag-client" contenteditable="true" draggable="false" spellcheck="false" data-meta="client" data-ph="${tr('製作公司')}">${asText(project.meta.client)}</span></div>
      <ol class="ag-list">${items}</ol>
    </div>`,
  );
}

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function chooseLogoFile(): Promise<File | null> {
  return new Promise((resolve) => {
    document.querySelectorAll('input.logo-input').forEach((el) => el.remove());
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = logoTypes;
    input.className = 'logo-input';
    input.style.cssText = 'position:fixed;left:-9999px;width:1px;height:1px;opacity:0';
    input.addEventListener('change', () => {
      const file = input.files?.[0] ?? null;
      input.remove();
      resolve(file);
    });
    document.body.appendChild(input);
    input.click();
  });
}

export function bindAgenda(store: ProjectStore, container: HTMLElement): void {
  container.addEventListener('click', (event) => {
    const target = event.target as Element;
    if (target.closest('[data-logo]')) {
      void chooseLogoFile().then(async (file) => {
        if (!file || !logoTypes.split(',').includes(file.type)) return;
        store.setLogo(await readAsDataUrl(file));
      });
      return;
    }
    if (target.closest('[data-logoreset]')) {
      store.setLogo(null);
      return;
    }
    const chapter = target.closest<HTMLElement>('[data-chapter]')?.dataset.chapter;
    if (chapter) store.setChapter(chapter);
  });
  container.addEventListener('focusout', (event) => {
    const field = event.target;
    if (!(field instanceof HTMLElement)) return;
    const key = field.dataset.meta;
    if (key === 'title' || key === 'client') saveKeepingFocus(event, () => store.editMeta(key, fieldText(field).trim()));
  });
  bindEditKeys(container);
}
