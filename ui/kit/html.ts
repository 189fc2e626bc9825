// Markup is only ever built through `html`, which escapes every interpolated
// value. Documents arrive from other people's machines, so no text in them may
// turn into elements or script. Markup that is already safe passes through
// only as a `SafeHtml` value: made by `html` itself, or by `trusted` for the
// rare fixed fragment written in this code base.

const maker = Symbol('SafeHtml maker');

export class SafeHtml {
  readonly markup: string;
  /** Only `html` and `trusted` below hold the key. */
  constructor(key: typeof maker, markup: string) {
    if (key !== maker) throw new TypeError('SafeHtml is made by html`…` or trusted()');
    this.markup = markup;
  }

  toString(): string {
    return this.markup;
  }
}

const entities: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#39;',
};

/** Escapes text for element content and quoted attribute values alike. */
export function escapeHtml(value: unknown): string {
  return asText(value).replace(/[&<>"']/g, (c) => entities[c]);
}

/** Document fields may hold anything a hand-edited file put there; views show
 *  such values as text rather than failing on them. */
export function asText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value === null || value === undefined) return '';
  try {
    return String(value);
  } catch {
    // An object whose "toString" key is not a function ({"toString": 1}).
    return '';
  }
}

function piece(value: unknown): string {
  if (value instanceof SafeHtml) return value.markup;
  if (Array.isArray(value)) return value.map(piece).join('');
  if (value === null || value === undefined || value === false) return '';
  return escapeHtml(value);
}

export function html(strings: TemplateStringsArray, ...values: unknown[]): SafeHtml {
  let out = strings[0];
  for (let i = 0; i < values.length; i += 1) out += piece(values[i]) + strings[i + 1];
  return new SafeHtml(maker, out);
}

/** A fixed fragment written in this code base (never text from a document). */
export function trusted(markup: string): SafeHtml {
  return new SafeHtml(maker, markup);
}

/** Replaces an element's content. The one place that writes markup. */
export function setHtml(element: Element, fragment: SafeHtml): void {
  element.innerHTML = fragment.markup;
}

/** Builds one element from a fragment whose top level is a single element. */
export function htmlElement<T extends Element = HTMLElement>(fragment: SafeHtml): T {
  const holder = document.createElement('template');
  holder.innerHTML = fragment.markup;
  return holder.content.firstElementChild as T;
}

/** Pictures in a project are embedded `data:` images. Anything else (a web
 *  address a hand-edited file slipped in) would make the page reach out to the
 *  network, so it is not shown. */
export function imageSrc(ref: unknown): string {
  return typeof ref === 'string' && /^data:image\//i.test(ref) ? ref : '';
}
