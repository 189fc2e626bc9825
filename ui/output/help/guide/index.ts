// The three user guides, one per interface language, as complete documents
// for the help overlay's frame.
import type { Lang } from '../../../core';
import { buildGuide } from './build';
import { en } from './en';
import { ja } from './ja';
import { zh } from './zh';

const guides = { zh, en, ja } as const;

export function guideDocument(lang: Lang): string {
  return buildGuide(guides[lang]);
}
