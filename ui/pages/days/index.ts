// The rundown's page arithmetic: how tall a block is estimated to stand and
// which blocks share a page. Pure, so the screen, the print pages and the
// tests cut a day into the same pages. The views (DOM) are in rundown.ts,
// day-tabs.ts and block-picker.ts.
import { aspectInfo, type RundownBlock } from '../../core';

/** Height of one page of blocks, in layout units. */
export const rundownPageBudget = 800;
export const rowOverhead = 54;
export const cutsPerStripLine = 6;
const stripLineHeight = 74;
const portraitStripLineHeight = 191;
const textColumnHeight = 78;
const parkingPictureHeight = 98;

export type EstimatedBlock = Pick<RundownBlock, 'cutIds' | 'parkImage'>;

/** The estimated height of a block's row: its cut strip (every assigned id
 *  counts, also one whose cut is gone) or its text column, whichever is
 *  taller, plus the row's own overhead. Portrait (9:16) frames make taller
 *  strip lines. */
export function estimateBlockHeight(block: EstimatedBlock, aspect?: string): number {
  const cuts = Array.isArray(block.cutIds) ? block.cutIds.length : 0;
  const strip = Math.ceil(cuts / cutsPerStripLine) * (aspectInfo(aspect).portrait ? portraitStripLineHeight : stripLineHeight);
  const text = textColumnHeight + (block.parkImage ? parkingPictureHeight : 0);
  return rowOverhead + Math.max(strip, text);
}

/** Blocks in order, cut into pages of at most the budget. A page always
 *  takes its first block, so a block taller than a page stands alone; a day
 *  without blocks still has its one (empty) page. */
export function paginateRundown<B extends EstimatedBlock>(blocks: readonly B[], aspect?: string): B[][] {
  const pages: B[][] = [[]];
  let height = 0;
  for (const block of blocks) {
    const blockHeight = estimateBlockHeight(block, aspect);
    if (height !== 0 && height + blockHeight > rundownPageBudget) {
      pages.push([]);
      height = 0;
    }
    pages[pages.length - 1].push(block);
    height += blockHeight;
  }
  return pages;
}
