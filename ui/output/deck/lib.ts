// The few calls the deck makes into the presentation library, the slide
// geometry every family shares, and the text face of the interface language.
// Keeping the library behind this narrow surface lets each slide family stay
// plain functions over a slide, and keeps the library itself out of the
// start-up bundle (it is imported only inside `buildDeck`).

import { currentLang, tr, type ProjectStore } from '../../core';

/** Options of one text piece inside a text box. */
export interface RunOptions {
  fontSize?: number;
  fontFace?: string;
  bold?: boolean;
  color?: string;
  underline?: { style: 'sng' };
  hyperlink?: { url: string; tooltip?: string };
}

export interface TextRun {
  text: string;
  options?: RunOptions;
}

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface TextOptions extends Box, RunOptions {
  charSpacing?: number;
  align?: 'left' | 'center' | 'right';
  valign?: 'top' | 'middle' | 'bottom';
  margin?: number;
  lineSpacingMultiple?: number;
  /** "shrink": the program scales the text down when it overruns its box. */
  fit?: 'shrink';
}

export interface ImageOptions extends Box {
  data: string;
  hyperlink?: { url: string; tooltip?: string };
}

export interface MediaOptions extends Box {
  type: 'video';
  data: string;
  cover?: string;
}

export interface ShapeOptions extends Box {
  fill?: { color: string };
  line?: { color: string; width: number };
  rectRadius?: number;
}

export interface DeckSlide {
  addText(text: string | TextRun[], options: TextOptions): unknown;
  addImage(options: ImageOptions): unknown;
  addMedia(options: MediaOptions): unknown;
  addShape(shape: 'rect' | 'roundRect' | 'line', options: ShapeOptions): unknown;
}

export interface DeckPresentation {
  layout: string;
  author: string;
  title: string;
  addSlide(): DeckSlide;
  write(props: { outputType: 'base64' }): Promise<unknown>;
}

// Slide geometry, inches on the library's 16:9 layout.
export const slideW = 10;
export const slideH = 5.625;
export const side = 0.45;
export const contentW = slideW - 2 * side;
export const contentTop = 0.72;
export const boardTextReserve = 0.86;

export const ink = '2b2a27';
export const ink2 = '55534e';
export const muted = '8f8d87';
export const lineColour = 'e3e1d9';
export const voBlue = '185fa5';
export const superGreen = '3b6d11';
export const mono = 'Courier New';
export const placeholderFill = 'f4f3ee';

/** The text face, chosen once per deck from the interface language. */
export function textFace(): string {
  switch (currentLang()) {
    case 'en':
      return 'Arial';
    case 'ja':
      return 'Yu Gothic';
    default:
      return 'PingFang TC';
  }
}

/** What every slide family gets: the store, the slide maker, the face. */
export interface DeckContext {
  store: ProjectStore;
  deck: DeckPresentation;
  face: string;
  progress(text: string): void;
  /** The open project folder, for the host's video conversion; null without one. */
  projectDir: string | null;
}

export interface ChapterHeading {
  cap: string;
  sub: string;
}

/** The muted line at the top of every content slide. */
export function addHeader(ctx: DeckContext, slide: DeckSlide, caption: string, second: string): void {
  slide.addText(second ? `${caption} · ${second}` : caption, {
    x: side,
    y: 0.16,
    w: contentW,
    h: 0.3,
    fontFace: ctx.face,
    fontSize: 9.5,
    color: muted,
    charSpacing: 2,
  });
}

/** Pictures go into the deck only as base64 PNG, JPEG or GIF data URLs, the
 *  kinds every presentation program shows; anything else (a hand-edited
 *  document, a plain-text SVG) would stop the library or leave a broken frame. */
export function embeddableImage(ref: unknown): ref is string {
  return typeof ref === 'string' && /^data:image\/(?:png|jpe?g|gif);base64,/i.test(ref);
}

/** A hairline rule, as separators and the call-group underlines use. */
export function addRule(slide: DeckSlide, x: number, y: number, w: number): void {
  slide.addShape('line', { x, y, w, h: 0, line: { color: lineColour, width: 0.75 } });
}

/** The empty frame that stands for a cut without a picture. */
export function addPlaceholder(slide: DeckSlide, box: Box): void {
  slide.addShape('rect', { ...box, fill: { color: placeholderFill }, line: { color: lineColour, width: 0.75 } });
}

/** The colour of a document value ("#185fa5") as the library wants it. */
export function hexColour(value: unknown, fallback: string): string {
  const text = typeof value === 'string' ? value.trim().replace(/^#/, '') : '';
  return /^[0-9a-f]{6}$/i.test(text) ? text : fallback.replace(/^#/, '');
}

export const seconds = (): string => tr('秒');
