/**
 * Puts the document layer's state and operations on the page's global object,
 * where the other modules find them by name. The shared state is published
 * as accessors, so `files = merged` elsewhere replaces the list held here.
 */
import { documentState, type DocumentState } from './documentState';
import * as documents from './documentState';
import * as paths from './documentPaths';
import { IndexedDBManager } from './indexedDbManager';
import { getLocalStore, whenDurable, isLocalStoreDatabase } from './localStoreBoot';
import { i18n, pickText } from './translations';
import { applyPageTranslations } from './pageText';
import { showMessage, showSyncStatus, showUploadStatus, removeModal } from './messages';
import { customAlert, customConfirm, customPrompt } from './dialogs';
import { formatFileSize, escapeHtml } from './textFormat';

const STATE_NAMES: (keyof DocumentState)[] = [
  'files',
  'currentFileId',
  'lastSyncedContent',
  'unsavedChanges',
  'pendingServerSync',
];

/** Publishes the globals onto `target` (the window). */
export function publishDocumentGlobals(target: object = globalThis): void {
  for (const name of STATE_NAMES) {
    Object.defineProperty(target, name, {
      configurable: true,
      enumerable: true,
      get: () => documentState[name],
      set: (value: never) => {
        documentState[name] = value;
      },
    });
  }
  Object.defineProperty(target, 'localStore', { configurable: true, enumerable: true, get: getLocalStore });
  Object.assign(target, {
    whenLocalStoreDurable: whenDurable,
    isLocalStoreDatabase,
    openDocumentStore: documents.openDocumentStore,
    readFileList: documents.readFileList,
    writeFileList: documents.writeFileList,
    syncCurrentEditorSnapshotIntoFiles: documents.syncCurrentEditorSnapshotIntoFiles,
    markPendingServerSync: documents.markPendingServerSync,
    createWelcomeDocument: documents.createWelcomeDocument,
    documentPaths: paths,
    IndexedDBManager,
    indexedDBManager: new IndexedDBManager(),
    i18n,
    t: i18n.t,
    pickText,
    applyPageTranslations,
    showMessage,
    showSyncStatus,
    showUploadStatus,
    removeModal,
    customAlert,
    customConfirm,
    customPrompt,
    formatFileSize,
    escapeHtml,
  });
}
