/**
 * Loads modules needed by one command only (share, export, print, AI,
 * pickers, converters, the debug console) on first use. The loading promise is
 * kept so every later use shares it; a failed load is forgotten so the next
 * use tries again.
 */

const loads = new Map<string, Promise<unknown>>();

/** Loads the feature `name` through `importer` once; a failure is retried on the next call. */
export function loadFeature<T>(name: string, importer: () => Promise<T>): Promise<T> {
  let pending = loads.get(name) as Promise<T> | undefined;
  if (!pending) {
    pending = Promise.resolve()
      .then(importer)
      .catch((error) => {
        loads.delete(name);
        throw error;
      });
    loads.set(name, pending);
  }
  return pending;
}

/** Whether a load of `name` is pending or done (tests and diagnostics). */
export function isFeatureLoading(name: string): boolean {
  return loads.has(name);
}
