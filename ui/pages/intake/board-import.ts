// Bringing in whole batches of frames drawn in other storyboard tools: each
// picture becomes a board-sized JPEG, in the order the files are numbered.
import type { AspectKey } from '../../core';
import { isTouchTablet } from '../../kit/device';
import { byFileName, failureEntry, importReport } from './board-import-report';
import { fitToBoard } from './decode';
import { pickFiles } from './pick';

/** Breathing room between two decodes, so a phone's memory can settle. */
const pauseBetweenFilesMs = 80;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export async function pickBoardImages(aspect: AspectKey): Promise<string[]> {
  const files = byFileName(await pickFiles('image/*', true));
  const images: string[] = [];
  const empty: string[] = [];
  const failures: string[] = [];
  for (const file of files) {
    if (file.size === 0) {
      empty.push(file.name);
      continue;
    }
    const result = await fitToBoard(file, aspect);
    if (result.ok) images.push(result.image);
    else failures.push(failureEntry(file.name, file.size, result.why, result.dims));
    await pause(pauseBetweenFilesMs);
  }
  const message = importReport(empty, failures, isTouchTablet());
  if (message) alert(message);
  return images;
}
