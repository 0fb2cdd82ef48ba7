/**
 * The main window's commands: the desktop menu bar with its Edit and More
 * menus, the mobile title bar and menu, the bottom bar's actions, Clear and
 * presentation mode. Entries whose feature is not built yet call their
 * operation only when it exists.
 */
import { appWindow, callIfPresent, inlineText, notify, translate } from '../../appGlobals';
import { saveCurrentFile } from '../session/editorSession';
import { enterFileManagementMode, setBottomBarAction, toggleFileListPanel } from './pageChrome';

const w = appWindow();

type Command = () => unknown;

/** Explicit save followed by the success message (or the error). */
export async function saveCommand(): Promise<void> {
  try {
    await saveCurrentFile(true);
    notify(translate('saveSuccess', inlineText('保存成功', 'Saved successfully')), 'success');
  } catch (error) {
    notify(inlineText('保存失败：', 'Save failed: ') + (error instanceof Error ? error.message : String(error)), 'error');
  }
}

function editorUndoStack(kind: 'undo' | 'redo'): void {
  const editor = w.editorInstance as unknown as { vditor?: { undo?: Record<string, (v: unknown) => void> } } | null;
  const stack = editor?.vditor?.undo;
  if (stack && typeof stack[kind] === 'function') stack[kind](editor!.vditor);
}

/** Asks, then empties the open document's text. */
export async function clearCommand(): Promise<void> {
  const question = translate('clearConfirm', inlineText('确定要清空当前文件的内容吗？', 'Are you sure you want to clear the current file content?'));
  const confirmed = typeof w.customConfirm === 'function' ? await w.customConfirm(question) : false;
  if (!confirmed) return;
  const id = w.currentFileId;
  if (id && typeof w.setEditorContentForFile === 'function') w.setEditorContentForFile(id, '');
  else w.editorInstance?.setValue('');
  if (id) {
    w.unsavedChanges[id] = true;
    w.startAutoSave?.();
  }
  notify(translate('contentCleared', inlineText('内容已清空', 'Content cleared')), 'success');
}

/** Enters presentation mode (desktop layout only); leaving full screen ends it. */
export function togglePresentationMode(): void {
  if (w.editorInterfaceMode === 'mobile') return;
  document.body.classList.add('presentation-mode');
  const request = document.documentElement.requestFullscreen?.bind(document.documentElement);
  request?.().catch((error: unknown) => console.warn('[startup] full screen refused:', error));
  notify(translate('presentationModeStarted', inlineText('已进入演示模式，按 ESC 键退出', 'Entered presentation mode, press ESC to exit')), 'info');
}

function onFullscreenChange(): void {
  if (document.fullscreenElement || !document.body.classList.contains('presentation-mode')) return;
  document.body.classList.remove('presentation-mode');
  notify(translate('presentationModeEnded', inlineText('已退出演示模式', 'Exited presentation mode')), 'info');
}

const fileCommand: Command = () => {
  if (w.isFileManagementMode) enterFileManagementMode({ refresh: true });
  else toggleFileListPanel();
};

/** The More menu's entries, by element id. */
const MORE_ITEMS: Record<string, Command> = {
  shareItem: () => callIfPresent('showShareDialog'),
  myFilesItem: () => callIfPresent('showFileManager'),
  fileDiffItem: () => callIfPresent('showFileDiffDialog'),
  findInFileItem: () => callIfPresent('showFindDialog'),
  cloudPrintItem: () => callIfPresent('showCloudPrint'),
  presentationModeItem: togglePresentationMode,
  openLocalFileItem: () => callIfPresent('openExternalLocalFileByDialog'),
  importItem: () => callIfPresent('showImportDialog'),
  exportItem: () => callIfPresent('showExportMenu'),
  clearItem: () => clearCommand(),
  aboutItem: () => callIfPresent('showAboutDialog'),
};

const EDIT_ITEMS: Record<string, Command> = {
  editSaveItem: () => saveCommand(),
  editUndoItem: () => editorUndoStack('undo'),
  editRedoItem: () => editorUndoStack('redo'),
};

function closeMenus(): void {
  for (const id of ['editMenu', 'moreMenu', 'mobileMenu']) {
    const menu = document.getElementById(id);
    if (menu) menu.hidden = true;
  }
}

/** Opens a desktop drop-down below its button; the other one closes. */
function openDesktopMenu(menuId: 'editMenu' | 'moreMenu', button: HTMLElement): void {
  const menu = document.getElementById(menuId);
  if (!menu) return;
  const wasOpen = !menu.hidden;
  closeMenus();
  if (wasOpen) return;
  const rect = button.getBoundingClientRect();
  const bar = document.getElementById('desktopMenuBar');
  const barBottom = bar ? bar.offsetTop + bar.offsetHeight + 1 : 0;
  menu.style.position = 'fixed';
  menu.style.top = `${Math.max(rect.bottom + 2, barBottom)}px`;
  menu.style.zIndex = '1200';
  menu.hidden = false;
  if (menuId === 'editMenu') {
    menu.style.left = `${rect.left}px`;
    menu.style.right = '';
  } else {
    const width = menu.offsetWidth || 210;
    menu.style.left = `${Math.max(0, rect.right - width)}px`;
  }
}

/**
 * Binds a button to a command, replacing the button by a copy first so that
 * listeners of an earlier binding are dropped.
 */
function bind(id: string, command: Command, closeAfter = false): void {
  const old = document.getElementById(id);
  if (!old) return;
  const button = old.cloneNode(true) as HTMLElement;
  old.replaceWith(button);
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    if (closeAfter) closeMenus();
    Promise.resolve()
      .then(command)
      .catch((error) => console.error(`[startup] command ${id} failed:`, error));
  });
}

/** Binds every menu, title-bar and bottom-bar command (safe to call again). */
export function bindMenus(): void {
  bind('fileMenuBtn', fileCommand);
  bind('loginMenuBtn', () => callIfPresent('handleAccountAction'));
  bind('insertMenuBtn', () => callIfPresent('showInsertPicker'));
  bind('aiMenuBtn', () => callIfPresent('openAIAssistant'));
  bind('settingsMenuBtn', () => callIfPresent('showSettingsDialog'));
  bind('editMenuBtn', () => openDesktopMenu('editMenu', document.getElementById('editMenuBtn')!));
  bind('moreMenuBtn', () => openDesktopMenu('moreMenu', document.getElementById('moreMenuBtn')!));
  for (const [id, command] of Object.entries({ ...EDIT_ITEMS, ...MORE_ITEMS })) bind(id, command, true);

  bind('mobileFileListBtn', fileCommand);
  bind('mobileAccountBtn', () => callIfPresent('handleAccountAction'));
  bind('mobileSettingsBtn', () => callIfPresent('showSettingsDialog'));
  bind('mobileSaveBtn', () => saveCommand());
  bind('mobileNightModeBtn', () => callIfPresent('toggleTheme'));
  bind('mobileMenuBtn', () => {
    const menu = document.getElementById('mobileMenu');
    if (!menu) return;
    const open = menu.hidden;
    closeMenus();
    menu.hidden = !open;
  });
  for (const [id, command] of Object.entries(MORE_ITEMS)) bind(`mobile-${id}`, command, true);

  const bottom: Record<string, Command> = {
    mobileInsertBtn: () => callIfPresent('showInsertPicker'),
    mobileBottomSaveBtn: () => saveCommand(),
    mobileBottomSettingsBtn: () => callIfPresent('showSettingsDialog'),
    mobileBottomImportBtn: () => callIfPresent('showImportDialog'),
    mobileBottomExportBtn: () => callIfPresent('showExportMenu'),
    mobileBottomShareBtn: () => callIfPresent('showShareDialog'),
    mobileBottomFileListBtn: fileCommand,
    mobileFormulaBtn: () => callIfPresent('showFormulaPicker'),
    mobileChartBtn: () => callIfPresent('showChartPicker'),
    mobileUncertaintyBtn: () => callIfPresent('showUncertaintyCalculator'),
    mobileUndoBtn: () => editorUndoStack('undo'),
    mobileRedoBtn: () => editorUndoStack('redo'),
    mobileAIBtn: () => callIfPresent('openAIAssistant'),
  };
  for (const [id, command] of Object.entries(bottom)) {
    setBottomBarAction(id, () => {
      Promise.resolve().then(command).catch((error) => console.error(`[startup] command ${id} failed:`, error));
    });
  }
}

let pageClickBound = false;

/** Once per page: a click outside the open menus and their buttons closes them. */
export function bindOutsideClickClose(): void {
  if (pageClickBound) return;
  pageClickBound = true;
  document.addEventListener('click', (event) => {
    const target = event.target as Node | null;
    const inside = ['editMenu', 'moreMenu', 'mobileMenu', 'editMenuBtn', 'moreMenuBtn', 'mobileMenuBtn', 'accountMenu']
      .some((id) => {
        const element = document.getElementById(id);
        return !!element && !!target && element.contains(target);
      });
    if (!inside) closeMenus();
    const sheet = document.getElementById('mobileActionSheet');
    if (sheet && target === sheet) sheet.hidden = true;
  });
  document.addEventListener('fullscreenchange', onFullscreenChange);
}
