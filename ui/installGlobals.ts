/**
 * Publishes every shared operation and piece of state of the interface on the
 * window, in one place, before start-up runs: the desktop bridge, the
 * document layer, the text engine, start-up and the editor session.
 */
import { publishGlobals } from './appGlobals';
import { installDesktopBridge } from './bridge/installBridge';
import { installBridgeFeatures } from './bridge/installBridgeFeatures';
import { publishDocumentGlobals } from './documents/publishGlobals';
import { installDocumentFeatures } from './documents/installDocumentFeatures';
import { installTextEngine } from './engine/installTextEngine';
import { bindSlashCommandPanel } from './engine/slash/slashCommandPanel';
import { showFileDiffDialog } from './documents/diff/fileDiffDialog';
import {
  clearAutoSave,
  getCurrentEditorContent,
  openFile,
  saveCurrentFile,
  setEditorContentForFile,
  startAutoSave,
} from './documents/session/editorSession';
import { longFileState } from './documents/session/longFileEditor';
import { publishStartupGlobals } from './documents/startup/bootstrap';
import { applyFontSize, applyOutlineSetting, switchEditorMode } from './documents/startup/editorComponent';
import { togglePresentationMode } from './documents/startup/menus';
import {
  hideTopNoticeBanner,
  initTopNoticeBanner,
  showGuestNoticeBanner,
  showNetworkErrorBanner,
  showTopNoticeBanner,
} from './documents/startup/noticeBanner';
import { applyInterfaceLayout } from './documents/startup/pageChrome';

/** Installs the interface's globals on the window. */
export function installInterfaceGlobals(): void {
  installDesktopBridge(window as unknown as Record<string, unknown>);
  installBridgeFeatures();
  publishDocumentGlobals(window);
  installTextEngine();
  publishGlobals({
    openFile,
    saveCurrentFile,
    startAutoSave,
    clearAutoSave,
    getCurrentEditorContent,
    setEditorContentForFile,
    longFileEditorState: longFileState(),
    isLongFileMode: false,
    showTopNoticeBanner,
    hideTopNoticeBanner,
    showGuestNoticeBanner,
    showNetworkErrorBanner,
    initTopNoticeBanner,
    bindSlashCommandPanel,
    showFileDiffDialog,
  });
  Object.assign(window, { switchEditorMode, applyOutlineSetting, applyInterfaceLayout, applyFontSize, togglePresentationMode });
  publishStartupGlobals();
  installDocumentFeatures(window);
}
