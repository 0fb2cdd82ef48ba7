/**
 * Publishes the file list, settings, keyboard shortcuts and the find dialog
 * on the window: the operations other modules (menus, start-up, the editor
 * session) call by name.
 */
import { publishGlobals } from '../appGlobals';
import { createNewFile, createNewFolder, deleteFile, renameFile } from './fileTree/fileActions';
import { expandActiveFile, loadFiles, revealFileInTree, toggleFileList } from './fileTree/fileTreeView';
import { closeFileManagementRing } from './fileTree/managementRing';
import { moveFile } from './fileTree/moveFile';
import { fileOrders, setFileOrders } from './fileTree/ordersRecord';
import { showFindDialog } from './find/findDialog';
import { setDebugConsole } from './settings/debugConsole';
import { bindKeyboardShortcuts, refreshShortcutLabels } from './settings/keyboardShortcuts';
import { showSettingsDialog } from './settings/settingsDialog';

/** Installs the globals of the file list, settings, shortcuts and find dialog. */
export function installDocumentFeatures(target: object = globalThis): void {
  Object.defineProperty(target, 'fileOrders', { configurable: true, enumerable: true, get: fileOrders, set: setFileOrders });
  publishGlobals({
    loadFiles,
    renderFileTree: loadFiles,
    expandActiveFile,
    revealFileInTree,
    toggleFileList,
    closeFileManagementRing,
    createNewFile,
    createNewFolder,
    showNewFileDialog: createNewFile,
    showNewFolderDialog: createNewFolder,
    renameFile,
    moveFile,
    deleteFile,
    showSettingsDialog,
    bindKeyboardShortcuts,
    refreshShortcutLabels,
    setDebugConsole,
    showFindDialog,
  });
}
