/**
 * `WasmTextEngineClient`: loads the text engine module, creates the engine
 * object, checks that the module is complete and wraps every engine method:
 * it fills in defaults for missing arguments, parses the JSON results and
 * answers with the `{code, message, data}` envelope.
 */
import { failAnswer, okAnswer, thrownMessage, type EngineAnswer } from './engineAnswer';

/** The engine object as the module exposes it: strings in, strings out. */
export interface RawTextEngine {
  diff(oldText: string, newText: string): string;
  merge3(base: string, local: string, remote: string, strategy: string): string;
  indexDocument(id: string, content: string): void;
  removeDocument(id: string): void;
  clearIndex(): void;
  search(query: string, limit: number, caseSensitive: boolean, wholeWord: boolean): string;
  analyze(text: string): string;
  similarity(a: string, b: string): string;
  extractTags(text: string): string;
  findInText(text: string, query: string, caseSensitive: boolean): string;
  normalizePath(path: string): string;
  parentPath(path: string): string;
  basenamePath(path: string): string;
  pathBasename(path: string): string;
  compareVersions(a: string, b: string): string;
  isHiddenCrossSearchFile(name: string): string;
  collectFolderPaths(listing: string): string;
  replaceAllText(text: string, query: string, replacement: string, caseSensitive: boolean): string;
  slashPalette(query: string, language: string, limit: number, includeHidden: boolean): string;
  slashPaletteSettings(language: string): string;
  delete?(): void;
}

/** What the module factory resolves to. */
export interface TextEngineModule {
  WasmTextEngine: new () => RawTextEngine;
}

/** The module's factory (`TextEngineModule` in the loader script). */
export type TextEngineModuleFactory = (options?: Record<string, unknown>) => Promise<TextEngineModule>;

/** Options of `init`. */
export interface ClientInitOptions {
  /** Address of the module's loader script. */
  modulePath?: string;
  /** Passed to the module factory (for example `locateFile`). */
  moduleOptions?: Record<string, unknown>;
}

/** Options of `search`. */
export interface ClientSearchOptions {
  limit?: number;
  caseSensitive?: boolean;
  wholeWord?: boolean;
}

/** Options of `slashPalette`. */
export interface ClientPaletteOptions {
  language?: string;
  limit?: number;
  includeHidden?: boolean;
}

const DEFAULT_MODULE_PATH = '../dist/text_engine.js';
const DEFAULT_SEARCH_LIMIT = 20;
const DEFAULT_PALETTE_LIMIT = 24;
/** The methods an engine must have; a module without them is an older build. */
const REQUIRED_METHODS = [
  'diff', 'merge3', 'findInText', 'normalizePath', 'parentPath', 'basenamePath', 'pathBasename',
  'compareVersions', 'isHiddenCrossSearchFile', 'collectFolderPaths',
] as const;
const FACTORY_GLOBAL = 'TextEngineModule';

type JsonMethod =
  | 'diff' | 'merge3' | 'search' | 'analyze' | 'similarity' | 'extractTags' | 'findInText'
  | 'compareVersions' | 'isHiddenCrossSearchFile' | 'collectFolderPaths' | 'replaceAllText'
  | 'slashPalette' | 'slashPaletteSettings';
type PathMethod = 'normalizePath' | 'parentPath' | 'basenamePath' | 'pathBasename';

/** Loader scripts already requested in this page, by address. */
const browserLoaders = new Map<string, Promise<TextEngineModuleFactory>>();

function loadBrowserFactory(address: string): Promise<TextEngineModuleFactory> {
  let pending = browserLoaders.get(address);
  if (!pending) {
    pending = new Promise<TextEngineModuleFactory>((resolve, reject) => {
      const script = document.createElement('script');
      script.src = address;
      script.async = true;
      script.onload = () => {
        const factory = (globalThis as Record<string, unknown>)[FACTORY_GLOBAL];
        if (typeof factory === 'function') resolve(factory as TextEngineModuleFactory);
        else reject(new Error(`${address} did not define ${FACTORY_GLOBAL}`));
      };
      script.onerror = () => reject(new Error(`failed to load ${address}`));
      document.head.appendChild(script);
    });
    // A failed load is forgotten so that a later start can try again.
    pending.catch(() => browserLoaders.delete(address));
    browserLoaders.set(address, pending);
  }
  return pending;
}

async function loadNodeFactory(address: string): Promise<TextEngineModuleFactory> {
  // Kept out of the browser bundle: these imports only run under Node.
  const moduleName = 'node:module';
  const urlName = 'node:url';
  const { createRequire } = await import(/* @vite-ignore */ moduleName);
  const { fileURLToPath, pathToFileURL } = await import(/* @vite-ignore */ urlName);
  const path = address.startsWith('file:') ? fileURLToPath(address) : address;
  const require = createRequire(pathToFileURL(`${process.cwd()}/`).href);
  const loaded = require(path);
  const factory = typeof loaded === 'function' ? loaded : loaded?.default;
  if (typeof factory !== 'function') throw new Error(`${address} does not export a module factory`);
  return factory as TextEngineModuleFactory;
}

/** Loads the loader script at `address` and returns its module factory. */
export function loadModuleFactory(address: string): Promise<TextEngineModuleFactory> {
  return typeof document !== 'undefined' && typeof window !== 'undefined'
    ? loadBrowserFactory(address)
    : loadNodeFactory(address);
}

/** The client of one engine object; see the module comment. */
export class WasmTextEngineClient {
  private engine: RawTextEngine | null = null;

  /** Loads the module and creates the engine object. */
  async init(options: ClientInitOptions = {}): Promise<EngineAnswer<{ ready: boolean }>> {
    try {
      const factory = await loadModuleFactory(options.modulePath || DEFAULT_MODULE_PATH);
      const module = await factory({ ...(options.moduleOptions ?? {}) });
      const engine = new module.WasmTextEngine();
      const complete = REQUIRED_METHODS.every(
        (name) => typeof (engine as unknown as Record<string, unknown>)[name] === 'function',
      );
      if (!complete) return failAnswer('init failed: wasm engine methods are incomplete (possibly stale artifact)');
      this.engine = engine;
      return okAnswer({ ready: true }, 'initialized');
    } catch (error) {
      return failAnswer(`init failed: ${thrownMessage(error)}`);
    }
  }

  diff(oldText = '', newText = ''): EngineAnswer {
    return this.json('diff', (e) => e.diff(oldText, newText));
  }

  merge3(base = '', local = '', remote = '', strategy = 'manual'): EngineAnswer {
    return this.json('merge3', (e) => e.merge3(base, local, remote, strategy));
  }

  indexDocument(id = '', content = ''): EngineAnswer<{ indexed: true }> {
    return this.indexCall('indexDocument', 'indexed', (e) => e.indexDocument(id, content));
  }

  removeDocument(id = ''): EngineAnswer<{ removed: true }> {
    return this.indexCall('removeDocument', 'removed', (e) => e.removeDocument(id));
  }

  clearIndex(): EngineAnswer<{ cleared: true }> {
    return this.indexCall('clearIndex', 'cleared', (e) => e.clearIndex());
  }

  search(query = '', options: ClientSearchOptions = {}): EngineAnswer {
    const limit = options.limit || DEFAULT_SEARCH_LIMIT;
    return this.json('search', (e) => e.search(query, limit, !!options.caseSensitive, !!options.wholeWord));
  }

  analyze(text = ''): EngineAnswer {
    return this.json('analyze', (e) => e.analyze(text));
  }

  similarity(a = '', b = ''): EngineAnswer {
    return this.json('similarity', (e) => e.similarity(a, b));
  }

  extractTags(text = ''): EngineAnswer {
    return this.optionalJson('extractTags', (e) => e.extractTags(text));
  }

  findInText(text = '', query = '', options: { caseSensitive?: boolean } = {}): EngineAnswer {
    return this.optionalJson('findInText', (e) => e.findInText(text, query, !!options.caseSensitive));
  }

  replaceAllText(text = '', query = '', replacement = '', options: { caseSensitive?: boolean } = {}): EngineAnswer {
    return this.optionalJson('replaceAllText', (e) =>
      e.replaceAllText(text, query, replacement, !!options.caseSensitive),
    );
  }

  normalizePath(path = ''): string {
    return this.pathCall('normalizePath', path);
  }

  parentPath(path = ''): string {
    return this.pathCall('parentPath', path);
  }

  basenamePath(path = ''): string {
    return this.pathCall('basenamePath', path);
  }

  pathBasename(path = ''): string {
    return this.pathCall('pathBasename', path);
  }

  compareVersions(a = '', b = ''): EngineAnswer {
    return this.json('compareVersions', (e) => e.compareVersions(a, b));
  }

  isHiddenCrossSearchFile(name = ''): EngineAnswer {
    return this.json('isHiddenCrossSearchFile', (e) => e.isHiddenCrossSearchFile(name));
  }

  collectFolderPaths(listing = ''): EngineAnswer {
    return this.json('collectFolderPaths', (e) => e.collectFolderPaths(listing));
  }

  slashPalette(query = '', options: ClientPaletteOptions = {}): EngineAnswer {
    const language = options.language ?? '';
    const limit = options.limit || DEFAULT_PALETTE_LIMIT;
    return this.optionalJson('slashPalette', (e) => e.slashPalette(query, language, limit, !!options.includeHidden));
  }

  slashPaletteSettings(language = ''): EngineAnswer {
    return this.optionalJson('slashPaletteSettings', (e) => e.slashPaletteSettings(language));
  }

  private requireEngine(): RawTextEngine {
    if (!this.engine) throw new Error('engine is not initialized');
    return this.engine;
  }

  private json(name: JsonMethod, run: (engine: RawTextEngine) => string): EngineAnswer {
    try {
      return okAnswer(JSON.parse(run(this.requireEngine())));
    } catch (error) {
      return failAnswer(`${name} failed: ${thrownMessage(error)}`);
    }
  }

  /** A JSON method that older modules may lack: checked before the call. */
  private optionalJson(name: JsonMethod, run: (engine: RawTextEngine) => string): EngineAnswer {
    const engine = this.engine as unknown as Record<string, unknown> | null;
    if (engine && typeof engine[name] !== 'function') {
      return failAnswer(`${name} failed: wasm method ${name} is unavailable`);
    }
    return this.json(name, run);
  }

  private indexCall<K extends string>(
    name: 'indexDocument' | 'removeDocument' | 'clearIndex',
    field: K,
    run: (engine: RawTextEngine) => void,
  ): EngineAnswer<Record<K, true>> {
    try {
      run(this.requireEngine());
      return okAnswer({ [field]: true } as Record<K, true>);
    } catch (error) {
      return failAnswer(`${name} failed: ${thrownMessage(error)}`);
    }
  }

  private pathCall(name: PathMethod, path: string): string {
    try {
      return this.requireEngine()[name](path);
    } catch (error) {
      throw new Error(`${name} failed: ${thrownMessage(error)}`);
    }
  }
}
