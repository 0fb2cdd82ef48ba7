/**
 * Conversion of the engine's UTF-8 byte offsets into the UTF-16 code-unit
 * offsets the interface's strings use, and the context slices around a hit.
 */

/** Width, in UTF-16 units, of the context shown on each side of a hit. */
export const DEFAULT_CONTEXT_WIDTH = 30;

function utf8Length(codePoint: number): number {
  if (codePoint <= 0x7f) return 1;
  if (codePoint <= 0x7ff) return 2;
  if (codePoint <= 0xffff) return 3;
  return 4;
}

/**
 * The UTF-16 offset in `text` of the UTF-8 byte offset `byteOffset`. Walks
 * code point by code point and stops before a code point that would carry the
 * byte count past the offset, so an offset inside a multi-byte character maps
 * to that character's start. Negative or non-numeric offsets count as 0.
 */
export function byteOffsetToUtf16(text: string, byteOffset: unknown): number {
  const target = typeof byteOffset === 'number' && Number.isFinite(byteOffset) && byteOffset > 0 ? byteOffset : 0;
  let bytes = 0;
  let units = 0;
  while (units < text.length && bytes < target) {
    const codePoint = text.codePointAt(units)!;
    const size = utf8Length(codePoint);
    if (bytes + size > target) break;
    bytes += size;
    units += codePoint > 0xffff ? 2 : 1;
  }
  return units;
}

/**
 * The text from `start - width` to `end + width`, with start clamped to the
 * text and end clamped between start and the text's end (an end of 0 means
 * start).
 */
export function contextSlice(text: string, start: number, end: number, width = DEFAULT_CONTEXT_WIDTH): string {
  const length = text.length;
  const from = Math.min(Math.max(0, Number(start) || 0), length);
  const rawEnd = Number(end) || 0;
  const to = Math.min(Math.max(from, rawEnd === 0 ? from : rawEnd), length);
  return text.slice(Math.max(0, from - width), Math.min(length, to + width));
}
