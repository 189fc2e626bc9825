// A document is untrusted input: whatever its texts hold, nothing of it may run
// or become markup. Every text field carries script and markup payloads, and
// the test walks every view that shows them.
import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import { usePageRig } from './browser';

const payloads = [
  '<script>window.__pwned=(window.__pwned||0)+1</script>',
  '<img src=x onerror="window.__pwned=(window.__pwned||0)+1" class="injected">',
  '"><svg onload="window.__pwned=(window.__pwned||0)+1" class="injected"></svg>',
  "'><b class=\"injected\">bold</b>",
  '</div><iframe class="injected" srcdoc="<script>parent.__pwned=1</script>"></iframe>',
  '{n}{label}&amp;&lt;',
];
const nasty = (field: string) => `${field} ${payloads.join(' ')}`;

const document = {
  meta: { title: nasty('title'), client: nasty('client'), version: 1, logo: 'javascript:window.__pwned=1' },
  contacts: [{ role: nasty('role'), name: nasty('name'), phone: nasty('phone'), ig: nasty('ig') }],
  films: [
    { id: 'f1', name: nasty('film A') },
    { id: 'f"2', name: nasty('film B') },
  ],
  cuts: [
    { id: 'c1', groupId: 'g1', filmId: 'f1', desc: nasty('desc'), vo: nasty('vo'), sup: nasty('sup'), shot: nasty('shot'), sec: 2, imageRef: '"><img src=x onerror="window.__pwned=1">' },
    { id: 'c"2><b class="injected">', groupId: 'g"2', filmId: 'f1', desc: nasty('desc2'), vo: '', sup: '', hidden: true, scoutRef: 'data:image/png;base64,"><b class="injected">' },
    { id: 'c3', groupId: 'g3', filmId: 'f1', desc: 42, vo: { toString: 1 }, sup: ['<b class="injected">x</b>'], scoutRef: 'data:image/png;base64,AAAA', scoutMeta: { focal: '<b class="injected">', system: '<i>' } },
  ],
  days: [{ id: 'd1', date: nasty('date'), callTime: nasty('call'), rundown: [{ id: 'b1', durMin: 30, title: nasty('block') }] }],
  refPages: { tone: [{ id: 'r1', imageRef: null, title: nasty('ref'), note: nasty('note') }] },
};

const rig = usePageRig({ demos: { payloads: document } });

async function expectInert(page: Page, where: string): Promise<void> {
  const state = await page.evaluate(() => ({
    pwned: (window as unknown as { __pwned?: number }).__pwned ?? 0,
    injected: window.document.querySelectorAll('.injected, script:not([type="module"]), iframe, svg[onload], img[src="x"], [onerror], [onload]').length,
  }));
  expect(state, where).toEqual({ pwned: 0, injected: 0 });
}

test('no text of a document runs or becomes markup, in any view', async () => {
  const page = await rig.open('?lang=en&demo=payloads&bench', { storage: { nuvShowShot: '1', nuvShowSec: '1', nuvShowVo: '1' } });
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.waitForFunction(() => window.document.getElementById('proj-name')?.textContent?.startsWith('title '));
  // The texts arrive as text: the title shows its payload literally.
  expect(await page.textContent('#proj-name')).toBe(document.meta.title);
  expect(await page.textContent('[data-cut="c1"][data-field="desc"]')).toBe(nasty('desc'));
  expect(await page.textContent('.film-tab.on .film-name')).toBe(nasty('film A'));
  await expectInert(page, 'storyboard');

  // Selection shows the toolbar; the second film and the hidden cut bring their own markup.
  await page.click('[data-cut="c1"] .cut-no');
  await expectInert(page, 'toolbar');
  await page.click('[data-scoutmode="1"]');
  await expectInert(page, 'scout mode');
  await page.click('.hid-mark');
  await expectInert(page, 'shown hidden cut');
  await page.click('.film-tab:not(.on)');
  await expectInert(page, 'second film');

  for (const chapter of ['agenda', 'tone', 'staff', 'schedule', 'storyboard']) {
    await page.click(`.chap[data-chapter="${chapter}"]`);
    await expectInert(page, chapter);
  }
  await page.click('.chap[data-chapter="agenda"]');
  expect(await page.textContent('.ag-client')).toBe(nasty('client'));
  // A logo that is not an embedded picture is not loaded at all.
  expect(await page.getAttribute('.cover-logo img', 'src')).toMatch(/^data:image\/svg\+xml/);

  // Round trip through editing: a saved text is shown as text again.
  await page.evaluate(() => globalThis.__nuvDebug!.store.addFilm());
  await page.click('.chap[data-chapter="storyboard"]');
  await page.click('.film-tab.on [data-filmname]');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('<img src=x onerror="window.__pwned=1" class="injected">');
  await page.click('#statusbar');
  expect(await page.textContent('.film-tab.on .film-name')).toBe('<img src=x onerror="window.__pwned=1" class="injected">');
  await expectInert(page, 'renamed film');
  await page.waitForTimeout(300);
  await expectInert(page, 'after settling');
  // Odd values (a number for a text, an object that cannot become text) do not break rendering.
  expect(errors).toEqual([]);
});
