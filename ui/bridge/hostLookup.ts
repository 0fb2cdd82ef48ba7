/**
 * Finds the members of the host's script interface. Different host versions
 * nest their groups differently (at the top, under `core`, under `plugin`),
 * so each role has a fixed lookup order and the first match wins.
 */
import type {
  InvokeFn,
  ListenFn,
  VelvikDialogApi,
  VelvikFsApi,
  VelvikHostInterface,
} from './bridgeTypes';

type AnyRecord = Record<string, unknown>;

function isObject(value: unknown): value is AnyRecord {
  return (typeof value === 'object' || typeof value === 'function') && value !== null;
}

function member(owner: unknown, key: string): unknown {
  return isObject(owner) ? owner[key] : undefined;
}

/** The first owner's `key` that is a function, bound to its owner. */
function firstFunction<T>(owners: unknown[], key: string): T | null {
  for (const owner of owners) {
    const value = member(owner, key);
    if (typeof value === 'function') return value.bind(owner) as T;
  }
  return null;
}

/** The host's script interface of this page, if any. */
export function currentHost(scope: AnyRecord = globalThis as unknown as AnyRecord): VelvikHostInterface | null {
  const host = scope.__VELVIK__;
  return isObject(host) ? (host as VelvikHostInterface) : null;
}

/**
 * The command call: `invoke` of the host, then of `core`. The save path of
 * `nativeFileOps` asks for `core` first.
 */
export function findInvoke(host: VelvikHostInterface | null, coreFirst = false): InvokeFn | null {
  if (!host) return null;
  const owners = coreFirst ? [host.core, host] : [host, host.core];
  return firstFunction<InvokeFn>(owners, 'invoke');
}

/** The event subscription: `event.listen` of the host, then of `core`. */
export function findListen(host: VelvikHostInterface | null): ListenFn | null {
  if (!host) return null;
  return firstFunction<ListenFn>([member(host, 'event'), member(host.core, 'event')], 'listen');
}

/** The open dialog: `dialog.open` of the host, then of `core`. */
export function findOpenDialog(host: VelvikHostInterface | null): VelvikDialogApi['open'] | null {
  if (!host) return null;
  return firstFunction([member(host, 'dialog'), member(host.core, 'dialog')], 'open');
}

/** The save dialog: `dialog.save` under the host, `core`, `plugin`, `core.plugin`. */
export function findSaveDialog(host: VelvikHostInterface | null): VelvikDialogApi['save'] | null {
  if (!host) return null;
  const groups = [host, host.core, host.plugin, member(host.core, 'plugin')].map((owner) => member(owner, 'dialog'));
  return firstFunction(groups, 'save');
}

/**
 * The file operations group: `fs` of the host, then of `core`; with
 * `extended` (used by `nativeFileOps`) also of `plugin` and `core.plugin`.
 */
export function findFs(host: VelvikHostInterface | null, extended = false): VelvikFsApi | null {
  if (!host) return null;
  const owners: unknown[] = [host, host.core];
  if (extended) owners.push(host.plugin, member(host.core, 'plugin'));
  for (const owner of owners) {
    const fs = member(owner, 'fs');
    if (isObject(fs)) return fs as VelvikFsApi;
  }
  return null;
}

/** A named function of a file-operations group, bound to it. */
export function fsFunction<T>(fs: VelvikFsApi | null, key: string): T | null {
  return fs ? firstFunction<T>([fs], key) : null;
}

/** The URL opener: `opener.openUrl` of the host, then of `core`. */
export function findOpenUrl(host: VelvikHostInterface | null): ((url: string) => Promise<unknown>) | null {
  if (!host) return null;
  return firstFunction([member(host, 'opener'), member(host.core, 'opener')], 'openUrl');
}

/** The current-window accessor: `window.getCurrentWindow` of the host, then of `core`. */
export function findGetCurrentWindow(host: VelvikHostInterface | null): (() => unknown) | null {
  if (!host) return null;
  return firstFunction([member(host, 'window'), member(host.core, 'window')], 'getCurrentWindow');
}
