// Failures reach the page in two shapes: the host rejects with its own text,
// page code throws an Error. Messages show either the same way.

/** The text of a failure, whatever was thrown. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
