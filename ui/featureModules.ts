/**
 * Feature modules that load on first use, by key. Each entry is a static
 * `import()` so the bundler splits the module into its own chunk; loading
 * goes through `loadFeature`, which keeps the promise and forgets a failure.
 * Features add their entry here when they exist.
 */
import { loadFeature } from './lazyFeatures';

const importers: Record<string, () => Promise<unknown>> = {};

/** Whether a module is known under `key`. */
export function hasFeatureModule(key: string): boolean {
  return Object.prototype.hasOwnProperty.call(importers, key);
}

/** Loads the module `key` once per page; rejects for an unknown key. */
export function loadFeatureModule(key: string): Promise<unknown> {
  const importer = importers[key];
  if (!importer) return Promise.reject(new Error(`unknown feature module: ${key}`));
  return loadFeature(key, importer);
}

/** Registers (or replaces) the importer of `key`; used by tests and late features. */
export function registerFeatureModule(key: string, importer: () => Promise<unknown>): void {
  importers[key] = importer;
}
