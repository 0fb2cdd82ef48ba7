/**
 * `wasmTextEngineGateway`: the one way the interface reaches the text engine.
 * It starts the engine lazily and exactly once, answers every call with a
 * fixed "unavailable" result while the engine is not ready, rebuilds the
 * search index from the document list before each search, and converts the
 * engine's byte offsets and op names into the interface's shapes.
 */
import { adaptDetailedSearch, adaptDiff, adaptFindAnswer, type DisplayDiffOp, type SearchableRecord } from './engineAdapters';
import { failAnswer, okAnswer, thrownMessage, type EngineAnswer } from './engineAnswer';
import { createLocateFile, ENGINE_VERSION_TOKEN, loaderCandidates, probeLoader } from './loaderCandidates';

/** Options of the search calls. */
export interface SearchOptions {
  limit?: number;
  caseSensitive?: boolean;
  wholeWord?: boolean;
}

/** The client methods the gateway uses (see `WasmTextEngineClient`). */
export interface TextEngineClientLike {
  init(options?: { modulePath?: string; moduleOptions?: Record<string, unknown> }): Promise<EngineAnswer>;
  diff(oldText?: string, newText?: string): EngineAnswer;
  merge3(base?: string, local?: string, remote?: string, strategy?: string): EngineAnswer;
  indexDocument(id?: string, content?: string): EngineAnswer;
  clearIndex(): EngineAnswer;
  search(query?: string, options?: SearchOptions): EngineAnswer;
  analyze(text?: string): EngineAnswer;
  similarity(a?: string, b?: string): EngineAnswer;
  extractTags(text?: string): EngineAnswer;
  findInText(text?: string, query?: string, options?: { caseSensitive?: boolean }): EngineAnswer;
  replaceAllText(text?: string, query?: string, replacement?: string, options?: { caseSensitive?: boolean }): EngineAnswer;
  normalizePath(path?: string): string;
  parentPath(path?: string): string;
  basenamePath(path?: string): string;
  pathBasename(path?: string): string;
  compareVersions(a?: string, b?: string): EngineAnswer;
  isHiddenCrossSearchFile(name?: string): EngineAnswer;
  collectFolderPaths(listing?: string): EngineAnswer;
  slashPalette?(query?: string, options?: { language?: string; limit?: number; includeHidden?: boolean }): EngineAnswer;
  slashPaletteSettings?(language?: string): EngineAnswer;
}

/** What the gateway needs from the page (replaceable in tests). */
export interface GatewayDeps {
  createClient: () => TextEngineClientLike | Promise<TextEngineClientLike>;
  fetch: (url: string, init?: RequestInit) => Promise<Response>;
  pageAddress: () => string;
  files: () => readonly SearchableRecord[] | null | undefined;
  versionToken?: string;
}

/** Start-up options: the loader's address and options for the module factory. */
export interface GatewayInitOptions {
  modulePath?: string;
  moduleOptions?: Record<string, unknown>;
}

/** The gateway's readiness, as `getStatus` reports it. */
export interface GatewayStatus {
  enabled: boolean;
  ready: boolean;
  disabledByError: boolean;
  initError: string | null;
}

/** The gateway object published as `wasmTextEngineGateway`. */
export type WasmTextEngineGateway = ReturnType<typeof createTextEngineGateway>;

const READY_ANSWER = () => okAnswer({ enabled: true, ready: true }, 'ready');

/** Creates a gateway; the page creates one (see `installTextEngine`). */
export function createTextEngineGateway(deps: GatewayDeps) {
  const state = {
    enabled: true,
    ready: false,
    disabledByError: false,
    initPromise: null as Promise<EngineAnswer> | null,
    initError: null as string | null,
    warned: false,
    client: null as TextEngineClientLike | null,
  };
  const token = deps.versionToken ?? ENGINE_VERSION_TOKEN;

  const available = () => state.ready && !state.disabledByError && state.client !== null;

  async function startUp(options: GatewayInitOptions): Promise<EngineAnswer> {
    try {
      const client = await deps.createClient();
      state.client = client;
      const candidates = loaderCandidates(deps.pageAddress(), options.modulePath, token);
      const loader = await probeLoader(candidates, deps.fetch);
      if (!loader) return failAnswer('Text engine artifact not found');
      const moduleOptions = { locateFile: createLocateFile(loader, token), ...(options.moduleOptions ?? {}) };
      const answer = await client.init({ modulePath: loader, moduleOptions });
      if (answer?.code !== 200) throw new Error(answer?.message || 'init failed');
      state.ready = true;
      return READY_ANSWER();
    } catch (error) {
      state.disabledByError = true;
      state.initError = thrownMessage(error) || 'unknown init error';
      if (!state.warned) {
        state.warned = true;
        console.warn('[text-engine]', `init failed, fallback to built-in implementation: ${state.initError}`);
      }
      return failAnswer(state.initError);
    }
  }

  /** Runs (or joins) the one start-up run. */
  function init(options: GatewayInitOptions = {}): Promise<EngineAnswer> {
    if (state.disabledByError) return Promise.resolve(failAnswer(state.initError || 'text engine disabled'));
    state.enabled = true;
    if (state.ready) return Promise.resolve(READY_ANSWER());
    state.initPromise ??= startUp(options);
    return state.initPromise;
  }

  function client(): TextEngineClientLike {
    return state.client!;
  }

  /** A client call that answers a failure instead of throwing. */
  function guarded(name: string, call: () => EngineAnswer): EngineAnswer {
    try {
      return call();
    } catch (error) {
      return failAnswer(`${name} failed: ${thrownMessage(error)}`);
    }
  }

  function isHiddenName(name: string): boolean {
    const answer = client().isHiddenCrossSearchFile(name);
    return answer?.code === 200 && (answer.data as { hidden?: unknown })?.hidden === true;
  }

  /** Rebuilds the engine index from the document list (done before every search). */
  function rebuildIndex(): EngineAnswer<{ indexedCount: number }> {
    const list = deps.files() ?? [];
    client().clearIndex();
    for (const record of list) {
      if (!record || record.type !== 'file' || record.id == null || record.id === '') continue;
      if (isHiddenName(String(record.name ?? ''))) continue;
      client().indexDocument(String(record.id), typeof record.content === 'string' ? record.content : '');
    }
    return okAnswer({ indexedCount: list.length });
  }

  function pathMethod(name: 'normalizePath' | 'parentPath' | 'basenamePath' | 'pathBasename') {
    return (path: string): string => {
      if (!available()) throw new Error(`smart ${name} unavailable`);
      return client()[name](path);
    };
  }

  /** The data of a success answer, else throws its message or `fallback`. */
  function dataOrThrow<T>(answer: EngineAnswer<T>, fallback: string): T {
    if (answer?.code !== 200 || answer.data == null) throw new Error(answer?.message || fallback);
    return answer.data;
  }

  return {
    init,
    ensureReady(): Promise<EngineAnswer> {
      return available() ? Promise.resolve(okAnswer({}, 'ready')) : init();
    },
    diff(oldText: string, newText: string): DisplayDiffOp[] | null {
      if (!available()) return null;
      return adaptDiff(guarded('diff', () => client().diff(oldText, newText)));
    },
    merge3(base: string, local: string, remote: string, strategy = 'manual'): EngineAnswer {
      if (!available()) return failAnswer('smart merge unavailable');
      return guarded('merge3', () => client().merge3(base, local, remote, strategy));
    },
    searchFiles(query: string, options: SearchOptions = {}): EngineAnswer {
      if (!available()) return failAnswer('smart search unavailable');
      return guarded('search', () => {
        rebuildIndex();
        return client().search(query, options);
      });
    },
    searchFilesDetailed(query: string, options: SearchOptions = {}): EngineAnswer {
      if (!available()) return failAnswer('smart search unavailable');
      try {
        rebuildIndex();
        return adaptDetailedSearch(query, client().search(query, options), deps.files() ?? []);
      } catch (error) {
        return failAnswer(`smart search failed: ${thrownMessage(error) || 'unknown error'}`);
      }
    },
    findInText(text: string, query: string, options: { caseSensitive?: boolean } = {}): EngineAnswer {
      if (!available()) return failAnswer('smart find unavailable');
      const source = typeof text === 'string' ? text : String(text ?? '');
      return adaptFindAnswer(source, query, guarded('findInText', () => client().findInText(source, query, options)));
    },
    normalizePath: pathMethod('normalizePath'),
    parentPath: pathMethod('parentPath'),
    basenamePath: pathMethod('basenamePath'),
    pathBasename: pathMethod('pathBasename'),
    compareVersions(a: string, b: string): Record<string, unknown> {
      if (!available()) throw new Error('smart compareVersions unavailable');
      return dataOrThrow(client().compareVersions(a, b), 'compareVersions failed');
    },
    isHiddenCrossSearchFile(name: string): boolean {
      if (!available()) throw new Error('smart isHiddenCrossSearchFile unavailable');
      const data = dataOrThrow<{ hidden?: unknown }>(client().isHiddenCrossSearchFile(name), 'isHiddenCrossSearchFile failed');
      return data.hidden === true;
    },
    collectFolderPaths(listing: string): string[] {
      if (!available()) throw new Error('smart collectFolderPaths unavailable');
      const data = dataOrThrow<{ folders?: unknown }>(client().collectFolderPaths(listing), 'collectFolderPaths failed');
      if (!Array.isArray(data.folders)) throw new Error('collectFolderPaths failed');
      return data.folders as string[];
    },
    replaceAllText(text: string, query: string, replacement: string, options: { caseSensitive?: boolean } = {}): EngineAnswer {
      if (!available()) return failAnswer('smart replace unavailable');
      return guarded('replaceAllText', () => client().replaceAllText(text, query, replacement, options));
    },
    analyze(text: string): EngineAnswer {
      if (!available()) return failAnswer('smart analyze unavailable');
      return guarded('analyze', () => client().analyze(text));
    },
    similarity(a: string, b: string): EngineAnswer {
      if (!available()) return failAnswer('smart similarity unavailable');
      return guarded('similarity', () => client().similarity(a, b));
    },
    extractTags(text: string): EngineAnswer {
      if (!available()) return failAnswer('smart extractTags unavailable');
      return guarded('extractTags', () => client().extractTags(text));
    },
    slashPalette(query: string, options: { language?: string; limit?: number; includeHidden?: boolean } = {}): EngineAnswer {
      const palette = state.client?.slashPalette;
      if (!available() || typeof palette !== 'function') return failAnswer('slash palette unavailable');
      return guarded('slashPalette', () => palette.call(state.client, query, options));
    },
    slashPaletteSettings(language: string): EngineAnswer {
      const settings = state.client?.slashPaletteSettings;
      if (!available() || typeof settings !== 'function') return failAnswer('slash palette settings unavailable');
      return guarded('slashPaletteSettings', () => settings.call(state.client, language));
    },
    getStatus(): GatewayStatus {
      return { enabled: state.enabled, ready: state.ready, disabledByError: state.disabledByError, initError: state.initError };
    },
  };
}
