/**
 * Locating the text engine's loader script and compiled code file. Addresses
 * carry a build version token so caches can keep them until the next build.
 */

/** Build version token added as the `v` query parameter. */
export const ENGINE_VERSION_TOKEN = 'v420';

/** Where the build places the loader, tried in order. */
export const DEFAULT_LOADER_CANDIDATES = [
  './wasm_text_engine/text_engine.js',
  './wasm_text_engine/dist/text_engine.js',
] as const;

/** `address` with `v` set to `token` unless it already has a `v` parameter. */
export function withVersionToken(address: string, token: string = ENGINE_VERSION_TOKEN): string {
  const url = new URL(address);
  if (!url.searchParams.has('v')) url.searchParams.set('v', token);
  return url.href;
}

/** The absolute, versioned candidate addresses for a start-up run. */
export function loaderCandidates(pageAddress: string, modulePath?: string, token = ENGINE_VERSION_TOKEN): string[] {
  const paths = modulePath ? [modulePath] : [...DEFAULT_LOADER_CANDIDATES];
  return paths.map((path) => withVersionToken(new URL(path, pageAddress).href, token));
}

/**
 * The first candidate that answers successfully with something other than an
 * HTML page (a server's fallback page must never be taken for the loader).
 * Requests bypass caches; a network error only skips the candidate.
 */
export async function probeLoader(
  candidates: readonly string[],
  fetchFn: (url: string, init?: RequestInit) => Promise<Response>,
): Promise<string | null> {
  for (const candidate of candidates) {
    try {
      const response = await fetchFn(candidate, { cache: 'no-store' });
      const type = response.headers.get('content-type') ?? '';
      if (response.ok && !type.toLowerCase().includes('text/html')) return candidate;
    } catch {
      // unreachable candidate: try the next one
    }
  }
  return null;
}

/**
 * The module's file-locating function: each file it asks for is resolved
 * against the loader's address and versioned, except `file:` addresses and
 * addresses that already carry `v`.
 */
export function createLocateFile(loaderAddress: string, token = ENGINE_VERSION_TOKEN): (path: string) => string {
  return (path: string) => {
    const url = new URL(path, loaderAddress);
    if (url.protocol === 'file:' || url.searchParams.has('v')) return url.href;
    url.searchParams.set('v', token);
    return url.href;
  };
}
