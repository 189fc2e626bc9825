// The crew on one slide: named contacts in role order, two columns, no phones.

import { canonicalRole, currentLang, roleDisplayName, sortByRole } from '../../core';
import { addHeader, ink, ink2, muted, side, type ChapterHeading, type DeckContext } from './lib';

const maxPeople = 24;

export function addStaffSlide(ctx: DeckContext, heading: ChapterHeading): void {
  const named = ctx.store.get().contacts.filter((contact) => contact.name.trim() !== '');
  const people = sortByRole(named, (contact) => contact.role).slice(0, maxPeople);
  const slide = ctx.deck.addSlide();
  addHeader(ctx, slide, heading.cap, heading.sub);
  const leftCount = Math.ceil(people.length / 2);
  const lang = currentLang();
  people.forEach((contact, i) => {
    const column = i < leftCount ? 0 : 1;
    const x = side + column * (4.3 + 0.5);
    const y = 1.05 + 0.42 * (column === 0 ? i : i - leftCount);
    const canonical = canonicalRole(contact.role);
    slide.addText(canonical || contact.role, { x, y, w: 1.462, h: 0.3, fontFace: ctx.face, fontSize: 11, bold: true, color: ink });
    slide.addText(roleDisplayName(canonical, lang), { x, y: y + 0.19, w: 1.462, h: 0.22, fontFace: ctx.face, fontSize: 7.5, color: muted });
    const ig = contact.ig ? `\u3000@${contact.ig}` : '';
    slide.addText(contact.name + ig, { x: x + 1.548, y, w: 2.752, h: 0.32, fontFace: ctx.face, fontSize: 12, color: ink2 });
  });
}
