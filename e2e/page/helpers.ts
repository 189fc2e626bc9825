import type { Page } from 'playwright-core';
import type { PageRig, OpenOptions } from './browser';

/** Opens a served fixture (in English unless the query names a language) and
 *  waits until it has replaced the built-in sample. */
export async function openDemo(rig: PageRig, name: string, title: string, query = '', options?: OpenOptions): Promise<Page> {
  const lang = query.includes('lang=') ? '' : '&lang=en';
  const page = await rig.open(`?demo=${name}${lang}${query}`, options);
  await page.waitForFunction((t) => document.getElementById('proj-name')?.textContent === t, title);
  return page;
}

export const cutNumbers = (page: Page) => page.$$eval('#nuv-area .cut .cut-no', (els) => els.map((el) => el.textContent));
export const cutDescs = (page: Page) => page.$$eval('#nuv-area .cut [data-field="desc"]', (els) => els.map((el) => el.textContent));
export const toolbarText = (page: Page) => page.$eval('#inspector', (el) => (el as HTMLElement).innerText.replace(/\s+/g, ' ').trim());
export const statusText = (page: Page) => page.$eval('#statusbar', (el) => (el as HTMLElement).innerText.replace(/\s+/g, ' ').trim());
export const toolbarButtons = (page: Page) => page.$$eval('#inspector button', (els) => els.map((el) => el.textContent?.trim()));

/** The card whose description reads exactly this. */
export function cardByDesc(page: Page, desc: string) {
  return page.locator('#nuv-area .cut', { has: page.locator(`[data-field="desc"]:text-is("${desc}")`) });
}

/** The page's document, through the debug hook (pages opened with &bench). */
export function documentOf(page: Page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(globalThis.__nuvDebug!.store.get())));
}
