/**
 * The page's frame around the editor: the loading overlay, the desktop or
 * mobile layout, file-management mode and the mobile bottom bar.
 */
import { appWindow, callIfPresent, translate } from '../../appGlobals';
import { getLocalStore } from '../localStoreBoot';
import { ALL_TOOLBAR_BUTTONS, isMobileUserAgent, resolveLayout } from './userSettings';

const w = appWindow();

/** Shows the loading overlay. */
export function showLoadingOverlay(): void {
  const overlay = document.getElementById('loadingOverlay');
  if (overlay) overlay.hidden = false;
}

/** Hides the loading overlay. */
export function hideLoadingOverlay(): void {
  const overlay = document.getElementById('loadingOverlay');
  if (overlay) overlay.hidden = true;
}

/**
 * Applies the "uiMode" setting: sets the layout globals and gives the body
 * exactly one of "ui-mode-mobile" / "ui-mode-desktop".
 */
export function applyInterfaceLayout(): void {
  const layout = resolveLayout(w.userSettings?.uiMode, isMobileUserAgent(navigator.userAgent));
  w.editorInterfaceMode = layout;
  w.isMobileEditorEnvironment = layout === 'mobile';
  document.body.classList.toggle('ui-mode-mobile', layout === 'mobile');
  document.body.classList.toggle('ui-mode-desktop', layout === 'desktop');
  const presentation = document.getElementById('presentationModeItem');
  if (presentation) presentation.hidden = layout === 'mobile';
  renderBottomToolbar();
}

function showFileList(visible: boolean): void {
  const panel = document.getElementById('fileListPanel');
  if (panel) panel.hidden = !visible;
}

/** Lets the file list fill the window; redraws the tree when asked. */
export function enterFileManagementMode(options: { refresh?: boolean } = {}): void {
  w.isFileManagementMode = true;
  document.body.classList.add('file-management-mode');
  showFileList(true);
  if (options.refresh) callIfPresent('renderFileTree');
}

/** Leaves file-management mode and hides the file list. */
export function enterEditorMode(): void {
  w.isFileManagementMode = false;
  w.deferInitialFileOpen = false;
  document.body.classList.remove('file-management-mode');
  showFileList(false);
}

/** Shows or hides the file list (the File command outside file-management mode). */
export function toggleFileListPanel(): void {
  if (typeof w.toggleFileList === 'function') {
    w.toggleFileList();
    return;
  }
  const panel = document.getElementById('fileListPanel');
  if (panel) panel.hidden = !panel.hidden;
}

/** What each bottom-bar button does. */
const BOTTOM_ACTIONS: Record<string, () => void> = {};

/** Registers the action of a bottom-bar button (menus register theirs). */
export function setBottomBarAction(id: string, action: () => void): void {
  BOTTOM_ACTIONS[id] = action;
}

/** Draws the mobile bottom bar from the "toolbarButtons" setting. */
export function renderBottomToolbar(): void {
  const bar = document.getElementById('bottomToolbar');
  if (!bar) return;
  const unlocked = getLocalStore().getItem('vditor_uncertainty_unlocked') === 'true';
  const byId = new Map(ALL_TOOLBAR_BUTTONS.map((spec) => [spec.id, spec]));
  const ids = Array.isArray(w.userSettings?.toolbarButtons) ? w.userSettings.toolbarButtons : [];
  bar.replaceChildren();
  for (const id of ids) {
    const spec = byId.get(id);
    if (!spec || (spec.hidden && !unlocked)) continue;
    const button = document.createElement('button');
    button.type = 'button';
    button.id = spec.id;
    button.className = 'bottom-toolbar-button';
    const icon = document.createElement('span');
    icon.className = 'bottom-toolbar-icon';
    icon.textContent = spec.icon;
    const label = document.createElement('span');
    label.className = 'bottom-toolbar-label';
    label.textContent = translate(spec.labelKey, spec.labelKey);
    button.append(icon, label);
    button.addEventListener('click', () => BOTTOM_ACTIONS[spec.id]?.());
    bar.appendChild(button);
  }
}
