/**
 * A page for the bridge's Node tests: happy-dom, an in-memory local store,
 * a document list, an editing component stand-in, recorded toasts and
 * scripted confirmation answers, and a desktop facade over files held in a
 * map (the host's commands as the facade reports them).
 */
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { documentState } from '../documents/documentState';
import type { FileRecord } from '../documents/fileRecord';
import { MemoryLocalStore } from '../documents/localStore';
import { useLocalStore } from '../documents/localStoreBoot';
import type { LocalFileReadResult, LocalFileWriteResult } from './bridgeTypes';

if (!globalThis.document) GlobalRegistrator.register();

/** The page's global object, loosely typed for test set-up. */
export const page = globalThis as unknown as Record<string, any>;

/** An editing component stand-in: ready, with a Markdown engine. */
export function fakeEditor(initial = '') {
  let value = initial;
  return { vditor: { lute: {} }, getValue: () => value, setValue: (text: string) => { value = text; }, getCurrentMode: () => 'wysiwyg' };
}

/** A document record for the list. */
export function doc(id: string, name: string, content: string, extra: Partial<FileRecord> = {}): FileRecord {
  return { id, name, type: 'file', content, lastModified: 1, isSynced: false, ...extra };
}

/** Disk files of the fake host: path → text, or an error text for reads/writes. */
export class FakeDisk {
  readonly files = new Map<string, string>();
  readonly readErrors = new Map<string, string>();
  readonly writeErrors = new Map<string, string>();
  writes: Array<{ path: string; content: string }> = [];

  read(path: string): LocalFileReadResult {
    const error = this.readErrors.get(path) ?? (this.files.has(path) ? null : 'File not found');
    if (error) return { success: false, path: null, name: null, content: null, error, localFileMode: null };
    return { success: true, path, name: path.split('/').pop() ?? null, content: this.files.get(path)!, error: null, localFileMode: 'velvik' };
  }

  write(path: string, content: string): LocalFileWriteResult {
    const error = this.writeErrors.get(path);
    if (error) return { success: false, path: null, error };
    this.files.set(path, content);
    this.writes.push({ path, content });
    return { success: true, path, error: null };
  }
}

/** A desktop facade whose file operations go to `disk`. */
export function fakeFacade(disk: FakeDisk, options: { dialogPath?: string | null } = {}) {
  return {
    isCorvane: true,
    isVelvik: true,
    readLocalFile: async (path: string) => disk.read(path),
    writeLocalFile: async (path: string, content: string) => disk.write(path, content),
    openLocalFileDialog: async () =>
      options.dialogPath ? { canceled: false, ...disk.read(options.dialogPath) } : { canceled: true, success: null, path: null, name: null, content: null, error: null, localFileMode: null },
    setMdAssociationEnabled: async (flag: boolean) => flag,
    getMdAssociationEnabled: async () => true,
    ipcRenderer: { on: () => () => {}, removeAllListeners: () => {} },
  };
}

/** What the page showed and asked. */
export interface PageRecorder {
  store: MemoryLocalStore;
  messages: Array<{ text: string; type: string }>;
  questions: string[];
  /** Answers given to the next confirmation questions, in order (default: false). */
  answers: boolean[];
  opened: string[];
}

/**
 * Resets the page: an empty store, the given documents, no open document, a
 * ready editor holding `editorText`, and recording toasts and questions.
 */
export function resetPage(files: FileRecord[], editorText = ''): PageRecorder {
  document.body.innerHTML = '<main id="editorArea"><div id="vditor"></div></main>';
  const store = new MemoryLocalStore();
  useLocalStore(store);
  documentState.files = files;
  documentState.currentFileId = null;
  documentState.unsavedChanges = {};
  documentState.lastSyncedContent = {};
  documentState.pendingServerSync = {};
  const recorder: PageRecorder = { store, messages: [], questions: [], answers: [], opened: [] };
  const editor = fakeEditor(editorText);
  Object.assign(page, {
    editorInstance: editor,
    editorReady: true,
    currentUser: null,
    corvane: undefined,
    __VELVIK__: undefined,
    desktopRuntime: undefined,
    appSessionId: 'session_2_current',
    showMessage: (text: string, type = 'info') => {
      recorder.messages.push({ text, type });
    },
    customConfirm: async (text: string) => {
      recorder.questions.push(text);
      return recorder.answers.shift() ?? false;
    },
    getCurrentEditorContent: (id: string, fallback: unknown) => (id === documentState.currentFileId ? editor.getValue() : String(fallback ?? '')),
    setEditorContentForFile: (id: string, text: string) => {
      if (id === documentState.currentFileId) editor.setValue(text);
    },
    openFile: async (id: string) => {
      recorder.opened.push(id);
      documentState.currentFileId = id;
      const record = documentState.files.find((r) => r.id === id);
      editor.setValue(record?.content ?? '');
    },
    renderFileTree: () => {},
    ensureWasmTextEngineReady: undefined,
    getApiBaseUrl: undefined,
    whenLocalStoreDurable: () => store.flush(),
  });
  return recorder;
}

/** The document list as written to the store. */
export function storedFiles(store: MemoryLocalStore): FileRecord[] {
  return JSON.parse(store.getItem('vditor_files') ?? '[]');
}

/** Silences console output of the expected failures inside `run`. */
export async function quietly<T>(run: () => Promise<T> | T): Promise<T> {
  const saved = { error: console.error, warn: console.warn, log: console.log };
  console.error = console.warn = console.log = () => {};
  try {
    return await run();
  } finally {
    Object.assign(console, saved);
  }
}
