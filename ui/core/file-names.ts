// File names made from texts a user typed (the project title, item titles).
// Two rules live side by side because stored names and peers rely on both:
// project folders, packages and exports keep every character but the few no
// file system accepts, each turned into "-"; pictures and text files saved for
// the user collapse every unsafe run (backslash and line breaks too) into "_"
// and are kept short.

/** Each slash, colon, asterisk, question mark, double quote, angle bracket and
 *  vertical bar becomes "-" (a backslash stays); the result is trimmed. */
export function titleFileName(text: string): string {
  return text.replace(/[/:*?"<>|]/g, '-').trim();
}

const maxSavedBase = 60;

/** Every run of backslashes, slashes, colons, asterisks, question marks, double
 *  quotes, angle brackets, vertical bars and line breaks becomes one "_"; the
 *  result is trimmed, falls back to `fallback` when empty, and is cut to 60
 *  characters (by code point, so an emoji is never split). */
export function savedFileBase(name: string, fallback: string): string {
  const cleaned = name.replace(/[\\/:*?"<>|\r\n]+/g, '_').trim() || fallback;
  return Array.from(cleaned).slice(0, maxSavedBase).join('');
}
