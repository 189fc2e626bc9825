// One call-sheet slide per shoot day: title line, info cells, the contact
// line and the department call times.

import { blockTimes, formatClock, parseClock, tr, trFormat, type ShootDay } from '../../core';
import { addHeader, addRule, contentW, ink, ink2, lineColour, muted, side, type ChapterHeading, type DeckContext, type TextRun } from './lib';

const maxGroups = 14;

/** The end of the day's last block, or "—" when there is nothing to end. */
export function estimatedWrap(day: ShootDay): string {
  if (day.rundown.length === 0 || !/^\d{1,2}:\d{2}$/.test(day.callTime)) return '—';
  const times = blockTimes(day.rundown, parseClock(day.callTime));
  return formatClock(times[times.length - 1].end);
}

export function addCallSheetSlide(ctx: DeckContext, heading: ChapterHeading, day: ShootDay, n: number): void {
  const project = ctx.store.get();
  const slide = ctx.deck.addSlide();
  addHeader(ctx, slide, heading.cap, trFormat('通告單 · Day {n}', { n }));
  const face = ctx.face;

  slide.addText(
    [
      { text: project.meta.title, options: { fontSize: 19, bold: true, color: ink } },
      { text: `\u3000${tr('拍攝通告單')}`, options: { fontSize: 10, color: muted } },
    ],
    { x: side, y: 0.5, w: 6.8, h: 0.42, fontFace: face },
  );
  slide.addText(day.date, { x: 7.3, y: 0.55, w: 2.25, h: 0.35, fontFace: face, fontSize: 12, color: ink2, align: 'right' });

  const cells: [string, string][] = [
    [tr('通告'), day.callTime],
    [tr('預計收工'), estimatedWrap(day)],
    [tr('製作'), project.meta.client],
  ];
  if (project.meta.taxId) cells.push([tr('統編'), project.meta.taxId]);
  const gap = 0.12;
  const cellW = (contentW - gap * (cells.length - 1)) / cells.length;
  cells.forEach(([key, value], i) => {
    const x = side + i * (cellW + gap);
    slide.addShape('rect', { x, y: 1.05, w: cellW, h: 0.8, fill: { color: 'ffffff' }, line: { color: lineColour, width: 1 } });
    slide.addText(key, { x: x + 0.14, y: 1.13, w: cellW - 0.28, h: 0.22, fontFace: face, fontSize: 8.5, color: muted });
    slide.addText(value, { x: x + 0.14, y: 1.36, w: cellW - 0.28, h: 0.4, fontFace: face, fontSize: 15, bold: true, color: ink, fit: 'shrink' });
  });

  const contacts: TextRun[] = [{ text: `${tr('聯絡人')}\u3000`, options: { fontSize: 9, color: muted } }];
  for (const contact of project.contacts) {
    if (contact.onCall === false) continue;
    contacts.push(
      { text: `${contact.role} `, options: { fontSize: 9.5, color: muted } },
      { text: `${contact.name}\u3000`, options: { fontSize: 10.5, bold: true, color: ink } },
      { text: `${contact.phone}\u3000\u3000`, options: { fontSize: 10, color: ink2 } },
    );
  }
  // A long crew list is shrunk into its line instead of spilling over the
  // info cells above and the call times below.
  slide.addText(contacts, { x: side, y: 2.02, w: contentW, h: 0.34, fontFace: face, valign: 'top', fit: 'shrink' });

  slide.addText(tr('大組通告時間'), { x: side, y: 2.55, w: 4, h: 0.3, fontFace: face, fontSize: 11.5, bold: true, color: ink });
  day.callGroups.slice(0, maxGroups).forEach((group, g) => {
    const x = side + Math.floor(g / 7) * (4.3 + 0.5);
    const y = 2.95 + 0.36 * (g % 7);
    const runs: TextRun[] = [{ text: group.label, options: { fontSize: 10.5, bold: true, color: ink } }];
    if (group.loc) runs.push({ text: ` ・ ${group.loc}`, options: { fontSize: 9.5, color: ink2 } });
    slide.addText(runs, { x, y, w: 3.45, h: 0.32, fontFace: face });
    slide.addText(group.time, { x: x + 3.45, y, w: 0.85, h: 0.32, fontFace: face, fontSize: 10.5, bold: true, color: ink, align: 'right' });
    addRule(slide, x, y + 0.33, 4.3);
  });
}
