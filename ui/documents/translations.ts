/**
 * The interface language and the translation lookup (`i18n`).
 */
import type { Language } from './fileRecord';

/** Local-store key of the interface language. */
export const LANGUAGE_KEY = 'vditor_language';

/** Translation lookup over the Chinese and English tables. */
export const i18n = {
  init(): Language { throw new Error('not implemented'); },
  getLanguage(): Language { throw new Error('not implemented'); },
  setLanguage(language: string): void { throw new Error('not implemented'); },
  t(key: string): string { throw new Error('not implemented'); },
  has(key: string): boolean { throw new Error('not implemented'); },
  tOr(key: string, fallback?: string): string { throw new Error('not implemented'); },
};

/** Picks the English or Chinese text of an inline message by the current language. */
export function pickText(zh: string, en: string): string { throw new Error('not implemented'); }
