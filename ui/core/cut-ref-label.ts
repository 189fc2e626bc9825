// A short name for a set of cuts, as reference items and rundown blocks show
// the shots they relate to: "CUT 03", "CUT 02、CUT 05", "CUT 02–09".
import { cutLabels, labelText } from './numbering';
import type { ProjectStore } from './store';

export function cutRefLabel(store: ProjectStore, cutIds: readonly string[]): string {
  if (cutIds.length === 0) return '';
  const project = store.get();
  const wanted = new Set(cutIds);
  const labels = cutLabels(project.cuts, project.films);
  const named = project.cuts
    .filter((cut) => wanted.has(cut.id))
    .map((cut) => labels.get(cut.id)?.label)
    .filter((label): label is string => !!label)
    .map(labelText);
  if (named.length === 0) return '';
  if (named.length <= 2) return named.map((label) => `CUT ${label}`).join('、');
  return `CUT ${named[0]}–${named[named.length - 1]}`;
}
