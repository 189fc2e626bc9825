// The starting document of the "new project" action.

import { tr, trFormat } from './i18n';
import { newId, normalizeProject, type Project } from './model';
import type { AspectKey } from './tables';

export interface NewProjectOptions {
  /** Defaults to the interface's "untitled project". */
  title?: string;
  /** Frame aspect; 16:9 when left out. */
  aspect?: AspectKey;
}

/** One film, the three key crew roles, one empty shoot day. The caller sets
 *  the mode. */
export function newProject(options: NewProjectOptions = {}): Project {
  return normalizeProject({
    meta: { title: options.title ?? tr('未命名案子'), client: '', version: 1 },
    films: [{ id: newId('f'), name: trFormat('{x}路', { x: 'A' }) }],
    contacts: ['製片', '監製', '導演'].map((role) => ({ role: tr(role), name: '', phone: '' })),
    cuts: [],
    days: [{ id: newId('d'), date: '', callTime: '08:00', callGroups: [], rundown: [] }],
    milestones: [],
    refPages: {},
    aspect: options.aspect,
  });
}
