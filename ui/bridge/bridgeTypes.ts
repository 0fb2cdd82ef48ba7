/**
 * Shapes exchanged with the desktop host: its script interface `__VELVIK__`,
 * the result records of its local-file commands, and the facade objects the
 * bridge installs on the page.
 */

/** Result of "read_local_file" and of the facade's `readLocalFile`. */
export interface LocalFileReadResult {
  canceled?: boolean;
  success: boolean;
  path: string | null;
  name: string | null;
  content: string | null;
  error: string | null;
  localFileMode: string | null;
  [extra: string]: unknown;
}

/** Result of "write_local_file" and of the facade's `writeLocalFile`. */
export interface LocalFileWriteResult {
  success: boolean;
  path: string | null;
  error: string | null;
  [extra: string]: unknown;
}

/** Result of "open_local_file_dialog"; always carries `canceled`. */
export interface LocalFileOpenResult {
  canceled: boolean;
  success: boolean | null;
  path: string | null;
  name: string | null;
  content: string | null;
  error: string | null;
  localFileMode: string | null;
  [extra: string]: unknown;
}

/** An event as the host delivers it to a listener. */
export interface HostEvent<T = unknown> {
  payload?: T;
  [extra: string]: unknown;
}

/** The host's command call: resolves with the result, rejects with the error text. */
export type InvokeFn = (command: string, args?: Record<string, unknown>) => Promise<unknown>;
/** The host's event subscription: resolves with the unsubscribe function. */
export type ListenFn = (event: string, handler: (event: HostEvent) => void) => Promise<() => void>;

/** Dialog operations of the host's script interface. */
export interface VelvikDialogApi {
  open?: (options?: Record<string, unknown>) => Promise<string | string[] | null | undefined>;
  save?: (options?: Record<string, unknown>) => Promise<string | null | undefined>;
  [extra: string]: unknown;
}

/** File operations of the host's script interface. */
export interface VelvikFsApi {
  readTextFile?: (path: string) => Promise<string>;
  writeTextFile?: (path: string, content: string) => Promise<void>;
  writeFile?: (path: string, data: Uint8Array) => Promise<void>;
  [extra: string]: unknown;
}

/** Window operations of the host's script interface. */
export interface VelvikWindowApi {
  getCurrentWindow?: () => unknown;
  [extra: string]: unknown;
}

/**
 * The host's script interface. Host versions nest the groups differently, so
 * every group may also sit under `core`, `plugin` or `core.plugin`.
 */
export interface VelvikHostInterface {
  invoke?: InvokeFn;
  event?: { listen?: ListenFn; [extra: string]: unknown };
  dialog?: VelvikDialogApi;
  fs?: VelvikFsApi;
  opener?: { openUrl?: (url: string) => Promise<unknown>; [extra: string]: unknown };
  window?: VelvikWindowApi;
  core?: VelvikHostInterface;
  plugin?: VelvikHostInterface;
  [extra: string]: unknown;
}

/** `window.desktopRuntime`: present only inside the desktop host. */
export interface DesktopRuntime {
  type: 'velvik';
}

/** Unsubscribes a listener; safe to call more than once. */
export type Unsubscribe = () => void;

/** `window.corvane`: the desktop facade backed by the host's commands. */
export interface CorvaneFacade {
  isCorvane: true;
  isVelvik: true;
  saveLocalFile(name: string, content: string): Promise<unknown>;
  getLocalFilePath(name: string): Promise<unknown>;
  openLocalFileDialog(): Promise<LocalFileOpenResult>;
  readLocalFile(path: string): Promise<LocalFileReadResult>;
  writeLocalFile(path: string, content: string): Promise<LocalFileWriteResult>;
  openExternalUrl(address: string): Promise<unknown>;
  syncAndroidSystemUi(dark: boolean): Promise<boolean>;
  getMdAssociationEnabled(): Promise<boolean>;
  setMdAssociationEnabled(flag: unknown): Promise<boolean>;
  consumePendingOpenFilePath(): Promise<string | null>;
  onOpenLocalFileRequest(handler: (payload: unknown) => void): Unsubscribe;
  ipcRenderer: {
    on(event: string, handler: (payload: unknown) => void): Unsubscribe;
    removeAllListeners(event?: string): void;
  };
}

/** What can be saved: text, bytes, a blob, or a file behind an address. */
export type SavePayload = string | Blob | ArrayBuffer | ArrayBufferView | { url: string };

/** Options of `nativeFileOps.saveFile`. */
export interface SaveFileOptions {
  filename?: string;
  mimeType?: string;
  title?: string;
  defaultPath?: string;
}

/** Outcome of a save: cancelled, or the path written (null for a download). */
export interface SaveFileResult {
  canceled: boolean;
  path: string | null;
}

/** `window.nativeFileOps`: saves generated files and opens links outside the page. */
export interface NativeFileOps {
  readonly isVelvikRuntime: boolean;
  readonly isAndroidVelvikRuntime: boolean;
  saveFile(payload: SavePayload, options?: SaveFileOptions): Promise<SaveFileResult>;
  openExternalUrl(address: string): Promise<void>;
  getResourceResolveBase(): string;
  getFileExt(name: string): string;
}
