/**
 * The page-wide readiness promise of the text engine, and the gate that holds
 * back file-list loading until the engine (whose path methods it needs) is up.
 */
import type { EngineAnswer } from './engineAnswer';
import { thrownMessage } from './engineAnswer';

/** The shared names this module reads and writes. */
export interface ReadinessScope {
  wasmTextEngineGateway?: {
    ensureReady?: () => Promise<EngineAnswer>;
    getStatus?: () => { ready: boolean; disabledByError: boolean };
  };
  wasmTextEngineReadyPromise?: Promise<EngineAnswer> | null;
  ensureWasmTextEngineReady?: () => Promise<EngineAnswer>;
}

/**
 * `ensureWasmTextEngineReady` for `scope`: one promise per page, created on
 * the first call and kept in `wasmTextEngineReadyPromise`, so a rejection is
 * final for the page.
 */
export function createEnsureWasmTextEngineReady(scope: ReadinessScope): () => Promise<EngineAnswer> {
  return () => {
    if (scope.wasmTextEngineReadyPromise) return scope.wasmTextEngineReadyPromise;
    const gateway = scope.wasmTextEngineGateway;
    const promise = (async () => {
      if (!gateway || typeof gateway.ensureReady !== 'function') {
        throw new Error('wasm text engine gateway unavailable');
      }
      const answer = await gateway.ensureReady();
      if (answer?.code !== 200) throw new Error(answer?.message || 'wasm text engine initialization failed');
      return answer;
    })();
    promise.catch(() => {}); // callers handle the rejection; keep it from being reported as unhandled
    scope.wasmTextEngineReadyPromise = promise;
    return promise;
  };
}

/** How the gate reports a failed wait to the user. */
export interface GateReporter {
  error(text: string): void;
  language(): 'zh' | 'en';
}

/**
 * The file-list gate. Returns true when the engine is available (or the
 * gateway cannot tell) and the caller may go on at once. Otherwise returns
 * false: the caller stops, and `rerun` is called once the engine is ready; a
 * failed wait is logged and shown. Throws when the page has no
 * `ensureWasmTextEngineReady` at all.
 */
export function passTextEngineGate(
  scope: ReadinessScope,
  operationName: string,
  rerun: () => unknown,
  reporter: GateReporter,
): boolean {
  const status = scope.wasmTextEngineGateway?.getStatus;
  if (typeof status !== 'function') return true;
  const current = status.call(scope.wasmTextEngineGateway);
  if (current?.ready && !current.disabledByError) return true;
  if (typeof scope.ensureWasmTextEngineReady !== 'function') {
    throw new Error(`wasm text engine is required before ${operationName}`);
  }
  scope.ensureWasmTextEngineReady().then(
    () => rerun(),
    (error) => {
      console.error(`[files] wasm gating failed before ${operationName}`, error);
      const prefix = reporter.language() === 'en' ? 'Initialization failed: ' : '初始化失败：';
      reporter.error(prefix + (thrownMessage(error) || 'wasm text engine unavailable'));
    },
  );
  return false;
}
