// Reference slides: one item per slide (references, a lone rhythm item),
// four portraits in a row (talent, wardrobe, tone of a 9:16 project) or four
// items in a 2 × 2 grid. Local videos are embedded when the host can convert
// them; otherwise the poster stands in, linked to the item's online video.

import { aspectInfo, cutLabels, cutRefLabel, labelText, tr, trFormat, type ProjectStore, type RefItem, type RefPageId } from '../../core';
import { externalAddress, inHost, invokeCommand } from '../../kit/bridge';
import { bytesToBase64 } from '../../kit/base64';
import {
  addHeader,
  contentTop,
  embeddableImage,
  ink,
  ink2,
  mono,
  muted,
  side,
  voBlue,
  type Box,
  type ChapterHeading,
  type DeckContext,
  type DeckSlide,
} from './lib';

/** Largest video the deck embeds; bigger answers fall back to the poster. */
export const maxEmbedBytes = 150 * 1024 * 1024;

function refIds(item: RefItem): string[] {
  return Array.isArray(item.cutRefs) ? item.cutRefs.filter((id): id is string => typeof id === 'string') : [];
}

function nonEmpty(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function asBytes(answer: unknown): Uint8Array | null {
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (ArrayBuffer.isView(answer)) return new Uint8Array(answer.buffer, answer.byteOffset, answer.byteLength);
  return null;
}

/** The converted MP4 of an item's local video, or null when there is none to embed. */
async function fetchVideo(ctx: DeckContext, item: RefItem, name: string): Promise<Uint8Array | null> {
  const rel = nonEmpty(item.videoFile);
  if (!rel || !inHost() || !ctx.projectDir) return null;
  ctx.progress(trFormat('處理影片…{name}（大檔自動轉 720p，可能需要一點時間）', { name }));
  const trimmed = typeof item.trimStart === 'number' && typeof item.trimEnd === 'number';
  try {
    const answer = await invokeCommand('video_for_embed', {
      dir: ctx.projectDir,
      rel,
      maxMb: 60,
      trimStart: trimmed ? item.trimStart : null,
      trimEnd: trimmed ? item.trimEnd : null,
    });
    const bytes = asBytes(answer);
    return bytes && bytes.length > 0 && bytes.length <= maxEmbedBytes ? bytes : null;
  } catch (err) {
    // The poster (with its link) stands in; the rest of the deck still matters more.
    console.error('video_for_embed', rel, err);
    return null;
  }
}

async function addMedium(ctx: DeckContext, slide: DeckSlide, item: RefItem, box: Box): Promise<void> {
  const name = nonEmpty(item.title) || nonEmpty(item.videoFile);
  const video = await fetchVideo(ctx, item, name);
  if (video) {
    ctx.progress(trFormat('嵌入影片…{name}', { name }));
    slide.addMedia({
      type: 'video',
      data: 'video/mp4;base64,' + bytesToBase64(video),
      ...box,
      ...(embeddableImage(item.imageRef) ? { cover: item.imageRef } : {}),
    });
    return;
  }
  if (!embeddableImage(item.imageRef)) return;
  const url = nonEmpty(item.videoUrl).trim();
  // The library writes a picture's link into the relationship file as given
  // (text links it escapes itself); a bare "&" from a query string would make
  // the whole deck unreadable.
  const link = url ? { hyperlink: { url: escapeXml(externalAddress(url)), tooltip: tr('播放影片') } } : {};
  slide.addImage({ data: item.imageRef, ...box, ...link });
}

function escapeXml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** Title, note, cut references and video link, one under the other. */
function addTextBlock(ctx: DeckContext, slide: DeckSlide, item: RefItem, x: number, y: number, w: number, large: boolean): void {
  let top = y;
  const base = { x, w, fontFace: ctx.face };
  const title = nonEmpty(item.title);
  if (title) {
    slide.addText(title, { ...base, y: top, h: large ? 0.42 : 0.3, fontSize: large ? 16 : 12, bold: true, color: ink });
    top += large ? 0.44 : 0.31;
  }
  const note = nonEmpty(item.note);
  if (note) {
    slide.addText(note, { ...base, y: top, h: large ? 0.75 : 0.55, fontSize: large ? 11 : 9.5, color: ink2, valign: 'top', fit: 'shrink' });
    top += large ? 0.78 : 0.57;
  }
  const refs = cutRefLabel(ctx.store, refIds(item));
  if (refs) {
    slide.addText(trFormat('對照 {refs}', { refs }), { ...base, y: top, h: 0.26, fontSize: 8.5, color: muted });
    top += 0.27;
  }
  const url = nonEmpty(item.videoUrl).trim();
  if (url) {
    slide.addText(tr('▶ 影片連結'), {
      ...base,
      y: top,
      h: 0.28,
      fontSize: 9.5,
      color: voBlue,
      underline: { style: 'sng' },
      hyperlink: { url: externalAddress(url) },
    });
  }
}

/** The referenced cuts beside a references item, two thumbnails a row. */
function addRefShots(ctx: DeckContext, slide: DeckSlide, item: RefItem): void {
  const ids = new Set(refIds(item));
  if (ids.size === 0) return;
  const project = ctx.store.get();
  const aspect = aspectInfo(project.aspect);
  const labels = cutLabels(project.cuts, project.films);
  const cuts = project.cuts.filter((cut) => ids.has(cut.id));
  if (cuts.length === 0) return;
  slide.addText(tr('對照 CUT'), { x: 6.7, y: contentTop, w: 2.85, h: 0.26, fontFace: ctx.face, fontSize: 9, color: muted, charSpacing: 2 });
  const w = aspect.key === '9:16' ? 0.8 : 1.35;
  const h = w / aspect.ratio;
  cuts.forEach((cut, n) => {
    const x = 6.7 + (n % 2) * (w + 0.15);
    const y = 1.04 + Math.floor(n / 2) * (h + 0.34);
    if (embeddableImage(cut.imageRef)) slide.addImage({ data: cut.imageRef, x, y, w, h });
    slide.addText(`CUT ${labelText(labels.get(cut.id)?.label ?? '')}`, {
      x,
      y: y + h + 0.01,
      w,
      h: 0.2,
      fontFace: mono,
      fontSize: 7.5,
      color: muted,
      align: 'center',
    });
  });
}

const single = { portrait: { w: 2.19375, h: 3.9 } };

async function addSingleItemSlides(ctx: DeckContext, id: RefPageId, heading: ChapterHeading, items: RefItem[]): Promise<void> {
  const isReferences = id === 'references';
  for (const item of items) {
    const slide = ctx.deck.addSlide();
    addHeader(ctx, slide, heading.cap, heading.sub);
    if (item.portrait) {
      await addMedium(ctx, slide, item, { x: side, y: contentTop, ...single.portrait });
      const x = side + single.portrait.w + 0.4;
      addTextBlock(ctx, slide, item, x, contentTop, Math.max(2.2, (isReferences ? 6.35 : 9.55) - x), true);
    } else {
      const w = isReferences ? 5.9 : 6.6;
      const h = (w * 9) / 16;
      await addMedium(ctx, slide, item, { x: side, y: contentTop, w, h });
      addTextBlock(ctx, slide, item, side, contentTop + h + 0.12, w, true);
    }
    if (isReferences) addRefShots(ctx, slide, item);
  }
}

async function addPortraitRowSlides(ctx: DeckContext, heading: ChapterHeading, items: RefItem[]): Promise<void> {
  const gap = 0.25;
  const colW = (9.1 - 3 * gap) / 4;
  const medium = { w: 1.603125, h: 2.85 };
  for (let start = 0; start < items.length; start += 4) {
    const slide = ctx.deck.addSlide();
    addHeader(ctx, slide, heading.cap, heading.sub);
    const row = items.slice(start, start + 4);
    for (let k = 0; k < row.length; k++) {
      const x = side + k * (colW + gap);
      await addMedium(ctx, slide, row[k], { x: x + (colW - medium.w) / 2, y: contentTop, ...medium });
      addTextBlock(ctx, slide, row[k], x, 3.67, colW, false);
    }
  }
}

async function addGridSlides(ctx: DeckContext, id: RefPageId, heading: ChapterHeading, items: RefItem[]): Promise<void> {
  const cellW = 4.375;
  for (let start = 0; start < items.length; start += 4) {
    const slide = ctx.deck.addSlide();
    addHeader(ctx, slide, heading.cap, heading.sub);
    const cell = items.slice(start, start + 4);
    for (let k = 0; k < cell.length; k++) {
      const item = cell[k];
      const x = side + (k % 2) * (cellW + 0.35);
      const y = contentTop + Math.floor(k / 2) * (2.2275 + 0.2);
      if (id === 'rhythm' && item.portrait) {
        const medium = { w: 0.984375, h: 1.75 };
        await addMedium(ctx, slide, item, { x, y, ...medium });
        addTextBlock(ctx, slide, item, x + medium.w + 0.2, y, cellW - medium.w - 0.2, false);
      } else {
        const medium = { w: 2.5244444444444443, h: 1.42 };
        await addMedium(ctx, slide, item, { x, y, ...medium });
        addTextBlock(ctx, slide, item, x, y + medium.h + 0.08, cellW, false);
      }
    }
  }
}

export async function addReferenceSlides(ctx: DeckContext, id: RefPageId, heading: ChapterHeading): Promise<void> {
  const project = ctx.store.get();
  const list = project.refPages[id];
  const items = Array.isArray(list) ? list.filter((item): item is RefItem => !!item && typeof item === 'object') : [];
  if (id === 'references' || (id === 'rhythm' && items.length <= 1)) return addSingleItemSlides(ctx, id, heading, items);
  if (id === 'actor' || id === 'wardrobe' || (id === 'tone' && aspectInfo(project.aspect).key === '9:16')) {
    return addPortraitRowSlides(ctx, heading, items);
  }
  return addGridSlides(ctx, id, heading, items);
}
