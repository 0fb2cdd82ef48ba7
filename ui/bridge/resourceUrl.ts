/**
 * Absolute addresses for resources named relative to the page or the server.
 */

const KEPT_PREFIXES = /^(blob:|data:|file:|content:)/i;
const HAS_SCHEME = /^[a-z][a-z0-9+.-]*:/i;

/** The page's own address, when there is a page. */
function pageAddress(): string | undefined {
  const location = (globalThis as { location?: { href?: string } }).location;
  return typeof location?.href === 'string' ? location.href : undefined;
}

/**
 * Makes a relative resource address absolute against `base` (default: the
 * page's address). Non-strings, empty strings, blob/data/file/content
 * addresses and any address that already has a scheme come back unchanged, as
 * does an address that cannot be resolved.
 */
export function resolveResourceUrl(address: unknown, base?: string): unknown {
  if (typeof address !== 'string' || address === '') return address;
  if (KEPT_PREFIXES.test(address) || HAS_SCHEME.test(address)) return address;
  try {
    return new URL(address, base ?? pageAddress()).href;
  } catch {
    return address;
  }
}
