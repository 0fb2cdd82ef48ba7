// Named globals shared by the interface's modules through the page's global
// object. Each block is owned by the module named in its comment; callers test
// that an operation exists before calling it.

// --- Document layer (ui/documents/) ---------------------------------------
type InkwardenFileRecord = import('./documents/fileRecord').FileRecord;
type InkwardenDialogOptions = import('./documents/dialogs').DialogOptions;

declare var files: InkwardenFileRecord[];
declare var currentFileId: string | null;
declare var lastSyncedContent: Record<string, string>;
declare var unsavedChanges: Record<string, boolean>;
declare var pendingServerSync: Record<string, true>;
declare var localStore: import('./documents/localStore').LocalStore;
declare var whenLocalStoreDurable: () => Promise<void>;
declare var markPendingServerSync: (id: string, pending: boolean) => void;
declare var syncCurrentEditorSnapshotIntoFiles: (
  list: InkwardenFileRecord[],
  options?: { fileId?: string | null },
) => InkwardenFileRecord[];
declare var IndexedDBManager: typeof import('./documents/indexedDbManager').IndexedDBManager;
declare var i18n: typeof import('./documents/translations').i18n;
declare var showMessage: (text: string, type?: string) => unknown;
declare var showSyncStatus: (text: string, type?: string) => void;
declare var showUploadStatus: (text: string, type?: string) => void;
declare var formatFileSize: (bytes: number) => string;
declare var escapeHtml: (text: unknown) => string;
declare var removeModal: (element: HTMLElement | null | undefined) => void;
declare var customAlert: (message: string, options?: InkwardenDialogOptions) => Promise<void | false>;
declare var customConfirm: (message: string, options?: InkwardenDialogOptions) => Promise<boolean>;
declare var customPrompt: (message: string, options?: InkwardenDialogOptions) => Promise<string | null>;
