/**
 * Creates the page's text engine gateway and readiness promise and publishes
 * them as `wasmTextEngineGateway` and `ensureWasmTextEngineReady`.
 */
import { appWindow, publishGlobals } from '../appGlobals';
import { createEnsureWasmTextEngineReady, type ReadinessScope } from './engineReadiness';
import { createTextEngineGateway, type TextEngineClientLike } from './textEngineGateway';

type ClientModule = { WasmTextEngineClient: new () => TextEngineClientLike };

// The client module is located at build time; a build without it still
// starts and reports the engine as unavailable.
const clientModules = import.meta.glob<ClientModule>('./textEngineClient.ts');

async function createClient(): Promise<TextEngineClientLike> {
  const load = clientModules['./textEngineClient.ts'];
  if (!load) throw new Error('text engine client is not packaged in this build');
  const module = await load();
  return new module.WasmTextEngineClient();
}

/** Publishes the gateway and the readiness promise on the page. */
export function installTextEngine(): void {
  const w = appWindow();
  const gateway = createTextEngineGateway({
    createClient,
    fetch: (url, init) => fetch(url, init),
    pageAddress: () => window.location.href,
    files: () => w.files,
  });
  publishGlobals({ wasmTextEngineGateway: gateway, wasmTextEngineReadyPromise: null });
  publishGlobals({ ensureWasmTextEngineReady: createEnsureWasmTextEngineReady(w as unknown as ReadinessScope) });
}
