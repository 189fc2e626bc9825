// The saved text of a document, made in pieces.
//
// A project with a few hundred frames is tens of megabytes of JSON, nearly
// all of it picture data. Made in one `JSON.stringify` call it freezes the
// page for the better part of a second on every autosave, which the producer
// feels as keys that stop answering. Made piece by piece (one top-level
// field, or one element of a top-level list, at a time) the caller can hand
// the thread back between pieces. Joined, the pieces are exactly the text
// `JSON.stringify(value, null, 2)` gives, so the file on disk does not depend
// on which way it was written.

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return (proto === Object.prototype || proto === null) && typeof (value as { toJSON?: unknown }).toJSON !== 'function';
}

/** `JSON.stringify(value, null, 2)` of a value standing `depth` levels deep.
 *  Strings are written with their line breaks escaped, so every raw line
 *  break in the text is one of the layout's and takes the deeper indent. */
function nested(value: unknown, depth: number): string | undefined {
  const text = JSON.stringify(value, null, 2) as string | undefined;
  if (text === undefined || depth === 0 || !text.includes('\n')) return text;
  return text.replace(/\n/g, '\n' + '  '.repeat(depth));
}

/** What JSON writes other than as itself inside a string (quotes, backslashes,
 *  control characters, and surrogates, of which lone ones are escaped). */
const needsEscape = /["\\\u0000-\u001f\ud800-\udfff]/;

/** Texts this long that need no escaping are handed on as they are (a
 *  picture's data URL, most of a document), not copied into a larger piece:
 *  writing the document then makes no new copy of its pictures at all. */
const ownPieceLength = 1024;

/** The pieces of `nested(element, 2)` for a plain object in a top-level list:
 *  one per field, and a long text that needs no escaping as a piece of its own. */
function* objectElementPieces(element: Record<string, unknown>, lead: string): Generator<string, void, undefined> {
  let first = true;
  for (const key of Object.keys(element)) {
    const field = element[key];
    const head = `${first ? `${lead}{` : ','}\n      ${JSON.stringify(key)}: `;
    if (typeof field === 'string' && field.length >= ownPieceLength && !needsEscape.test(field)) {
      first = false;
      yield head + '"';
      yield field;
      yield '"';
      continue;
    }
    const text = nested(field, 3);
    if (text === undefined) continue;
    first = false;
    yield head + text;
  }
  yield first ? `${lead}{}` : '\n    }';
}

/** The pieces of `JSON.stringify(value, null, 2)`, in order. */
export function* documentJsonPieces(value: unknown): Generator<string, void, undefined> {
  if (!isPlainObject(value)) {
    yield JSON.stringify(value, null, 2) ?? '';
    return;
  }
  let first = true;
  for (const key of Object.keys(value)) {
    const field = value[key];
    const head = `${first ? '{' : ','}\n  ${JSON.stringify(key)}: `;
    if (Array.isArray(field) && field.length > 0 && Object.getPrototypeOf(field) === Array.prototype) {
      first = false;
      for (let i = 0; i < field.length; i++) {
        const lead = `${i === 0 ? `${head}[` : ','}\n    `;
        const element: unknown = field[i];
        if (isPlainObject(element)) {
          yield* objectElementPieces(element, lead);
          continue;
        }
        // A list element that JSON has no form for is written as null.
        yield lead + (nested(element, 2) ?? 'null');
      }
      yield '\n  ]';
      continue;
    }
    const text = nested(field, 1);
    if (text === undefined) continue; // undefined and functions are left out, as JSON leaves them
    first = false;
    yield head + text;
  }
  yield first ? '{}' : '\n}';
}

/** The same text as a JSON string literal's inside (quotes left off), piece
 *  by piece: escaping a text is a character-by-character rule, so the
 *  escaped pieces join into the escaped whole. A piece with nothing to
 *  escape is its own escaped form, and is not copied. */
export function escapedJsonPiece(piece: string): string {
  return needsEscape.test(piece) ? JSON.stringify(piece).slice(1, -1) : piece;
}
