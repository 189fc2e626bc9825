// The editable PPTX deck: the project laid out again as native slide objects
// (text boxes, pictures, shapes, embedded videos, links), always light and
// always 16:9. The export dialog imports this module lazily, and the
// presentation library is imported only here, when a deck is made, so
// start-up pays for neither.

import { chapterCaption, deckChapters, isRefPageId, trFormat, type ProjectStore } from '../../core';
import { addCallSheetSlide } from './callsheet';
import { addCoverSlide, addTitleSlide } from './cover';
import { addDividerSlide } from './dividers';
import { textFace, type DeckContext, type DeckPresentation } from './lib';
import { addMilestonesSlide } from './milestones';
import { addReferenceSlides } from './references';
import { addRundownSlides } from './rundown';
import { addStaffSlide } from './staff';
import { addStoryboardSlides } from './storyboard';

export interface DeckOptions {
  /** The chapters to include, by chapter id. */
  ids: ReadonlySet<string> | readonly string[];
  /** Cover, title slide and a divider before each chapter. */
  withTitles: boolean;
  /** Receives each progress text, for the export toast. */
  onProgress?: (text: string) => void;
  /** The open project's folder; without one local videos are not embedded. */
  projectDir?: string | null;
}

type DeckConstructor = new () => DeckPresentation;

async function loadLibrary(): Promise<DeckConstructor> {
  const mod = (await import('pptxgenjs')) as unknown as { default: DeckConstructor };
  return mod.default;
}

/** Builds the deck and answers it as base64. */
export async function buildDeck(store: ProjectStore, options: DeckOptions): Promise<string> {
  const Presentation = await loadLibrary();
  const project = store.get();
  const wanted = new Set(options.ids);
  const deck = new Presentation();
  deck.layout = 'LAYOUT_16x9';
  deck.author = 'NUV';
  deck.title = project.meta.title || 'PPM';
  const ctx: DeckContext = {
    store,
    deck,
    face: textFace(),
    progress: (text) => options.onProgress?.(text),
    projectDir: options.projectDir ?? null,
  };

  if (options.withTitles) {
    await addCoverSlide(ctx);
    addTitleSlide(ctx);
  }
  const chapters = deckChapters(project);
  for (const [index, row] of chapters.entries()) {
    if (!wanted.has(row.id)) continue;
    const heading = chapterCaption(row);
    if (options.withTitles) addDividerSlide(ctx, index + 1, heading);
    ctx.progress(trFormat('組裝 PPTX…{label}', { label: heading.sub || heading.cap }));
    if (row.id === 'storyboard') addStoryboardSlides(ctx, heading);
    else if (row.id === 'staff') addStaffSlide(ctx, heading);
    else if (row.id === 'schedule') {
      addMilestonesSlide(ctx, heading);
      project.days.forEach((day, i) => {
        addCallSheetSlide(ctx, heading, day, i + 1);
        addRundownSlides(ctx, heading, day, i + 1);
      });
    } else if (isRefPageId(row.id)) await addReferenceSlides(ctx, row.id, heading);
  }

  const base64 = await deck.write({ outputType: 'base64' });
  if (typeof base64 !== 'string') throw new Error('the presentation library gave no base64 text');
  return base64;
}
