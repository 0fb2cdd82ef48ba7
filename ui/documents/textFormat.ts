/**
 * Small text helpers shared by every view.
 */

/** "0 Bytes", "1.5 KB", ... up to GB, at most two decimals. */
export function formatFileSize(bytes: number): string { throw new Error('not implemented'); }

/** Replaces &, <, >, " and ' by HTML character references. */
export function escapeHtml(text: unknown): string { throw new Error('not implemented'); }
