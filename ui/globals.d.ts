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
declare var openDocumentStore: typeof import('./documents/documentState').openDocumentStore;
declare var readFileList: typeof import('./documents/documentState').readFileList;
declare var writeFileList: typeof import('./documents/documentState').writeFileList;
declare var createWelcomeDocument: typeof import('./documents/documentState').createWelcomeDocument;
declare var documentPaths: typeof import('./documents/documentPaths');
declare var indexedDBManager: import('./documents/indexedDbManager').IndexedDBManager;
declare var isLocalStoreDatabase: (name: string) => boolean;
declare var t: (key: string) => string;
declare var pickText: (zh: string, en: string) => string;
declare var applyPageTranslations: (root?: ParentNode) => void;

// --- Host bridge, start-up, editor session, text engine gateway -------------
// (ui/bridge/, ui/documents/startup/, ui/documents/session/, ui/engine/textEngineGateway.ts)
type InkwardenVditor = import('vditor').default;
type InkwardenEngineAnswer<T = any> = import('./engine/engineAnswer').EngineAnswer<T>;

declare var __VELVIK__: import('./bridge/bridgeTypes').VelvikHostInterface | undefined;
declare var corvane: import('./bridge/bridgeTypes').CorvaneFacade | undefined;
declare var desktopRuntime: { type: 'velvik' } | undefined;
declare var nativeFileOps: import('./bridge/bridgeTypes').NativeFileOps;
declare var resolveResourceUrl: typeof import('./bridge/resourceUrl').resolveResourceUrl;
declare var ResourceLoader: typeof import('./bridge/installBridgeFeatures').ResourceLoader;
declare var ResourceRenderer: typeof import('./bridge/installBridgeFeatures').ResourceRenderer;
declare var LocalImageManager: typeof import('./bridge/installBridgeFeatures').LocalImageManager;
declare var externalLocalConflictInterval: ReturnType<typeof setInterval> | null | undefined;

declare var isMobileEditorEnvironment: boolean;
declare var editorInterfaceMode: 'mobile' | 'desktop';
declare var nightMode: boolean;
declare var currentUser: { username: string; token?: string; password?: string } | null;
declare var appSessionId: string;
declare var autoSaveTimer: ReturnType<typeof setTimeout> | null;
declare var syncInterval: ReturnType<typeof setInterval> | null;
declare var editorInstance: InkwardenVditor | null;
declare var editorReady: boolean;
declare var editorInitPromise: Promise<InkwardenVditor> | null;
declare var userSettings: import('./documents/startup/userSettings').UserSettings;
declare var startInFileManagementMode: boolean;
declare var deferInitialFileOpen: boolean;
declare var isFileManagementMode: boolean;
declare var allToolbarButtons: readonly import('./documents/startup/userSettings').ToolbarButtonSpec[];
declare var defaultToolbarButtons: readonly string[];
declare var isLongFileMode: boolean;
declare var longFileEditorState: import('./documents/session/longFileRules').LongFileEditorState;

declare var ensureEditorInitialized: () => Promise<InkwardenVditor>;
declare var onInitialFileListRendered: () => void;
declare var enterFileManagementMode: (options?: { refresh?: boolean }) => void;
declare var enterEditorMode: () => void;
declare var showTopNoticeBanner: (type: string, text: string, iconClass?: string, isHtml?: boolean) => void;
declare var hideTopNoticeBanner: () => void;
declare var showGuestNoticeBanner: () => void;
declare var showNetworkErrorBanner: () => void;
declare var initTopNoticeBanner: () => void;
declare var renderBottomToolbar: () => void;
declare var loadLocalFiles: () => Promise<void>;

declare var openFile: (id: string) => Promise<void>;
declare var saveCurrentFile: (explicit?: boolean) => Promise<void>;
declare var startAutoSave: () => void;
declare var clearAutoSave: () => void;
declare var getCurrentEditorContent: (id: string | null | undefined, fallback?: unknown) => string;
declare var setEditorContentForFile: (id: string, text: string) => void;

declare var wasmTextEngineGateway: import('./engine/textEngineGateway').WasmTextEngineGateway;
declare var wasmTextEngineReadyPromise: Promise<InkwardenEngineAnswer> | null;
declare var ensureWasmTextEngineReady: () => Promise<InkwardenEngineAnswer>;

// Operations of features built elsewhere; callers test them before calling.
interface Window {
  renderFileTree?: () => void;
  toggleFileList?: () => void;
  revealFileInTree?: (id: string) => void;
  closeFileManagementRing?: () => void;
  loadFilesFromServer?: (focusName?: string) => Promise<void>;
  startAutoSync?: () => void;
  syncFileToServer?: (id: string, options?: { background?: boolean }) => Promise<boolean>;
  createHistoryVersion?: (name: string, content: string) => Promise<unknown>;
  updateUserDisplay?: () => void;
  handleAccountAction?: () => void;
  showInsertPicker?: () => void;
  showFormulaPicker?: () => void;
  showChartPicker?: () => void;
  showUncertaintyCalculator?: () => void;
  openAIAssistant?: () => void;
  showSettingsDialog?: () => void;
  showShareDialog?: () => void;
  showFileManager?: () => void;
  showFileDiffDialog?: () => Promise<void>;
  showFindDialog?: () => void;
  showCloudPrint?: () => void;
  openExternalLocalFileByDialog?: () => Promise<boolean>;
  openExternalLocalFileByPath?: (path: string, result?: unknown) => Promise<boolean>;
  checkExternalLocalFileChange?: (id: string) => void;
  showImportDialog?: () => void;
  showExportMenu?: () => void;
  showAboutDialog?: () => void;
  toggleTheme?: () => void;
  runVersionCheck?: (options?: { automatic?: boolean }) => void;
  uploadFiles?: (files: File[], options?: { insert?: boolean }) => Promise<unknown>;
  setupInlineImageTools?: () => void;
  bindSlashCommandPanel?: (surface?: HTMLElement | null) => void;
  lazyLoadImages?: () => void;
  replaceLocalResourceLinks?: (text: string) => Promise<string>;
  restoreLocalResourceLinks?: (text: string) => string;
  startSharedSessionForFile?: (id: string) => void;
  isSharedEditSessionBound?: (id: string) => boolean;
  scheduleSharedSync?: (id: string) => void;
  appLifecycle?: { init(): void };
  draftRecovery?: { markDirty(): void; clearDraft(): void };
  bindKeyboardShortcuts?: () => void;
  refreshShortcutLabels?: () => void;
  setDebugConsole?: (enabled: boolean) => Promise<void>;
  showNewFileDialog?: () => void;
  showNewFolderDialog?: () => void;
  onNetworkRestored?: () => void;
  saveExternalLocalFile?: (record: InkwardenFileRecord, text: string, options: { explicit: boolean }) => Promise<boolean>;
  showAccountGuestNotice?: () => void;
  // File list, settings and find dialog (ui/documents/fileTree/, settings/, find/)
  loadFiles?: () => void;
  expandActiveFile?: (options?: { reveal?: boolean }) => void;
  createNewFile?: () => Promise<void>;
  createNewFolder?: () => Promise<void>;
  renameFile?: (id: string) => Promise<void>;
  moveFile?: (id: string) => void;
  deleteFile?: (id: string) => Promise<void>;
  fileOrders?: Record<string, number>;
  deleteFileFromServer?: (name: string) => Promise<unknown>;
  showHistoryModal?: (id: string, name: string) => void;
}
