/**
 * The text engine's path methods, reached through its gateway global. Every
 * document operation cuts and cleans names here so that all callers agree.
 * While the engine is not ready the gateway throws; so do these, and the
 * operation that needed a path stops with that error.
 */

interface PathGateway {
  normalizePath(path: string): string;
  parentPath(path: string): string;
  basenamePath(path: string): string;
}

function gateway(method: keyof PathGateway): PathGateway {
  const found = (globalThis as { wasmTextEngineGateway?: Partial<PathGateway> }).wasmTextEngineGateway;
  if (!found || typeof found[method] !== 'function') throw new Error(`smart ${method} unavailable`);
  return found as PathGateway;
}

/** Cleans a name typed by the user (trim, leading "/", one ".md"/".txt"/".markdown" suffix). */
export function normalizePath(path: string): string {
  return gateway('normalizePath').normalizePath(path);
}

/** Everything before the last "/" (empty at the top level). */
export function parentPath(path: string): string {
  return gateway('parentPath').parentPath(path);
}

/** The last segment of a path. */
export function basenamePath(path: string): string {
  return gateway('basenamePath').basenamePath(path);
}

/** The path of `base` inside `folder` (the top level when `folder` is empty). */
export function joinPath(folder: string, base: string): string {
  return folder ? `${folder}/${base}` : base;
}
