/**
 * The page's shared names. Every operation and piece of state the interface's
 * modules share by name is published on `window` through `publishGlobals`, so
 * the types in `globals.d.ts` are the one list of what exists. The helpers
 * here call optional operations only when they exist, as callers must.
 */

/** The page's global object, typed with the shared names. */
export function appWindow(): Window & typeof globalThis {
  return (typeof window !== 'undefined' ? window : globalThis) as Window & typeof globalThis;
}

/** Window plus the names declared as page globals in globals.d.ts. */
type AppScope = Window & typeof globalThis;
type PublishableName = keyof AppScope & string;

/** Publishes shared names on the window. */
export function publishGlobals(entries: { [K in PublishableName]?: AppScope[K] }): void {
  const target = appWindow() as unknown as Record<string, unknown>;
  for (const [name, value] of Object.entries(entries)) target[name] = value;
}

/**
 * Calls the window operation `name` with `args` when it exists and returns its
 * result; returns undefined when no module has published it.
 */
export function callIfPresent(name: PublishableName, ...args: unknown[]): unknown {
  const operation = (appWindow() as unknown as Record<string, unknown>)[name];
  return typeof operation === 'function' ? (operation as (...a: unknown[]) => unknown)(...args) : undefined;
}

/** Whether the window operation `name` exists. */
export function hasOperation(name: PublishableName): boolean {
  return typeof (appWindow() as unknown as Record<string, unknown>)[name] === 'function';
}

/** The current interface language, "zh" unless the translations say "en". */
export function currentLanguage(): 'zh' | 'en' {
  const i18n = (appWindow() as unknown as { i18n?: { getLanguage?: () => string } }).i18n;
  try {
    return i18n?.getLanguage?.() === 'en' ? 'en' : 'zh';
  } catch {
    return 'zh';
  }
}

/** Picks the English or Chinese text of an inline message by the current language. */
export function inlineText(zh: string, en: string): string {
  return currentLanguage() === 'en' ? en : zh;
}

/** The translated text of `key`, or `fallback` when the translations are not loaded or lack it. */
export function translate(key: string, fallback: string): string {
  const i18n = (appWindow() as unknown as { i18n?: { has?: (k: string) => boolean; t?: (k: string) => string } }).i18n;
  try {
    if (i18n?.has?.(key) && i18n.t) return i18n.t(key);
  } catch {
    // translations not ready: use the fallback
  }
  return fallback;
}

/** Shows a toast through `showMessage` when present; logs otherwise. */
export function notify(text: string, type: 'info' | 'success' | 'warning' | 'error' = 'info'): void {
  if (hasOperation('showMessage' as PublishableName)) callIfPresent('showMessage' as PublishableName, text, type);
  else (type === 'error' ? console.error : console.log)(text);
}
