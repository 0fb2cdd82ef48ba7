/**
 * Start-up: turns the start page into a working editor. Reads the stored
 * state and settings, decides layout and theme, starts the text engine,
 * loads the document list, creates the editing component and opens the first
 * document. The chains that run at once (engine start, file boot, component
 * creation) meet only through the two kept promises.
 */
import type Vditor from 'vditor';
import { appWindow, callIfPresent, inlineText, notify, publishGlobals, translate } from '../../appGlobals';
import { passTextEngineGate, type ReadinessScope } from '../../engine/engineReadiness';
import { documentState, LAST_OPENED_KEY, readFileList, createWelcomeDocument } from '../documentState';
import { getLocalStore } from '../localStoreBoot';
import { i18n } from '../translations';
import { applyPageTranslations } from '../pageText';
import { openFile } from '../session/editorSession';
import { registerCacheWorker } from './cacheWorker';
import { applyFontSize, currentSurface, ensureEditorInitialized, setReadinessHooks } from './editorComponent';
import { wireHostOpenFileEvents } from './hostOpenFileEvents';
import { chooseInitialDocument } from './initialDocument';
import { bindMenus, bindOutsideClickClose } from './menus';
import { initCookieNotice, hideTopNoticeBanner, initTopNoticeBanner, showGuestNoticeBanner, showTopNoticeBanner } from './noticeBanner';
import {
  applyInterfaceLayout,
  enterEditorMode,
  enterFileManagementMode,
  hideLoadingOverlay,
  renderBottomToolbar,
  showLoadingOverlay,
} from './pageChrome';
import {
  ALL_TOOLBAR_BUTTONS,
  completeSettings,
  createAppSessionId,
  DEFAULT_TOOLBAR_BUTTONS,
  isMobileUserAgent,
  resolveLayout,
  resolveNightMode,
  SETTINGS_KEY,
  startsInFileManagement,
} from './userSettings';

/** Delay of the automatic version check after start-up, in ms. */
export const VERSION_CHECK_DELAY_MS = 1800;

const w = appWindow();
let wiringDone = false;
let fileBootStarted = false;

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : error == null ? '' : String(error);
}

function hasShareId(): boolean {
  return new URL(window.location.href).searchParams.has('share_id');
}

function parseStoredUser(): { username: string; token?: string } | null {
  const text = getLocalStore().getItem('vditor_user');
  if (!text) return null;
  try {
    const user = JSON.parse(text);
    return user && typeof user.username === 'string' ? user : null;
  } catch {
    return null;
  }
}

/** Draws the file tree when its module exists; the tree reports its first drawing. */
function drawFileTree(): void {
  if (typeof w.renderFileTree === 'function') w.renderFileTree();
  else onInitialFileListRendered();
}

let initialTreeReported = false;

/** Called once by the file tree after its first drawing: creates the component in the background. */
export function onInitialFileListRendered(): void {
  if (initialTreeReported) return;
  initialTreeReported = true;
  if (w.startInFileManagementMode) hideLoadingOverlay();
  ensureEditorInitialized().catch((error) => console.error('[startup] editor initialisation failed:', error));
}

async function openWelcomeDocument(): Promise<void> {
  const record = createWelcomeDocument();
  drawFileTree();
  await openFile(record.id);
}

/**
 * Loads the document list from the local store once the text engine is
 * ready, and opens the initial document (or the welcome document when there
 * is none).
 */
export async function loadLocalFiles(): Promise<void> {
  const reporter = { error: (text: string) => notify(text, 'error'), language: () => (i18n.getLanguage() === 'en' ? 'en' as const : 'zh' as const) };
  if (!passTextEngineGate(w as unknown as ReadinessScope, 'loadLocalFiles', () => loadLocalFiles(), reporter)) return;
  const list = readFileList();
  documentState.files = list;
  if (w.deferInitialFileOpen) {
    drawFileTree();
    return;
  }
  const id = chooseInitialDocument(list, w.userSettings.defaultFileOpening, getLocalStore().getItem(LAST_OPENED_KEY));
  if (!id) {
    await openWelcomeDocument();
    return;
  }
  drawFileTree();
  await openFile(id);
}

function bindFileListButtons(): void {
  document.getElementById('fileListCloseBtn')?.addEventListener('click', () => {
    const panel = document.getElementById('fileListPanel');
    if (panel && !w.isFileManagementMode) panel.hidden = true;
  });
  document.getElementById('fileListHelpBtn')?.addEventListener('click', () => {
    void w.customAlert?.(translate('fileListHelpText', inlineText('文件列表功能提示', 'File List Tips')));
  });
  document.getElementById('newFileBtn')?.addEventListener('click', () => callIfPresent('showNewFileDialog'));
  document.getElementById('newFolderBtn')?.addEventListener('click', () => callIfPresent('showNewFolderDialog'));
  if (w.editorInterfaceMode === 'mobile') {
    const presentation = document.getElementById('presentationModeItem');
    if (presentation) presentation.hidden = true;
  }
}

/** The file boot: waits for the engine (a failure is only logged), then loads the documents. */
async function runFileBoot(): Promise<void> {
  if (fileBootStarted) return;
  fileBootStarted = true;
  initTopNoticeBanner();
  bindFileListButtons();
  try {
    await w.ensureWasmTextEngineReady();
  } catch (error) {
    console.warn('[startup] wasm prewarm failed, continue with fallback runtime', error);
  }
  try {
    if (w.currentUser && typeof w.loadFilesFromServer === 'function') {
      callIfPresent('updateUserDisplay');
      callIfPresent('startAutoSync');
      await w.loadFilesFromServer();
      hideTopNoticeBanner();
    } else {
      if (!w.currentUser && !hasShareId()) showGuestNoticeBanner();
      await loadLocalFiles();
    }
  } catch (error) {
    const text = `${inlineText('初始化失败', 'Initialization failed')}: ${errorMessage(error) || 'wasm text engine unavailable'}`;
    showTopNoticeBanner('network-error', text, 'icon-warning');
    notify(text, 'error');
    console.error('[startup] wasm text engine failed before file workspace boot', error);
    hideLoadingOverlay();
  }
}

/** The wiring that runs exactly once per page, whichever chain reaches it first. */
function runOneTimeWiring(): void {
  if (wiringDone) return;
  wiringDone = true;
  void runFileBoot();
  bindMenus();
  wireHostOpenFileEvents();
  callIfPresent('bindKeyboardShortcuts');
}

function bindSlashPanel(editor: Vditor): void {
  callIfPresent('bindSlashCommandPanel', currentSurface(editor));
}

function afterFirstReady(editor: Vditor): void {
  hideLoadingOverlay();
  callIfPresent('setupInlineImageTools');
  const engineSettled = w.wasmTextEngineGateway?.ensureReady?.() ?? Promise.resolve();
  Promise.resolve(engineSettled)
    .catch(() => undefined)
    .then(() => {
      runOneTimeWiring();
      bindSlashPanel(editor);
    });
  bindOutsideClickClose();
  w.appLifecycle?.init();
}

function afterRecreation(editor: Vditor): void {
  bindSlashPanel(editor);
  bindMenus();
  renderBottomToolbar();
  callIfPresent('refreshShortcutLabels');
  callIfPresent('setupInlineImageTools');
  applyFontSize();
}

function suppressMobileContextMenu(): void {
  document.addEventListener('contextmenu', (event) => {
    const target = event.target as HTMLElement | null;
    if (!target || target.closest('#vditor, input, textarea, [contenteditable="true"]')) return;
    if (target.closest('button, .dropdown-menu, #fileListPanel, .modal, #syncStatus, #bottomToolbar, #mobileTitleBar')) {
      event.preventDefault();
    }
  });
}

function applyTheme(): void {
  const prefersDark = typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches;
  w.nightMode = resolveNightMode(w.userSettings.themeMode, prefersDark);
  document.body.classList.toggle('night-mode', w.nightMode);
  const nightButton = document.getElementById('mobileNightModeBtn');
  if (nightButton) nightButton.textContent = w.nightMode ? '☀' : '☾';
  document.querySelector('meta[name="theme-color"]')?.setAttribute('content', w.nightMode ? '#1e1e1e' : '#ffffff');
}

function initialiseGlobals(): void {
  const store = getLocalStore();
  w.nightMode = store.getItem('vditor_night_mode') === 'true';
  w.currentUser = parseStoredUser();
  documentState.currentFileId = null;
  documentState.files = readFileList();
  w.appSessionId = createAppSessionId();
  w.autoSaveTimer = null;
  w.syncInterval = null;
  w.editorInstance = null;
  w.editorReady = false;
  w.editorInitPromise = null;
  w.userSettings = completeSettings(store.getItem(SETTINGS_KEY));
  const fileListStart = startsInFileManagement(w.userSettings, window.location.href);
  w.startInFileManagementMode = fileListStart;
  w.deferInitialFileOpen = fileListStart;
  w.isFileManagementMode = fileListStart;
  w.allToolbarButtons = ALL_TOOLBAR_BUTTONS;
  w.defaultToolbarButtons = DEFAULT_TOOLBAR_BUTTONS;
  if (w.userSettings.enableDebugMode) {
    (w as unknown as { setDebugConsole?: (on: boolean) => Promise<void> }).setDebugConsole?.(true)
      ?.catch((error) => console.warn('[startup] debug console failed to load:', error));
  }
}

function askHostForAssociationFlag(): void {
  const facade = w.corvane;
  if (!facade) return;
  facade.getMdAssociationEnabled().then(
    (enabled) => {
      w.userSettings.mdFileAssociationEnabled = !!enabled;
      getLocalStore().setItem(SETTINGS_KEY, JSON.stringify(w.userSettings));
    },
    (error) => console.warn('[startup] association flag unavailable:', error),
  );
}

function startTextEngine(): void {
  const gateway = w.wasmTextEngineGateway;
  Promise.resolve()
    .then(() => gateway.init())
    .then(
      (answer) => {
        if (answer?.code === 200) console.log('wasm loaded successfully');
        else console.warn('[text-engine] wasm unavailable, fallback to built-in implementation', answer, gateway.getStatus());
      },
      (error) => console.warn('[text-engine] wasm init failed, fallback to built-in implementation', error, gateway.getStatus()),
    );
}

/** Publishes start-up's operations for the other modules. */
export function publishStartupGlobals(): void {
  publishGlobals({
    ensureEditorInitialized,
    onInitialFileListRendered,
    enterFileManagementMode,
    enterEditorMode,
    loadLocalFiles,
    renderBottomToolbar,
  });
}

/** Runs the start-up sequence (once the page's document has loaded). */
export async function startInkwarden(): Promise<void> {
  i18n.init();
  applyPageTranslations();
  const mobileAgent = isMobileUserAgent(navigator.userAgent);
  w.isMobileEditorEnvironment = mobileAgent;
  w.editorInterfaceMode = resolveLayout('auto', mobileAgent);
  if (mobileAgent) suppressMobileContextMenu();
  showLoadingOverlay();
  initialiseGlobals();
  askHostForAssociationFlag();
  applyInterfaceLayout();
  applyTheme();
  setReadinessHooks({ firstReady: afterFirstReady, recreated: afterRecreation });
  runOneTimeWiring();
  startTextEngine();
  if (w.startInFileManagementMode) {
    enterFileManagementMode();
  } else {
    enterEditorMode();
    ensureEditorInitialized().catch((error) => console.error('[startup] editor initialisation failed:', error));
  }
  initCookieNotice();
  setTimeout(() => callIfPresent('runVersionCheck', { automatic: true }), VERSION_CHECK_DELAY_MS);
  const insideHost = w.__VELVIK__ != null || w.corvane != null;
  if (document.readyState === 'complete') void registerCacheWorker(insideHost);
  else window.addEventListener('load', () => void registerCacheWorker(insideHost), { once: true });
}
