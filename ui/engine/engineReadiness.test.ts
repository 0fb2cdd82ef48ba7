import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createEnsureWasmTextEngineReady, passTextEngineGate, type ReadinessScope } from './engineReadiness';

test('the readiness promise is shared and a rejection is final', async () => {
  let calls = 0;
  const scope: ReadinessScope = { wasmTextEngineGateway: { ensureReady: async () => { calls += 1; return { code: 500, message: 'boom' }; } } };
  const ensure = createEnsureWasmTextEngineReady(scope);
  assert.equal(ensure(), ensure());
  await assert.rejects(ensure(), { message: 'boom' });
  assert.equal(calls, 1);
  await assert.rejects(createEnsureWasmTextEngineReady({})(), { message: 'wasm text engine gateway unavailable' });
  const silent: ReadinessScope = { wasmTextEngineGateway: { ensureReady: async () => ({ code: 500, message: '' }) } };
  await assert.rejects(createEnsureWasmTextEngineReady(silent)(), { message: 'wasm text engine initialization failed' });
});

test('the gate lets callers go on when ready, reruns them after readiness, reports failures', async () => {
  const errors: string[] = [];
  const reporter = { error: (t: string) => errors.push(t), language: () => 'en' as const };
  let ready = false;
  let resolveReady!: () => void;
  const scope: ReadinessScope = {
    wasmTextEngineGateway: { getStatus: () => ({ ready, disabledByError: false }) },
    ensureWasmTextEngineReady: () => new Promise((resolve) => { resolveReady = () => resolve({ code: 200, message: 'ready' }); }),
  };
  let reruns = 0;
  assert.equal(passTextEngineGate(scope, 'loadLocalFiles', () => { reruns += 1; }, reporter), false);
  ready = true;
  resolveReady();
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(reruns, 1);
  assert.equal(passTextEngineGate(scope, 'loadLocalFiles', () => assert.fail(), reporter), true);
  assert.equal(passTextEngineGate({ wasmTextEngineGateway: {} }, 'x', () => assert.fail(), reporter), true);

  const originalError = console.error;
  console.error = () => {};
  try {
    const failing: ReadinessScope = {
      wasmTextEngineGateway: { getStatus: () => ({ ready: false, disabledByError: true }) },
      ensureWasmTextEngineReady: () => Promise.reject(new Error('')),
    };
    assert.equal(passTextEngineGate(failing, 'loadFiles', () => assert.fail(), reporter), false);
    await new Promise((r) => setTimeout(r, 0));
    assert.deepEqual(errors, ['Initialization failed: wasm text engine unavailable']);
  } finally {
    console.error = originalError;
  }
  assert.throws(
    () => passTextEngineGate({ wasmTextEngineGateway: { getStatus: () => ({ ready: false, disabledByError: false }) } }, 'loadFiles', () => {}, reporter),
    { message: 'wasm text engine is required before loadFiles' },
  );
});
