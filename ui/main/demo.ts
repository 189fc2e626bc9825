// The `demo` start parameter opens one of the embedded sample documents.
import { normalizeProject, type ProjectStore } from '../core';

/** Word characters and hyphens, optionally in dot-separated parts
 *  ("magicstone", "callsheet.en"): never a path. */
const demoName = /^[\w-]+(?:\.[\w-]+)*$/;

/** Loads the sample into the store; a bad name or a failed fetch leaves the
 *  open project as it was. */
export async function loadDemo(store: ProjectStore, name: string | null): Promise<boolean> {
  if (!name || !demoName.test(name)) return false;
  try {
    const response = await fetch(`/demo/${name}.json`);
    if (!response.ok) return false;
    const document = JSON.parse(await response.text()) as unknown;
    store.replaceProject(normalizeProject(document));
    return true;
  } catch {
    return false;
  }
}
