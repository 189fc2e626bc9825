// A board made in the NUV Camera app arrives with its photos in the scout slot
// and no frames at all. Opened as it is, it would look like an empty
// storyboard, so the producer is offered to turn the photos into the frames.
import { tr, type Project } from '../core';

export const cameraBoardQuestion =
  '這是在 NUV Camera 裡自建的分鏡——照片都放在場勘格，分鏡格是空的。\n\n要把這些照片當成分鏡圖嗎？\n確定＝照片變成分鏡圖（建議）；取消＝保留為場勘圖。';

/** Given a freshly loaded, normalised project, answers the project to install. */
export function adoptCameraPhotos(project: Project, ask: (question: string) => boolean = (q) => window.confirm(q)): Project {
  const cuts = project.cuts;
  if (!cuts.some((cut) => cut.scoutRef) || cuts.some((cut) => cut.imageRef)) return project;
  if (!ask(tr(cameraBoardQuestion))) return project;
  for (const cut of cuts) {
    if (!cut.scoutRef) continue;
    cut.imageRef = cut.scoutRef;
    delete cut.scoutRef;
  }
  return project;
}
