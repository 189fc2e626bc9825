// Why a project folder could not be opened. "Moved or deleted" is said only
// when the folder's project.json is really not there; a damaged or foreign
// file is named as such, so the producer mends it instead of losing track of it.
import { errorText } from '../kit/errors';
import { statProject } from './session';

export interface OpenFailure {
  /** The folder, or its project.json, is not on the disk. */
  gone: boolean;
  /** The reader's or the host's own words. */
  reason: string;
}

export async function whyNotOpened(dir: string, error: unknown): Promise<OpenFailure> {
  return { gone: (await statProject(dir)) === null, reason: errorText(error) };
}
