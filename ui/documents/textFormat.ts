/**
 * Small text helpers shared by every view. DOM-free.
 */

const SIZE_UNITS = ['Bytes', 'KB', 'MB', 'GB'] as const;

/**
 * "0 Bytes" for 0; otherwise the size in the largest unit up to GB in which it
 * is at least 1, with at most two decimals and no trailing zeros ("1.5 KB").
 * Sizes that are not a finite, non-negative number count as 0.
 */
export function formatFileSize(bytes: number): string {
  if (typeof bytes !== 'number' || !Number.isFinite(bytes) || bytes <= 0) return '0 Bytes';
  let unit = 0;
  let value = bytes;
  while (value >= 1024 && unit < SIZE_UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  let rounded = Math.round(value * 100) / 100;
  // 1048575 bytes would otherwise round to "1024 KB".
  if (rounded >= 1024 && unit < SIZE_UNITS.length - 1) {
    rounded = Math.round((rounded / 1024) * 100) / 100;
    unit += 1;
  }
  return `${rounded} ${SIZE_UNITS[unit]}`;
}

const HTML_REFERENCES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#39;',
};

/** Replaces &, <, >, " and ' by HTML character references; null and undefined give "". */
export function escapeHtml(text: unknown): string {
  if (text === null || text === undefined) return '';
  return String(text).replace(/[&<>"']/g, (char) => HTML_REFERENCES[char]);
}
