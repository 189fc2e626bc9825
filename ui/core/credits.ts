// The crew credits file (credits.json) that portfolio sites and studio
// records read: one work with everyone who has a name, in role order.

import type { Project } from './model';
import { canonicalRole, sortByRole } from './roles';
import { savedFileBase } from './file-names';

interface CreditLine {
  role: string;
  name: string;
  ig?: string;
}

/** "YYYY-MM" of a moment, in UTC so that the file does not depend on where
 *  it was written. */
function utcMonth(now: Date): string {
  return `${String(now.getUTCFullYear()).padStart(4, '0')}-${String(now.getUTCMonth() + 1).padStart(2, '0')}`;
}

/** The text of credits.json, dated with the current month. */
export function creditsExport(project: Project, now: Date = new Date()): string {
  const client = project.meta.client ?? '';
  const credits: CreditLine[] = sortByRole(
    project.contacts.filter((contact) => String(contact.name ?? '').trim() !== ''),
    (contact) => contact.role,
  ).map((contact) => {
    const line: CreditLine = { role: canonicalRole(contact.role) || contact.role, name: contact.name.trim() };
    if (contact.ig) line.ig = contact.ig;
    return line;
  });
  const work: Record<string, unknown> = { title: project.meta.title, date: utcMonth(now) };
  if (client !== '') work.client = client;
  work.public = false;
  work.credits = credits;
  return JSON.stringify({ version: 1, studio: { name: client }, works: [work] }, null, 2);
}

/** The proposed file name: the title made safe for a file name, or "credits". */
export function creditsFileName(title: string): string {
  return `${savedFileBase(title ?? '', 'credits')}.credits.json`;
}
