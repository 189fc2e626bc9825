// Placing a rendered board into the page without redoing what is already there.
//
// The board is rendered from the store on every change, but parsing the
// markup of a few hundred cards, laying them out again and decoding their
// frames again each time would cost several frames. So the board is rendered
// as blocks (the tab bar, the switches, the VO panel, one block per page),
// and each page as cards, each to its own markup:
//   - a block whose markup and cards are exactly those of a block already on
//     the page keeps its element, in place;
//   - inside a block that changed, a card whose markup and pictures are those
//     of a card already on the page keeps its element;
//   - a new card takes over the picture element of a replaced card that
//     showed the same picture.
// Pictures on screen are small copies made at their drawn size (see
// kit/thumbnails.ts); print pages keep the document's full pictures.
// The result is the page a fresh render gives; only the work differs.
import { html, setHtml, type SafeHtml } from '../../kit/html';
import { showPicture, shownPicture } from '../../kit/thumbnails';

export interface CardPiece {
  /** The card's markup; pictures appear as `<img data-img="n">` slots. */
  markup: SafeHtml;
  /** The pictures of the card, by slot number (large `data:` URLs). */
  images: string[];
  /** Never reuse: the card must be built anew (e.g. to replay an animation). */
  fresh: boolean;
}

export interface BoardBlock {
  /** One top-level element; cards appear as `cardSlot(n)` placeholders. */
  markup: SafeHtml;
  cards: CardPiece[];
}

interface Placed {
  markup: string;
  images: readonly string[];
}

const placedCards = new WeakMap<Element, Placed>();
const placedBlocks = new WeakMap<Element, { key: string; cards: readonly CardPiece[] }>();
/** Elements changed on the page since they were placed (typed into, classes
 *  toggled by a handler): they no longer match their markup. */
const touched = new WeakSet<Element>();

/** Marks an element (and what contains it) as no longer matching its
 *  markup, so the next render builds it anew. */
export function markTouched(element: Element | null | undefined): void {
  for (let el = element; el; el = el.parentElement) touched.add(el);
}

export function cardSlot(index: number): SafeHtml {
  return html`<i class="card-slot" data-card-slot="${index}"></i>`;
}

function sameImages(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((src, i) => src === b[i]);
}

function reusable(element: Element): boolean {
  const focused = document.activeElement;
  return !touched.has(element) && !(focused && element.contains(focused));
}

function blockKey(block: BoardBlock): string {
  return block.markup.markup + block.cards.map((card) => (card.fresh ? '\u0001fresh' : '\u0000' + card.markup.markup)).join('');
}

function sameBlock(element: Element, key: string, block: BoardBlock): boolean {
  const known = placedBlocks.get(element);
  return (
    !!known &&
    known.key === key &&
    !block.cards.some((card) => card.fresh) &&
    known.cards.every((card, i) => sameImages(card.images, block.cards[i].images)) &&
    reusable(element) &&
    [...element.querySelectorAll('.cut')].every(reusable)
  );
}

/** Cards of the given elements that may be reused, by markup. */
function cardsByMarkup(elements: Iterable<Element>): Map<string, Element[]> {
  const byMarkup = new Map<string, Element[]>();
  for (const element of elements) {
    for (const card of element.querySelectorAll('.cut')) {
      const known = placedCards.get(card);
      if (!known || !reusable(card)) continue;
      const list = byMarkup.get(known.markup);
      if (list) list.push(card);
      else byMarkup.set(known.markup, [card]);
    }
  }
  return byMarkup;
}

function imagesBySource(cards: Iterable<Element[]>): Map<string, HTMLImageElement[]> {
  const bySource = new Map<string, HTMLImageElement[]>();
  for (const list of cards) {
    for (const card of list) {
      for (const img of card.querySelectorAll<HTMLImageElement>('img[data-img]')) {
        const src = shownPicture(img);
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
 *  decoded element of a replaced card when it showed the same picture.
 *  Pictures on screen are shown at their drawn size; print pages, which go
 *  into exports, keep the full pictures. */
function fillImages(card: Element, images: readonly string[], spare: Map<string, HTMLImageElement[]>, full: boolean): void {
  for (const slot of card.querySelectorAll<HTMLImageElement>('img[data-img]')) {
    const src = images[Number(slot.dataset.img)];
    if (src === undefined) continue;
    const old = spare.get(src)?.pop();
    if (old) {
      for (const name of old.getAttributeNames()) if (name !== 'src') old.removeAttribute(name);
      for (const attr of slot.attributes) old.setAttribute(attr.name, attr.value);
      slot.replaceWith(old);
    } else if (full) {
      slot.src = src;
    } else {
      showPicture(slot, src);
    }
  }
}

/** Fills the card slots inside `root` with the cards: reused ones where
 *  possible, the rest parsed together. */
function fillCards(
  root: ParentNode,
  cards: readonly CardPiece[],
  oldCards: Map<string, Element[]>,
  spareImages: () => Map<string, HTMLImageElement[]>,
  full = false,
): void {
  if (cards.length === 0) return;
  const reused = cards.map((piece) => {
    if (piece.fresh) return undefined;
    const candidates = oldCards.get(piece.markup.markup);
    const match = candidates?.find((card) => sameImages(placedCards.get(card)!.images, piece.images));
    if (match) candidates!.splice(candidates!.indexOf(match), 1);
    return match;
  });
  const fresh = cards.filter((_, i) => !reused[i]);
  let built: Element[] = [];
  if (fresh.length > 0) {
    const parsed = document.createElement('template');
    setHtml(parsed, html`${fresh.map((piece) => piece.markup)}`);
    built = [...parsed.content.children];
  }
  let next = 0;
  for (const slot of root.querySelectorAll<HTMLElement>('[data-card-slot]')) {
    const i = Number(slot.dataset.cardSlot);
    const piece = cards[i];
    let card = reused[i];
    if (!card) {
      card = built[next++];
      fillImages(card, piece.images, spareImages(), full);
    }
    placedCards.set(card, { markup: piece.markup.markup, images: piece.images });
    slot.replaceWith(card);
  }
}

/** Makes the container show exactly the given blocks, in order. */
export function placeBlocks(container: HTMLElement, blocks: readonly BoardBlock[]): void {
  const old = [...container.children];
  const keys = blocks.map(blockKey);
  const kept = new Set<Element>();
  const keptFor: (Element | undefined)[] = blocks.map((block, i) => {
    const match = old.find((element) => !kept.has(element) && sameBlock(element, keys[i], block));
    if (match) kept.add(match);
    return match;
  });

  // Cards and pictures of the blocks that go are material for the new ones.
  const leaving = old.filter((element) => !kept.has(element));
  const oldCards = cardsByMarkup(leaving);
  let spare: Map<string, HTMLImageElement[]> | null = null;
  const spareImages = () => (spare ??= imagesBySource(oldCards.values()));

  // Walk the container once: blocks already in place stay untouched; others
  // are inserted (or moved) before the cursor; whatever is left goes.
  let cursor: Element | null = container.firstElementChild;
  blocks.forEach((block, i) => {
    let element = keptFor[i];
    if (!element) {
      const parsed = document.createElement('template');
      setHtml(parsed, block.markup);
      element = parsed.content.firstElementChild!;
      fillCards(element, block.cards, oldCards, spareImages);
      placedBlocks.set(element, { key: keys[i], cards: block.cards });
    }
    if (element === cursor) cursor = cursor.nextElementSibling;
    else container.insertBefore(element, cursor);
  });
  while (cursor) {
    const gone: Element = cursor;
    cursor = cursor.nextElementSibling;
    gone.remove();
  }
}

/** A one-off render into an empty container (print pages): no reuse. */
export function placeFresh(container: HTMLElement, frame: SafeHtml, cards: readonly CardPiece[]): void {
  setHtml(container, frame);
  fillCards(container, cards, new Map(), () => new Map(), true);
}
