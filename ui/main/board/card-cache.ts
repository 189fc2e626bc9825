// Placing a rendered board into the page without redoing what is already there.
//
// The board is rendered from the store on every change, but parsing the
// markup of a few hundred cards, laying them out again and decoding their
// frames again each time would cost several frames. So the board is rendered
// as blocks (the tab bar, the switches, the VO panel, one block per page),
// each page as cards, and each card as parts (its head, its frame box, each
// of its text lines), each to its own markup:
//   - a card already on the page for the same cut keeps its element, wherever
//     it moves; of its parts, those whose markup and pictures are unchanged
//     keep their elements, and only the parts that changed are parsed anew
//     (all of them in one go, across the board);
//   - a block whose own markup is unchanged and whose cards keep their
//     elements stays in place untouched, so the browser keeps what it knows
//     about its layout (pages out of view are not laid out again at all);
//   - a new frame box takes over the picture element of one that went and
//     showed the same picture.
// Pictures on screen are small copies made at their drawn size (see
// kit/thumbnails.ts); print pages keep the document's full pictures.
// The result is the page a fresh render gives; only the work differs.
import { html, setHtml, type SafeHtml } from '../../kit/html';
import { showPicture, shownPicture } from '../../kit/thumbnails';

export interface CardPart {
  /** One element; pictures appear as `<img data-img="n">` slots. */
  markup: SafeHtml;
  /** The pictures of the part, by slot number (large `data:` URLs). */
  images: string[];
}

export interface CardPiece {
  /** The cut the card shows. */
  cut: string;
  className: string;
  /** The card's children, in order. */
  parts: CardPart[];
  /** Replay the number's flash: its head must be built anew. */
  fresh: boolean;
}

export interface BoardBlock {
  /** One top-level element; cards appear as `cardSlot(n)` placeholders. */
  markup: SafeHtml;
  cards: CardPiece[];
}

interface PlacedPart {
  markup: string;
  images: readonly string[];
  element: Element;
}

const placedCards = new WeakMap<Element, { cut: string; parts: PlacedPart[] }>();
const placedBlocks = new WeakMap<Element, { markup: string; cards: readonly Element[] }>();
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

function cardMarkup(piece: CardPiece): SafeHtml {
  return html`<div class="${piece.className}" data-cut="${piece.cut}">${piece.parts.map((part) => part.markup)}</div>`;
}

function sameImages(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((src, i) => src === b[i]);
}

function reusable(element: Element, focused = document.activeElement): boolean {
  return !touched.has(element) && !(focused && focused !== document.body && element.contains(focused));
}

/** Markup parsed in one go: each entry asks for one element. */
class Batch {
  private readonly markups: SafeHtml[] = [];
  private readonly waiting: ((element: Element) => void)[] = [];

  add(markup: SafeHtml, take: (element: Element) => void): void {
    this.markups.push(markup);
    this.waiting.push(take);
  }

  parse(): void {
    if (this.markups.length === 0) return;
    const parsed = document.createElement('template');
    setHtml(parsed, html`${this.markups}`);
    const elements = [...parsed.content.children];
    this.waiting.forEach((take, i) => take(elements[i]));
  }
}

/** Picture elements of parts that went, by the picture they show: a new
 *  part showing the same picture takes one over instead of decoding it. */
class SparePictures {
  private readonly bySource = new Map<string, HTMLImageElement[]>();

  add(element: Element): void {
    for (const img of element.querySelectorAll<HTMLImageElement>('img[data-img]')) {
      const src = shownPicture(img);
      if (src === undefined) continue;
      const same = this.bySource.get(src);
      if (same) same.push(img);
      else this.bySource.set(src, [img]);
    }
  }

  take(src: string): HTMLImageElement | undefined {
    return this.bySource.get(src)?.pop();
  }
}

/** Gives each picture slot of a new part its picture, moving in a spare
 *  element that showed the same picture. Pictures on screen are shown at
 *  their drawn size; print pages, which go into exports, keep the full
 *  pictures. */
function fillImages(part: Element, images: readonly string[], spare: SparePictures, full: boolean): void {
  if (images.length === 0) return;
  for (const slot of part.querySelectorAll<HTMLImageElement>('img[data-img]')) {
    const src = images[Number(slot.dataset.img)];
    if (src === undefined) continue;
    const old = spare.take(src);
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

/** Makes `parent` hold exactly `children`, in order, moving only what is
 *  out of place. What goes is removed first: an element that stays is never
 *  taken out and put back just to pass one that goes, as that would make
 *  the browser treat it as new (a page skipped off screen would be laid
 *  out once more to find out whether it is on screen). */
function arrange(parent: Element, children: readonly Element[]): void {
  const wanted = new Set(children);
  for (let child = parent.firstElementChild; child; ) {
    const next: Element | null = child.nextElementSibling;
    if (!wanted.has(child)) child.remove();
    child = next;
  }
  let cursor: Element | null = parent.firstElementChild;
  for (const child of children) {
    if (child === cursor) cursor = cursor.nextElementSibling;
    else parent.insertBefore(child, cursor);
  }
}

/** Brings a card already on the page up to `piece`: its own attributes, and
 *  the parts that changed (queued on `batch`). Returns the work left once
 *  the batch is parsed. */
function patchCard(card: Element, piece: CardPiece, batch: Batch, spare: SparePictures, focused: Element | null): (full: boolean) => void {
  const before = placedCards.get(card)!;
  // A handler may have left classes or an inline style on the card itself.
  if (touched.has(card)) {
    for (const name of card.getAttributeNames()) if (name !== 'class' && name !== 'data-cut') card.removeAttribute(name);
    touched.delete(card);
  }
  if (card.getAttribute('class') !== piece.className) card.setAttribute('class', piece.className);
  if (card.getAttribute('data-cut') !== piece.cut) card.setAttribute('data-cut', piece.cut);

  const used = new Set<PlacedPart>();
  const parts: PlacedPart[] = [];
  const built: { index: number; element?: Element }[] = [];
  let from = 0;
  piece.parts.forEach((part, index) => {
    const markup = part.markup.markup;
    let match: PlacedPart | undefined;
    if (!(index === 0 && piece.fresh)) {
      for (let k = from; k < before.parts.length; k += 1) {
        const old = before.parts[k];
        if (old.markup === markup && sameImages(old.images, part.images) && old.element.parentElement === card && reusable(old.element, focused)) {
          match = old;
          from = k + 1;
          break;
        }
      }
    }
    if (match) {
      used.add(match);
      parts.push(match);
    } else {
      const slot: { index: number; element?: Element } = { index };
      built.push(slot);
      parts.push({ markup, images: part.images, element: card });
      batch.add(part.markup, (element) => (slot.element = element));
    }
  });
  for (const old of before.parts) if (!used.has(old) && old.images.length > 0) spare.add(old.element);

  return (full) => {
    for (const slot of built) {
      const element = slot.element!;
      fillImages(element, piece.parts[slot.index].images, spare, full);
      parts[slot.index] = { ...parts[slot.index], element };
    }
    if (built.length > 0 || card.childElementCount !== parts.length) arrange(card, parts.map((part) => part.element));
    placedCards.set(card, { cut: piece.cut, parts });
  };
}

/** Whether a card on the page already shows `piece` exactly (most cards, on
 *  most renders): checked without building anything. */
function showsAlready(card: Element, piece: CardPiece, focused: Element | null): boolean {
  const before = placedCards.get(card)!;
  if (piece.fresh || touched.has(card) || before.parts.length !== piece.parts.length || card.childElementCount !== piece.parts.length) return false;
  if (card.getAttribute('class') !== piece.className) return false;
  return piece.parts.every((part, i) => {
    const old = before.parts[i];
    return old.markup === part.markup.markup && sameImages(old.images, part.images) && old.element.parentElement === card && reusable(old.element, focused);
  });
}

/** A card built anew from its markup (queued on `batch`). */
function buildCard(piece: CardPiece, batch: Batch, spare: SparePictures, done: (card: Element) => void): (full: boolean) => void {
  let card: Element | undefined;
  batch.add(cardMarkup(piece), (element) => (card = element));
  return (full) => {
    const children = [...card!.children];
    const parts = piece.parts.map((part, i) => {
      fillImages(children[i], part.images, spare, full);
      return { markup: part.markup.markup, images: part.images, element: children[i] };
    });
    placedCards.set(card!, { cut: piece.cut, parts });
    done(card!);
  };
}

/** The elements of the given cards: cards on the page (under `old`) are
 *  patched, the rest built, all parsing done in one go. */
function cardElements(cards: readonly CardPiece[], old: Iterable<Element>, full: boolean): Element[] {
  const onPage = new Map<string, Element>();
  for (const card of old) {
    const known = placedCards.get(card);
    if (known && !onPage.has(known.cut)) onPage.set(known.cut, card);
  }
  const batch = new Batch();
  const spare = new SparePictures();
  const focused = document.activeElement;
  const elements: Element[] = [];
  const finish: ((full: boolean) => void)[] = [];
  cards.forEach((piece, i) => {
    const card = onPage.get(piece.cut);
    if (card) {
      onPage.delete(piece.cut);
      elements[i] = card;
      if (!showsAlready(card, piece, focused)) finish.push(patchCard(card, piece, batch, spare, focused));
    } else {
      finish.push(buildCard(piece, batch, spare, (built) => (elements[i] = built)));
    }
  });
  // Cards that go leave their pictures to the new ones.
  for (const card of onPage.values()) spare.add(card);
  batch.parse();
  finish.forEach((done) => done(full));
  return elements;
}

/** Puts the cards into the card slots inside `root`, in slot order. */
function fillSlots(root: ParentNode, cards: readonly Element[]): void {
  for (const slot of root.querySelectorAll<HTMLElement>('[data-card-slot]')) slot.replaceWith(cards[Number(slot.dataset.cardSlot)]);
}

/** Brings a block on the page (`element`) over to the block's new markup
 *  (`fresh`, parsed, with card slots) in place, when the two differ only in
 *  text and in which cards fill the card positions: the texts are brought
 *  over and the cards put in their slots. A page whose label changed, or
 *  whose cards were reordered, added or removed, thus keeps its element,
 *  and with it what the browser knows of its layout (a page off screen is
 *  not laid out again). Returns the change to make, or null when they
 *  differ in anything else. All blocks are compared before any is changed:
 *  putting a card into its new block takes it out of its old one. */
function patchBlock(element: Element, fresh: Element, cards: readonly Element[], focused: Element | null): (() => void) | null {
  const texts: [Text, string][] = [];
  const orders: [Element, Element[]][] = [];
  const isCardPosition = (a: Node, b: Node) => (b instanceof Element && b.hasAttribute('data-card-slot')) || (a instanceof Element && placedCards.has(a));
  const same = (a: Node, b: Node): boolean => {
    if (a.nodeType !== b.nodeType) return false;
    if (a instanceof Text) {
      if (a.data !== (b as Text).data) texts.push([a, (b as Text).data]);
      return true;
    }
    if (a instanceof Element) {
      const e = b as Element;
      if (a === focused || a.tagName !== e.tagName || a.attributes.length !== e.attributes.length) return false;
      for (const attr of e.attributes) if (a.getAttribute(attr.name) !== attr.value) return false;
    }
    const x = a.childNodes;
    const y = b.childNodes;
    if (x.length !== y.length) return false;
    let order: Element[] | null = null;
    for (let i = 0; i < x.length; i += 1) {
      if (isCardPosition(x[i], y[i])) {
        // Card positions are filled anew; they hold elements only.
        if (!(a instanceof Element) || !(x[i] instanceof Element) || !(y[i] instanceof Element) || a.childElementCount !== x.length) return false;
        order ??= [...a.children];
        const slot = (y[i] as Element).getAttribute('data-card-slot');
        order[i] = slot === null ? (y[i] as Element) : cards[Number(slot)];
      } else if (!same(x[i], y[i])) return false;
    }
    if (order) orders.push([a as Element, order]);
    return true;
  };
  if (!same(element, fresh)) return null;
  return () => {
    for (const [text, data] of texts) text.data = data;
    for (const [parent, order] of orders) arrange(parent, order);
  };
}

/** Makes the container show exactly the given blocks, in order. */
export function placeBlocks(container: HTMLElement, blocks: readonly BoardBlock[]): void {
  const old = [...container.children];
  const oldCards = old.flatMap((element) => (placedBlocks.get(element)?.cards ?? []).filter((card) => element.contains(card)));
  const all = cardElements(blocks.flatMap((block) => block.cards), oldCards, false);
  const focused = document.activeElement;
  // Blocks that hold cards (the pages) are matched in order, the n-th with
  // the n-th, when they share a card (another film or another document is
  // built anew); the others by their markup.
  const oldPages = old.filter((element) => (placedBlocks.get(element)?.cards.length ?? 0) > 0);
  const sharesCard = (element: Element | undefined, cards: readonly Element[]) =>
    !!element && placedBlocks.get(element)!.cards.some((card) => cards.includes(card));
  let pageIndex = 0;
  let next = 0;
  const kept = new Set<Element>();
  const changes: (() => void)[] = [];
  const elements = blocks.map((block) => {
    const cards = all.slice(next, (next += block.cards.length));
    const markup = block.markup.markup;
    const page = cards.length > 0 ? oldPages[pageIndex++] : undefined;
    const match =
      cards.length > 0
        ? sharesCard(page, cards)
          ? page
          : undefined
        : old.find((element) => !kept.has(element) && placedBlocks.get(element)?.cards.length === 0 && placedBlocks.get(element)!.markup === markup);
    const known = match && !kept.has(match) ? placedBlocks.get(match) : undefined;
    if (
      match &&
      known &&
      known.markup === markup &&
      reusable(match, focused) &&
      known.cards.length === cards.length &&
      known.cards.every((card, i) => card === cards[i] && match.contains(card))
    ) {
      kept.add(match);
      return match;
    }
    const parsed = document.createElement('template');
    setHtml(parsed, block.markup);
    const element = parsed.content.firstElementChild!;
    const patch = match && known && cards.length > 0 ? patchBlock(match, element, cards, focused) : null;
    if (patch) {
      kept.add(match!);
      changes.push(patch);
      placedBlocks.set(match!, { markup, cards });
      return match!;
    }
    changes.push(() => fillSlots(element, cards));
    placedBlocks.set(element, { markup, cards });
    return element;
  });
  for (const change of changes) change();
  arrange(container, elements);
}

/** A one-off render into an empty container (print pages): no reuse. */
export function placeFresh(container: HTMLElement, frame: SafeHtml, cards: readonly CardPiece[]): void {
  setHtml(container, frame);
  fillSlots(container, cardElements(cards, [], true));
}
