// The staff page: the whole crew list in role order, each role with its
// standard name in the interface language. Phone numbers stay off this page:
// it may be shown to the client.
import { canonicalRole, creditsExport, creditsFileName, currentLang, roleDisplayName, sortByRole, standardRoles, tr, trFormat, type ProjectStore } from '../../core';
import { shownError } from '../../kit/errors';
import { bindEditKeys, composing, fieldText } from '../../kit/editing';
import { asText, html, setHtml, type SafeHtml } from '../../kit/html';
import { indexOf, saveKeepingCrewFocus } from './fields';

/** Writes a text file the user names; answers false when cancelled. */
export type SaveTextFile = (text: string, proposedName: string) => Promise<boolean>;

function field(print: boolean, text: unknown, placeholder: string, name: string, className: string): SafeHtml {
  if (print) return html`<div class="${className}">${asText(text)}</div>`;
  return html`<div class="${className}" contenteditable="true" draggable="false" spellcheck="false" data-spfield="${name}" data-ph="${placeholder}">${asText(text)}</div>`;
}

function roleNote(role: string): SafeHtml | '' {
  const canonical = canonicalRole(role);
  if (canonical === '') return '';
  const shown = roleDisplayName(canonical, currentLang());
  const mapped = canonical !== role ? html`<span class="sp-canon">→ ${canonical}</span>` : '';
  if (!shown && !mapped) return '';
  return html`<div class="sp-role-note">${shown ? html`<span class="sp-role-name">${shown}</span>` : ''}${mapped}</div>`;
}

/** The label and the page; on screen also the bar above them. Print has no
 *  controls and no placeholders. */
export function staffPageMarkup(store: ProjectStore, options: { print?: boolean } = {}): SafeHtml {
  const print = options.print === true;
  const project = store.get();
  const inDeck = project.staffInDeck === true;
  const people = sortByRole(
    project.contacts.map((contact, index) => ({ contact, index })),
    (entry) => asText(entry.contact.role),
  );
  const rows = people.map(({ contact, index }) => {
    const onCall = contact.onCall !== false;
    const ig = asText(contact.ig);
    return html`<div class="sp-row" data-sp="${index}">
      <div class="sp-role">${field(print, contact.role, tr('職位'), 'role', 'sp-role-text')}${roleNote(asText(contact.role))}</div>
      ${field(print, contact.name, tr('姓名'), 'name', 'sp-name')}
      <div class="sp-ig${ig ? ' has-ig' : ''}"><span class="sp-at">@</span>${field(print, ig, tr('IG 帳號'), 'ig', 'sp-ig-text')}</div>
      ${print ? '' : html`<button type="button" class="sp-call${onCall ? ' on' : ''}" data-spcall="${index}" aria-pressed="${onCall ? 'true' : 'false'}" title="${tr('上通告單（現場要打電話找的人）')}">${tr('通告')}</button>
      <button type="button" class="sp-x" data-spdel="${index}" title="${tr('從專案刪除這個人')}" aria-label="${tr('刪除聯絡人')}">✕</button>`}
    </div>`;
  });
  const bar = html`<div class="staff-bar">
      <label class="sp-deck"><input type="checkbox" data-staffdeck${inDeck ? html` checked` : ''}> ${tr('放進簡報與匯出')}</label>
      <span class="sp-hint${inDeck ? ' is-shown' : ''}">${inDeck ? tr('客戶會看到這一頁') : tr('目前只在編輯器裡，客戶看不到')}</span>
      <span class="sp-hint">${tr('標「通告」的人才會出現在通告單上')}</span>
      <span class="sp-actions">
        <button type="button" data-stdeight>${tr('補上標準八條')}</button>
        <button type="button" data-credits>${tr('匯出 credits.json')}</button>
      </span>
    </div>`;
  return html`${print ? '' : bar}
    <p class="page-label">CONTACTS · ${tr('工作人員')}</p>
    <div class="page staffpage${print ? ' is-print' : ''}">
      ${project.contacts.length === 0 ? html`<p class="sp-empty">${tr('還沒有人。按「補上標準八條」帶入台灣廣告最常列的八個職務，或自己一個一個加。')}</p>` : html`<div class="sp-grid">${rows}</div>`}
      ${print ? '' : html`<button type="button" class="sp-add" data-spadd>${tr('＋ 新增人員')}</button>`}
    </div>`;
}

export function renderStaffPage(store: ProjectStore, container: HTMLElement): void {
  setHtml(container, staffPageMarkup(store));
}

export function renderStaffPagePrint(store: ProjectStore, container: HTMLElement): void {
  setHtml(container, staffPageMarkup(store, { print: true }));
}

/** Adds, one undo step each, the standard roles no one holds yet. */
export function addStandardRoles(store: ProjectStore): void {
  for (const role of standardRoles) {
    const held = store.get().contacts.some((contact) => canonicalRole(asText(contact.role)) === role);
    if (!held) store.addContact(role, false);
  }
}

/** Installs the staff page's handlers once; `rerender` draws the page again
 *  after each action. */
export function bindStaffPage(store: ProjectStore, container: HTMLElement, rerender: () => void, saveText: SaveTextFile): void {
  container.addEventListener('click', (event) => {
    const button = (event.target as Element).closest<HTMLElement>('button');
    if (!button || !container.contains(button)) return;
    const ds = button.dataset;
    if (ds.spadd !== undefined) store.addContact('', false);
    else if (ds.spdel !== undefined) {
      const index = indexOf(button, 'spdel');
      if (index !== null) store.deleteContact(index);
    } else if (ds.spcall !== undefined) {
      const index = indexOf(button, 'spcall');
      const contact = index === null ? undefined : store.get().contacts[index];
      if (index !== null && contact) store.setContactOnCall(index, contact.onCall === false);
    } else if (ds.stdeight !== undefined) addStandardRoles(store);
    else if (ds.credits !== undefined) {
      void exportCredits(store, saveText);
      return;
    } else return;
    rerender();
  });

  container.addEventListener('change', (event) => {
    const box = event.target;
    if (!(box instanceof HTMLInputElement) || box.dataset.staffdeck === undefined) return;
    store.setStaffInDeck(box.checked);
    rerender();
  });

  container.addEventListener('focusout', (event) => {
    const element = event.target;
    if (!(element instanceof HTMLElement) || !element.isContentEditable) return;
    const key = element.dataset.spfield;
    const index = indexOf(element.closest('[data-sp]'), 'sp');
    if ((key !== 'role' && key !== 'name' && key !== 'ig') || index === null) return;
    const text = fieldText(element);
    saveKeepingCrewFocus(event, container, () => {
      if (store.editContact(index, key, text)) rerender();
      else if (key === 'ig') rerender(); // "@amy" typed over "amy": show it without the at-sign again
    });
  });

  // Enter stores the field by leaving it; a crew name never needs two lines.
  container.addEventListener('keydown', (event) => {
    const element = event.target;
    if (event.key !== 'Enter' || composing(event) || !(element instanceof HTMLElement) || element.dataset.spfield === undefined) return;
    event.preventDefault();
    element.blur();
  });
  bindEditKeys(container);
}

async function exportCredits(store: ProjectStore, saveText: SaveTextFile): Promise<void> {
  const project = store.get();
  try {
    await saveText(creditsExport(project), creditsFileName(asText(project.meta.title)));
  } catch (error) {
    window.alert(trFormat('匯出失敗：{msg}', { msg: shownError(error) }));
  }
}
