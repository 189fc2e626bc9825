// Reference items that have a video file but no picture get a poster frame
// after a project is opened. Making the frame belongs to the video intake.
import type { ProjectStore } from '../core';
import { lifecycleParts } from './parts';
import { session } from './session';

export async function refreshVideoPosters(store: ProjectStore): Promise<void> {
  const maker = lifecycleParts().posterFor;
  if (!maker || session.projectDir === null) return;
  const project = store.get();
  const waiting: { pageId: string; itemId: string; rel: string }[] = [];
  for (const [pageId, items] of Object.entries(project.refPages)) {
    for (const item of items) {
      if (item.videoFile && !item.imageRef) waiting.push({ pageId, itemId: item.id, rel: item.videoFile });
    }
  }
  // One after the other: each poster decodes a whole video.
  for (const { pageId, itemId, rel } of waiting) {
    const poster = await maker(rel).catch(() => null);
    // Another project may have been opened meanwhile, or the item given a picture.
    if (store.get() !== project || !poster) continue;
    const item = project.refPages[pageId]?.find((candidate) => candidate.id === itemId);
    if (item && !item.imageRef) store.setRefImage(pageId, itemId, poster);
  }
}
