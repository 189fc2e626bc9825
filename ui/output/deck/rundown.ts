// Rundown slides: four timed blocks a slide, each with its cuts, its details
// and the parking picture.

import { aspectInfo, blockTimes, blockTypes, cutLabels, formatClock, labelText, parseClock, tr, type ShootDay } from '../../core';
import { addHeader, addRule, contentTop, contentW, embeddableImage, ink, mono, muted, side, type ChapterHeading, type DeckContext } from './lib';

const blocksPerSlide = 4;
const maxThumbs = 5;

export function addRundownSlides(ctx: DeckContext, heading: ChapterHeading, day: ShootDay, n: number): void {
  if (day.rundown.length === 0) return;
  const project = ctx.store.get();
  const aspect = aspectInfo(project.aspect);
  const portrait = aspect.key === '9:16';
  const thumbW = portrait ? 0.35 : 0.78;
  const thumbStep = portrait ? 0.44 : 0.86;
  const thumbH = thumbW / aspect.ratio;
  const labels = cutLabels(project.cuts, project.films);
  const cutsById = new Map(project.cuts.map((cut) => [cut.id, cut]));
  const start = /^\d{1,2}:\d{2}$/.test(day.callTime) ? parseClock(day.callTime) : 0;
  const times = blockTimes(day.rundown, start);
  const second = `Rundown · Day ${n}${day.date ? ` · ${day.date}` : ''}`;
  const face = ctx.face;

  for (let first = 0; first < day.rundown.length; first += blocksPerSlide) {
    const slide = ctx.deck.addSlide();
    addHeader(ctx, slide, heading.cap, second);
    const onSlide = day.rundown.slice(first, first + blocksPerSlide);
    onSlide.forEach((block, s) => {
      const y = contentTop + 1.2 * s;
      const time = times[first + s];
      slide.addText(`${formatClock(time.start)}–${formatClock(time.end)}`, {
        x: side,
        y,
        w: 1.45,
        h: 0.28,
        fontFace: mono,
        fontSize: 11,
        bold: true,
        color: ink,
      });
      const typeRow = blockTypes.find((row) => row.type === block.type) ?? blockTypes[blockTypes.length - 1];
      slide.addText(tr(typeRow.label), { x: side, y: y + 0.3, w: 1.45, h: 0.24, fontFace: face, fontSize: 9, color: muted });
      slide.addText(block.title, { x: 2.05, y, w: 3.95, h: 0.3, fontFace: face, fontSize: 12, bold: true, color: ink });

      const cuts = (Array.isArray(block.cutIds) ? block.cutIds : []).map((id) => cutsById.get(id)).filter((cut) => cut !== undefined);
      cuts.slice(0, maxThumbs).forEach((cut, k) => {
        const x = 2.05 + k * thumbStep;
        if (embeddableImage(cut.imageRef)) slide.addImage({ data: cut.imageRef, x, y: y + 0.36, w: thumbW, h: thumbH });
        slide.addText(labelText(labels.get(cut.id)?.label ?? ''), {
          x,
          y: y + 0.36 + thumbH,
          w: thumbW,
          h: 0.17,
          fontFace: mono,
          fontSize: 6.5,
          color: muted,
          align: 'center',
        });
      });

      const hasPark = embeddableImage(block.parkImage);
      let detailY = y;
      for (const [key, value] of [
        ['地點', block.loc],
        ['停車', block.park],
        ['道具', block.props],
      ] as const) {
        if (!value) continue;
        slide.addText(
          [
            { text: `${tr(key)} `, options: { fontSize: 7.5, bold: true, color: muted } },
            { text: value, options: { fontSize: 9, color: ink } },
          ],
          { x: 6.15, y: detailY, w: hasPark ? 2.15 : 3.4, h: 0.26, fontFace: face, valign: 'top' },
        );
        detailY += 0.28;
      }
      if (hasPark) {
        slide.addImage({ data: block.parkImage as string, x: 8.45, y, w: 1.1, h: 0.61875 });
        slide.addText(tr('停車'), { x: 8.45, y: y + 0.61875, w: 1.1, h: 0.18, fontFace: face, fontSize: 7, color: muted, align: 'center' });
      }
      if (s < onSlide.length - 1) addRule(slide, side, y + 1.08, contentW);
    });
  }
}
