/**
 * The three tests by which the interface decides that it runs inside the
 * desktop host. Each feature names the one it uses; inside the host all hold.
 */

type Scope = Record<string, unknown>;
const pageScope = () => globalThis as unknown as Scope;

/** The facade test: `window.corvane` exists. */
export function hasDesktopFacade(scope: Scope = pageScope()): boolean {
  return scope.corvane != null;
}

/** The host-interface test: `window.__VELVIK__` exists. */
export function hasHostInterface(scope: Scope = pageScope()): boolean {
  return scope.__VELVIK__ != null;
}

/** The runtime test: `desktopRuntime.type` is "velvik". */
export function isVelvikDesktopRuntime(scope: Scope = pageScope()): boolean {
  const runtime = scope.desktopRuntime as { type?: unknown } | undefined;
  return runtime?.type === 'velvik';
}

/** Whether the user agent is an Android one (never on this edition). */
export function isAndroidUserAgent(scope: Scope = pageScope()): boolean {
  const agent = (scope.navigator as { userAgent?: string } | undefined)?.userAgent ?? '';
  return agent.toLowerCase().includes('android');
}
