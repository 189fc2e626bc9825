// Placing rendered cards into the page without redoing what is already there.
//
// The board is rendered from the store on every change, but parsing the
// markup of a few hundred cards and decoding their frames again each time
// would cost several frames. So each card is rendered to its own markup, and
// a card whose markup (and pictures) are exactly those of a card already on
// the page keeps its element. The result is the same page a fresh render
// gives; only the work differs.
import { html, setHtml, type SafeHtml } from './html';

export interface CardPiece {
  /** The card's markup; pictures appear as `<img data-img="n">` slots. */
  markup: SafeHtml;
  /** The pictures of the card, by slot number (large `data:` URLs). */
  images: string[];
  /** Never reuse: the card must be built anew (e.g. to replay an animation). */
  fresh: boolean;
}

interface Placed {
  markup: string;
  images: readonly string[];
}

const placed = new WeakMap<Element, Placed>();
/** Cards changed on the page since they were placed (typed into, classes
 *  toggled by a handler): they no longer match their markup. */
const touched = new WeakSet<Element>();
const imageSources = new WeakMap<HTMLImageElement, string>();

/** Marks a card as no longer matching its markup, so the next render builds it anew. */
export function markCardTouched(card: Element | null | undefined): void {
  if (card) touched.add(card);
}

export function cardSlot(index: number): SafeHtml {
  return html`<i class="card-slot" data-card-slot="${index}"></i>`;
}

function sameImages(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((src, i) => src === b[i]);
}

function reusableCards(container: HTMLElement): Map<string, Element[]> {
  const byMarkup = new Map<string, Element[]>();
  const focused = document.activeElement;
  for (const card of container.querySelectorAll('.cut')) {
    const known = placed.get(card);
    if (!known || touched.has(card) || (focused && card.contains(focused))) continue;
    const list = byMarkup.get(known.markup);
    if (list) list.push(card);
    else byMarkup.set(known.markup, [card]);
  }
  return byMarkup;
}

function leftoverImages(cards: Iterable<Element[]>): Map<string, HTMLImageElement[]> {
  const bySource = new Map<string, HTMLImageElement[]>();
  for (const list of cards) {
    for (const card of list) {
      for (const img of card.querySelectorAll<HTMLImageElement>('img[data-img]')) {
        const src = imageSources.get(img);
        if (src === undefined) continue;
        const same = bySource.get(src);
        if (same) same.push(img);
        else bySource.set(src, [img]);
      }
    }
  }
  return bySource;
}

/** Gives each picture slot of a new card its picture, moving in an already
 *  decoded element of a replaced card when it showed the same picture. */
function fillImages(card: Element, images: readonly string[], spare: Map<string, HTMLImageElement[]>): void {
  for (const slot of card.querySelectorAll<HTMLImageElement>('img[data-img]')) {
    const src = images[Number(slot.dataset.img)];
    if (src === undefined) continue;
    const old = spare.get(src)?.pop();
    if (old) {
      for (const name of old.getAttributeNames()) if (name !== 'src') old.removeAttribute(name);
      for (const attr of slot.attributes) old.setAttribute(attr.name, attr.value);
      slot.replaceWith(old);
    } else {
      slot.src = src;
      imageSources.set(slot, src);
    }
  }
}

/** Replaces the container's content with the frame markup, whose card slots
 *  are filled with the given cards. */
export function placeCards(container: HTMLElement, frame: SafeHtml, cards: readonly CardPiece[]): void {
  const reusable = reusableCards(container);
  setHtml(container, frame);
  const slots = container.querySelectorAll<HTMLElement>('[data-card-slot]');

  const reused: (Element | undefined)[] = cards.map((piece) => {
    if (piece.fresh) return undefined;
    const candidates = reusable.get(piece.markup.markup);
    const match = candidates?.find((card) => sameImages(placed.get(card)!.images, piece.images));
    if (match) candidates!.splice(candidates!.indexOf(match), 1);
    return match;
  });

  // Everything new is parsed in one go.
  const fresh = cards.filter((_, i) => !reused[i]);
  const parsed = document.createElement('template');
  setHtml(parsed, html`${fresh.map((piece) => piece.markup)}`);
  const built = [...parsed.content.children];
  const spare = leftoverImages(reusable.values());

  let next = 0;
  slots.forEach((slot) => {
    const i = Number(slot.dataset.cardSlot);
    const piece = cards[i];
    let card = reused[i];
    if (!card) {
      card = built[next++];
      fillImages(card, piece.images, spare);
    }
    placed.set(card, { markup: piece.markup.markup, images: piece.images });
    slot.replaceWith(card);
  });
}
