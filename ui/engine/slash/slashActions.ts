/**
 * What each slash command's action does: call the interface operation behind
 * it (loading its feature module first when needed), or click the matching
 * toolbar button, or report that it was not handled so the command's insert
 * text is used instead.
 */
import { hasFeatureModule, loadFeatureModule } from '../../featureModules';

/** The page the actions work on (replaceable in tests). */
export interface ActionPage {
  win: Record<string, unknown>;
  doc: Document;
  /** The open document's id, if any. */
  currentFileId(): string | null;
  /** The open document's name, if any. */
  currentFileName(): string | null;
  /** The editor element the panel is bound to. */
  editorElement(): HTMLElement | null;
  /** The app's local store (written through to durable storage). */
  store: { setItem(key: string, value: string): void; flush(): Promise<void> };
  reload(): void;
  /** The video-call service's page address. */
  videoCallUrl: string;
}

type Operation = (...args: unknown[]) => unknown;

/** Fallback Markdown for actions whose command has no insert text of its own. */
export const FALLBACK_INSERT_TEXTS: Readonly<Record<string, string>> = {
  insertTable: '| 列1 | 列2 |\n| --- | --- |\n| 内容1 | 内容2 |',
  insertMermaid: '```mermaid\ngraph TD\n    A[开始] --> B[步骤]\n```',
  insertInlineFormula: '$x^2$',
  insertBlockFormula: '$$\nE=mc^2\n$$',
};

/** Toolbar buttons per feature, desktop first, then mobile and bottom bar. */
const BUTTONS: Readonly<Record<string, readonly string[]>> = {
  fileList: ['#myFilesItem', '#mobileFileListBtn', '#mobileBottomFileListBtn', '#mobile-myFilesItem'],
  fileListHelp: ['#fileListHelpBtn'],
  fileManager: ['#fileManagerBtn', '#mobileFileManagerBtn'],
  insert: ['#insertMenuBtn', '#mobileInsertBtn'],
  formula: ['#formulaBtn', '#mobileFormulaBtn'],
  chart: ['#chartBtn', '#mobileChartBtn'],
  export: ['#exportItem', '#mobile-exportItem', '#mobileBottomExportBtn'],
  share: ['#shareItem', '#mobile-shareItem', '#mobileBottomShareBtn'],
  print: ['#cloudPrintItem', '#mobile-cloudPrintItem'],
  ai: ['#aiMenuBtn', '#mobileAIBtn'],
  uncertainty: ['#uncertaintyBtn', '#mobileUncertaintyBtn'],
  settings: ['#settingsMenuBtn', '#mobileSettingsBtn', '#mobileBottomSettingsBtn'],
  presentation: ['#presentationModeItem', '#presentationBtn'],
  videoCall: ['#videoCallBtn', '#mobileVideoCallBtn'],
  editorMode: ['#vditor .vditor-toolbar [data-type="edit-mode"]'],
  upload: ['#vditor .vditor-toolbar [data-type="upload"] input[type="file"]', 'input[type="file"].upload-input'],
  undo: ['#vditor .vditor-toolbar [data-type="undo"]', '#editUndoItem', '#mobileUndoBtn'],
  redo: ['#vditor .vditor-toolbar [data-type="redo"]', '#editRedoItem', '#mobileRedoBtn'],
};

const SETTINGS_ACTIONS = [
  'openSettings', 'themeMode', 'changeEditorMode', 'changeUiMode', 'changeFontSize', 'toggleOutline',
  'changeStorageLocation', 'toggleMdAssociation', 'configureToolbarButtons', 'toggleWasmTextEngine',
];
const EXPORT_ACTIONS = ['exportMd', 'exportTxt', 'exportHtml', 'exportDocx', 'exportPdf', 'exportPpt', 'openExportMenu'];

function operation(page: ActionPage, name: string): Operation | null {
  const value = page.win[name];
  return typeof value === 'function' ? (value as Operation) : null;
}

/** Clicks the first existing button of `feature`; false when there is none. */
function clickButton(page: ActionPage, feature: string): boolean {
  for (const selector of BUTTONS[feature] ?? []) {
    const button = page.doc.querySelector<HTMLElement>(selector);
    if (button) {
      button.click();
      return true;
    }
  }
  return false;
}

/** The operation `name`, after loading `moduleKey` when it is not there yet. */
async function operationFromModule(page: ActionPage, moduleKey: string, name: string): Promise<Operation | null> {
  const existing = operation(page, name);
  if (existing) return existing;
  if (!hasFeatureModule(moduleKey)) {
    console.warn('[slash-command] unknown module key:', moduleKey);
    return null;
  }
  try {
    await loadFeatureModule(moduleKey);
  } catch (error) {
    console.error('[slash-command] import failed:', error);
    return null;
  }
  return operation(page, name);
}

/** Calls `name` (loading `moduleKey` first if given), else clicks a `feature` button. */
async function callOrClick(
  page: ActionPage,
  name: string,
  feature: string | null,
  moduleKey: string | null = null,
  args: unknown[] = [],
): Promise<boolean> {
  const fn = moduleKey ? await operationFromModule(page, moduleKey, name) : operation(page, name);
  if (fn) {
    await fn(...args);
    return true;
  }
  return feature ? clickButton(page, feature) : false;
}

async function withOpenDocument(page: ActionPage, name: string): Promise<boolean> {
  const id = page.currentFileId();
  const fn = operation(page, name);
  if (!id || !fn) return false;
  await fn(id);
  return true;
}

/** Stores `value` under `key`, waits until it is durable, then reloads. */
async function storeAndReload(page: ActionPage, key: string, value: string): Promise<boolean> {
  page.store.setItem(key, value);
  try {
    await page.store.flush();
  } finally {
    page.reload();
  }
  return true;
}

function setThemeAndReload(page: ActionPage, themeMode: string): Promise<boolean> {
  const settings = { ...((page.win.userSettings as Record<string, unknown>) ?? {}), themeMode };
  page.win.userSettings = settings;
  return storeAndReload(page, 'vditor_settings', JSON.stringify(settings));
}

/** Runs `action`; resolves false when nothing handled it. */
export async function runSlashAction(action: string, page: ActionPage): Promise<boolean> {
  if (SETTINGS_ACTIONS.includes(action)) return callOrClick(page, 'showSettingsDialog', 'settings');
  if (EXPORT_ACTIONS.includes(action)) return callOrClick(page, 'exportContent', 'export', 'exportPanel');
  switch (action) {
    case 'openFileList':
      return callOrClick(page, 'toggleFileList', 'fileList');
    case 'showFileListHelp':
      return clickButton(page, 'fileListHelp');
    case 'showFileManager':
      return callOrClick(page, 'showFileManager', 'fileManager', 'fileManager');
    case 'newFile':
      return callOrClick(page, 'createNewFile', null);
    case 'newFolder':
      return callOrClick(page, 'createNewFolder', null);
    case 'openHistory': {
      const id = page.currentFileId();
      const fn = operation(page, 'showHistoryModal');
      if (!id || !fn) return false;
      await fn(id, page.currentFileName());
      return true;
    }
    case 'renameFile':
    case 'moveFile':
    case 'deleteFile':
      return withOpenDocument(page, action);
    case 'openLocalFile':
      return callOrClick(page, 'openExternalLocalFileByDialog', null);
    case 'openDiff':
      return callOrClick(page, 'showFileDiffDialog', null);
    case 'login':
    case 'register':
      return callOrClick(page, 'handleLoginButtonClick', null);
    case 'logout':
      return callOrClick(page, 'logout', null);
    case 'showInsertPicker':
    case 'showFootnotePicker':
    case 'showMindmapPicker':
      return callOrClick(page, action, 'insert', 'insertPicker');
    case 'showFormulaPicker':
      return callOrClick(page, 'showFormulaPicker', 'formula', 'formulaPicker');
    case 'showChartPicker':
    case 'showEChartsPicker':
      return callOrClick(page, 'showChartPicker', 'chart', 'chartPicker');
    case 'showEmojiPicker':
      return callOrClick(page, 'showEmojiPicker', null, 'emojiPicker');
    case 'uploadImage':
    case 'uploadFile':
      return clickButton(page, 'upload');
    case 'saveCurrentFile':
      return callOrClick(page, 'saveCurrentFile', null, null, [true]);
    case 'undo':
    case 'redo':
      return clickButton(page, action);
    case 'openFindReplace':
    case 'searchFiles':
      return callOrClick(page, 'showFindDialog', null);
    case 'clearContent':
      return clearEditor(page);
    case 'showModeSelection':
      return clickButton(page, 'editorMode');
    case 'setModeWysiwyg':
      return storeAndReload(page, 'vditor_editor_mode', 'wysiwyg');
    case 'setModeIr':
      return storeAndReload(page, 'vditor_editor_mode', 'ir');
    case 'setModeSv':
      return storeAndReload(page, 'vditor_editor_mode', 'sv');
    case 'setLightMode':
      return setThemeAndReload(page, 'light');
    case 'setDarkMode':
      return setThemeAndReload(page, 'dark');
    case 'setSystemMode':
      return setThemeAndReload(page, 'system');
    case 'shareDocument':
      return callOrClick(page, 'showShareDialog', 'share', 'sharePanel');
    case 'importFiles':
      return callOrClick(page, 'importFiles', null);
    case 'showPrintDialog':
      return callOrClick(page, 'showPrintDialog', 'print', 'printPanel');
    case 'videoCall':
      return openVideoCall(page);
    case 'presentationMode':
      return clickButton(page, 'presentation');
    case 'openAIAssistant':
      return callOrClick(page, 'showAIPanel', 'ai', 'aiAssistant');
    case 'serviceStatus':
      return callOrClick(page, 'showServiceStatusDialog', null);
    case 'help':
      return callOrClick(page, 'showAboutDialog', null);
    case 'openUncertaintyCalculator':
      return callOrClick(page, 'showUncertaintyCalculator', 'uncertainty', 'uncertaintyCalculator');
    default:
      return false;
  }
}

/** Empties the editor at once, without asking. */
function clearEditor(page: ActionPage): boolean {
  const editor = page.win.editorInstance as { setValue?: (text: string) => void } | null | undefined;
  if (editor?.setValue) {
    editor.setValue('');
    return true;
  }
  const id = page.currentFileId();
  const setText = operation(page, 'setEditorContentForFile');
  if (id && setText) {
    setText(id, '');
    return true;
  }
  return false;
}

/** The video-call dialog with its frame on the service's page. */
function openVideoCall(page: ActionPage): boolean {
  const show = operation(page, 'showVideoCallDialog');
  if (show) {
    const dark = page.win.nightMode === true;
    show(page.videoCallUrl + (dark ? '?darkMode=true' : ''));
    return true;
  }
  return clickButton(page, 'videoCall');
}
