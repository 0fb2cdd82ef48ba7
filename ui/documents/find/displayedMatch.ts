/**
 * Mapping a match in the Markdown source to the same place in the rich
 * editor's displayed text, where marks like "**" or "#" are not shown. The
 * displayed text is searched for the query itself and one of its
 * occurrences is chosen. DOM-free.
 */

/** Occurrences searched on each side of the estimated one. */
export const NEIGHBOUR_WINDOW = 8;

/**
 * Start offsets of the query in `displayed`: case-insensitive by lower-casing
 * both, stepping by the query's length, so occurrences never overlap.
 */
export function displayedOccurrences(displayed: string, query: string): number[] {
  const needle = query.toLowerCase();
  if (!needle) return [];
  const haystack = displayed.toLowerCase();
  // Lower-casing can change lengths (e.g. "İ"); offsets are only valid when it did not.
  if (haystack.length !== displayed.length) return [];
  const starts: number[] = [];
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.length)) starts.push(at);
  return starts;
}

/** The source match being shown. */
export interface SourceMatchPosition {
  /** Index of the match among the source matches, and how many there are. */
  index: number;
  count: number;
  /** Its start in the source text and the source text's length. */
  start: number;
  sourceLength: number;
}

/**
 * Chooses the displayed occurrence for a source match: the same index when
 * both lists are equally long; otherwise the occurrence nearest to the
 * estimated position (source start scaled to the displayed length) among
 * the up to 8 on each side of the proportional index (the first on ties).
 * Returns -1 when there is none.
 */
export function pickDisplayedOccurrence(match: SourceMatchPosition, occurrences: readonly number[], displayedLength: number): number {
  if (occurrences.length === 0) return -1;
  if (occurrences.length === match.count) return Math.min(Math.max(match.index, 0), occurrences.length - 1);
  const estimate = match.sourceLength > 0 ? (match.start * displayedLength) / match.sourceLength : 0;
  const proportional = match.count > 0 ? Math.round((match.index * occurrences.length) / match.count) : 0;
  const centre = Math.min(Math.max(proportional, 0), occurrences.length - 1);
  let best = Math.max(0, centre - NEIGHBOUR_WINDOW);
  const last = Math.min(occurrences.length - 1, centre + NEIGHBOUR_WINDOW);
  for (let i = best + 1; i <= last; i += 1) {
    if (Math.abs(occurrences[i] - estimate) < Math.abs(occurrences[best] - estimate)) best = i;
  }
  return best;
}

/** Index of the match whose start is nearest to `start` (the first of equally near ones), or -1. */
export function nearestMatchIndex(matches: readonly { start: number }[], start: number): number {
  let best = -1;
  for (let i = 0; i < matches.length; i += 1) {
    if (best < 0 || Math.abs(matches[i].start - start) < Math.abs(matches[best].start - start)) best = i;
  }
  return best;
}
