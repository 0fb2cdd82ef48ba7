/**
 * The page-wide keyboard shortcut listener and the shortcut labels of the
 * desktop menu buttons. The listener runs before other handlers (capture on
 * the document) and stays out of the way of text fields; inside the editor
 * only the editing actions run.
 */
import { appWindow, callIfPresent, inlineText, notify, translate } from '../../appGlobals';
import { createNewFile } from '../fileTree/fileActions';
import { saveCommand } from '../startup/menus';
import {
  effectiveShortcuts,
  findShortcutAction,
  labelWithShortcut,
  SHORTCUT_ACTIONS,
  shortcutOfKeyPress,
  type ShortcutAction,
} from './shortcutRules';

const w = appWindow();

function editorUndo(kind: 'undo' | 'redo'): void {
  const editor = w.editorInstance as unknown as { vditor?: { undo?: Record<string, (v: unknown) => void> } } | null;
  const stack = editor?.vditor?.undo;
  if (stack && typeof stack[kind] === 'function') stack[kind](editor!.vditor);
}

function clickMenuButton(action: ShortcutAction): boolean {
  const button = action.menuButtonId ? document.getElementById(action.menuButtonId) : null;
  if (!button) return false;
  button.click();
  return true;
}

/** What each action does when its desktop menu button is missing (or it has none). */
const FALLBACKS: Record<string, () => unknown> = {
  openFileMenu: () => callIfPresent('toggleFileList'),
  openLoginMenu: () => callIfPresent('handleAccountAction'),
  openInsertMenu: () => callIfPresent('showInsertPicker'),
  openAIAssistant: () => callIfPresent('openAIAssistant'),
  openEditMenu: () => undefined,
  openSettingsMenu: () => callIfPresent('showSettingsDialog'),
  openMoreMenu: () => undefined,
  saveFile: () => saveCommand(),
  newFile: () => createNewFile(),
  findInFile: () => callIfPresent('showFindDialog'),
  undo: () => editorUndo('undo'),
  redo: () => editorUndo('redo'),
  openLocalFile: () => {
    if (typeof w.openExternalLocalFileByDialog === 'function') return w.openExternalLocalFileByDialog();
    notify(inlineText('打开本地文件失败', 'Failed to open local file'), 'error');
    return undefined;
  },
  toggleTheme: () => callIfPresent('toggleTheme'),
};

/** Runs an action; errors are logged, never thrown to the key handler. */
export function runShortcutAction(action: ShortcutAction): void {
  Promise.resolve()
    .then(() => (clickMenuButton(action) ? undefined : FALLBACKS[action.id]?.()))
    .catch((error) => console.error('[KeyboardShortcut] action failed:', error));
}

function editingSurface(): HTMLElement[] {
  return ['vditor', 'longFileEditor'].map((id) => document.getElementById(id)).filter((el): el is HTMLElement => !!el);
}

function isInside(element: Element | null, containers: HTMLElement[]): boolean {
  return !!element && containers.some((container) => container.contains(element));
}

function isTextField(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return (element as HTMLElement).isContentEditable === true;
}

/** The listener: finds and runs the action of a key press. */
export function onShortcutKeyDown(event: KeyboardEvent): void {
  if (event.defaultPrevented || event.isComposing || event.keyCode === 229) return;
  const shortcut = shortcutOfKeyPress(event);
  if (!shortcut) return;
  const action = findShortcutAction(shortcut, effectiveShortcuts(w.userSettings?.keyboardShortcuts));
  if (!action) return;
  const focus = (event.target instanceof Element ? event.target : null) ?? document.activeElement;
  const inEditor = isInside(focus, editingSurface());
  if (!inEditor && isTextField(focus)) return;
  if (inEditor && !action.allowedInEditor) return;
  event.preventDefault();
  event.stopPropagation();
  runShortcutAction(action);
}

let bound = false;

/** Installs the listener once per page and labels the menu buttons (`bindKeyboardShortcuts`). */
export function bindKeyboardShortcuts(): void {
  refreshShortcutLabels();
  if (bound) return;
  bound = true;
  document.addEventListener('keydown', onShortcutKeyDown, true);
}

/** Gives every desktop menu button of a shortcut action its label with the shortcut (`refreshShortcutLabels`). */
export function refreshShortcutLabels(): void {
  const shortcuts = effectiveShortcuts(w.userSettings?.keyboardShortcuts);
  for (const action of SHORTCUT_ACTIONS) {
    if (!action.menuButtonId) continue;
    const button = document.getElementById(action.menuButtonId);
    if (!button) continue;
    const key = button.getAttribute('data-i18n');
    const plain = key ? translate(key, button.textContent ?? '') : button.dataset.plainLabel ?? button.textContent ?? '';
    button.dataset.plainLabel = plain;
    const { text, tooltip } = labelWithShortcut(plain, shortcuts[action.id]);
    button.textContent = text;
    if (tooltip) button.title = tooltip;
    else button.removeAttribute('title');
  }
}
