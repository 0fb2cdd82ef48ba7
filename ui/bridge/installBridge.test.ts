import { test } from 'node:test';
import assert from 'node:assert/strict';
import { installDesktopBridge } from './installBridge';
import { hasDesktopFacade, hasHostInterface, isVelvikDesktopRuntime } from './desktopTests';

test('in a browser only nativeFileOps and resolveResourceUrl are installed', () => {
  const scope: Record<string, unknown> = {};
  assert.equal(installDesktopBridge(scope), false);
  assert.equal(scope.corvane, undefined);
  assert.equal(scope.desktopRuntime, undefined);
  assert.equal(typeof (scope.nativeFileOps as { saveFile: unknown }).saveFile, 'function');
  assert.equal(typeof scope.resolveResourceUrl, 'function');
  assert.deepEqual([hasDesktopFacade(scope), hasHostInterface(scope), isVelvikDesktopRuntime(scope)], [false, false, false]);
});

test('with a command call under core the facade and runtime are installed and all desktop tests hold', () => {
  const scope: Record<string, unknown> = { __VELVIK__: { core: { invoke: async () => null } } };
  assert.equal(installDesktopBridge(scope), true);
  assert.deepEqual(scope.desktopRuntime, { type: 'velvik' });
  assert.deepEqual([hasDesktopFacade(scope), hasHostInterface(scope), isVelvikDesktopRuntime(scope)], [true, true, true]);
});

test('a host interface without a command call installs no facade', () => {
  const scope: Record<string, unknown> = { __VELVIK__: { event: {} } };
  assert.equal(installDesktopBridge(scope), false);
  assert.equal(scope.corvane, undefined);
});
