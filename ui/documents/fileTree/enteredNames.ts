/**
 * Cleaning of names the user types into the file dialogs. The engine's
 * `normalizePath` trims white space, one leading "/" and one ".md" / ".txt" /
 * ".markdown" suffix; on top of that, slashes at the ends and repeated
 * slashes are removed, so "docs/" or "/notes//a.md/" cannot create a record
 * with an empty name segment. DOM-free.
 */

/** Cleans a typed path: no empty segments, no slashes at the ends, then the engine's normalisation. */
export function cleanEnteredPath(text: string, normalizePath: (path: string) => string): string {
  const joined = String(text ?? '')
    .split('/')
    .map((segment) => segment.trim())
    .filter((segment) => segment !== '')
    .join('/');
  return joined === '' ? '' : normalizePath(joined);
}

/** Whether a single name (rename) would create folders: it still contains "/" after cleaning. */
export function containsSeparator(name: string): boolean {
  return name.includes('/');
}
