// What the lifecycle calls on in other subsystems. The composition root hands
// them over once, when it builds the lifecycle; a part that is not built is
// null there, so leaving one out is a compile error rather than a silence.
import type { ProjectStore } from '../core';

/** A relative asset path ("assets/clip_123.mp4") to a JPEG `data:` URL, or nothing. */
export type PosterMaker = (rel: string) => Promise<string | null | undefined>;

export interface LifecycleParts {
  /** The hub's "Import ZODI package…". */
  importCameraPackage: ((store: ProjectStore) => void) | null;
  /** Poster frames for reference videos after a project is opened. */
  posterFor: PosterMaker | null;
}

let configured: LifecycleParts = { importCameraPackage: null, posterFor: null };

export function configureLifecycle(parts: LifecycleParts): void {
  configured = parts;
}

export function lifecycleParts(): LifecycleParts {
  return configured;
}
