/**
 * Installs the desktop bridge while the main bundle is evaluated, before
 * start-up runs: the facade and `desktopRuntime` when the host's command call
 * is found, and `nativeFileOps` and `resolveResourceUrl` always.
 */
import { createCorvaneFacade } from './corvaneFacade';
import { currentHost, findInvoke } from './hostLookup';
import { createNativeFileOps } from './nativeFileOps';
import { resolveResourceUrl } from './resourceUrl';

type Scope = Record<string, unknown>;

/**
 * Installs the bridge on `scope` (the window). Returns whether the desktop
 * facade was installed, i.e. whether the page runs inside the host.
 */
export function installDesktopBridge(scope: Scope = globalThis as unknown as Scope): boolean {
  scope.nativeFileOps = createNativeFileOps();
  scope.resolveResourceUrl = resolveResourceUrl;
  const host = currentHost(scope);
  if (!findInvoke(host)) return false;
  scope.corvane = createCorvaneFacade(host!);
  scope.desktopRuntime = { type: 'velvik' };
  return true;
}
