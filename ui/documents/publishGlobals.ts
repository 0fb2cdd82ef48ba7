/**
 * Puts the document layer's state and operations on the page's global object,
 * where the other modules find them by name.
 */

/** Publishes the globals onto `target` (the window). */
export function publishDocumentGlobals(target: Record<string, unknown> = globalThis as unknown as Record<string, unknown>): void {
  throw new Error('not implemented');
}
