/**
 * The interface language and the translation lookup (`i18n`).
 *
 * The tables are ordered lists of (key, text) definitions, one per language,
 * with the same keys in the same order. A key defined twice takes its later
 * text and keeps its first position, as an object literal would.
 */
import type { Language } from './fileRecord';
import { hasLocalStore, getLocalStore } from './localStoreBoot';
import { zhDefinitions } from './i18n/zh';
import { enDefinitions } from './i18n/en';

/** Local-store key of the interface language. */
export const LANGUAGE_KEY = 'vditor_language';

/** Builds a lookup map from ordered definitions (later definitions win). */
export function buildTable(definitions: readonly (readonly [string, string])[]): Map<string, string> {
  const table = new Map<string, string>();
  for (const [key, text] of definitions) table.set(key, text);
  return table;
}

const tables: Record<Language, Map<string, string>> = {
  zh: buildTable(zhDefinitions),
  en: buildTable(enDefinitions),
};

let currentLanguage: Language = 'zh';

function isLanguage(value: unknown): value is Language {
  return value === 'zh' || value === 'en';
}

function applyDocumentLanguage(language: Language): void {
  const root = globalThis.document?.documentElement;
  if (root) root.lang = language === 'zh' ? 'zh-CN' : 'en';
}

function readStoredLanguage(): string | null {
  return hasLocalStore() ? getLocalStore().getItem(LANGUAGE_KEY) : null;
}

function writeStoredLanguage(language: Language): void {
  if (!hasLocalStore()) return;
  try {
    getLocalStore().setItem(LANGUAGE_KEY, language);
  } catch (error) {
    console.error('[i18n] could not store the language:', error);
  }
}

/** Translation lookup over the Chinese and English tables. */
export const i18n = {
  /** Reads the stored language ("zh" when absent or unknown, written back) and applies it to the page. */
  init(): Language {
    const stored = readStoredLanguage();
    if (isLanguage(stored)) {
      currentLanguage = stored;
    } else {
      currentLanguage = 'zh';
      writeStoredLanguage('zh');
    }
    applyDocumentLanguage(currentLanguage);
    return currentLanguage;
  },

  /** The current language. */
  getLanguage(): Language {
    return currentLanguage;
  },

  /** Makes "zh" or "en" current and stores it; anything else is ignored with a warning. */
  setLanguage(language: string): void {
    if (!isLanguage(language)) {
      console.warn('Invalid language:', language);
      return;
    }
    currentLanguage = language;
    writeStoredLanguage(language);
    applyDocumentLanguage(language);
  },

  /** The current language's text; a missing or empty text logs and returns the key. */
  t(key: string): string {
    const text = tables[currentLanguage].get(key);
    if (!text) {
      console.warn('Translation not found for key:', key);
      return key;
    }
    return text;
  },

  /** Whether the current language's table has the key. */
  has(key: string): boolean {
    return tables[currentLanguage].has(key);
  },

  /** The text when the current table has the key, else the fallback (or the key). */
  tOr(key: string, fallback?: string): string {
    const text = tables[currentLanguage].get(key);
    if (text !== undefined) return text;
    return fallback ?? key;
  },
};

/** Looks a key up (shorthand used by the views). */
export function t(key: string): string {
  return i18n.t(key);
}

/** Picks the text of an inline bilingual message: English for "en", Chinese otherwise. */
export function pickText(zh: string, en: string): string {
  return currentLanguage === 'en' ? en : zh;
}

/** Replaces the first occurrence of each {placeholder} by its value. */
export function fillPlaceholders(text: string, values: Record<string, string | number>): string {
  let result = text;
  for (const [name, value] of Object.entries(values)) result = result.replace(`{${name}}`, () => String(value));
  return result;
}
