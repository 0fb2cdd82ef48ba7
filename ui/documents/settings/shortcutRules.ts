/**
 * Keyboard shortcuts as data: the actions in lookup order, the text
 * normalisation ("cmd+shift+z" → "Ctrl+Shift+Z"), the shortcut of a key
 * press, and the lookup of the action a shortcut runs. DOM-free.
 */
import { DEFAULT_KEYBOARD_SHORTCUTS } from '../startup/userSettings';

/** One keyboard shortcut action. */
export interface ShortcutAction {
  id: string;
  labelKey: string;
  /** Whether it also runs while the focus is inside the editing component. */
  allowedInEditor: boolean;
  /** The desktop menu button it labels, if any. */
  menuButtonId?: string;
}

/** The actions, in the order that decides which one wins a shortcut. */
export const SHORTCUT_ACTIONS: readonly ShortcutAction[] = Object.freeze([
  { id: 'openFileMenu', labelKey: 'keyboardShortcutFileMenu', allowedInEditor: false, menuButtonId: 'fileMenuBtn' },
  { id: 'openLoginMenu', labelKey: 'keyboardShortcutLoginMenu', allowedInEditor: false, menuButtonId: 'loginMenuBtn' },
  { id: 'openInsertMenu', labelKey: 'keyboardShortcutInsertMenu', allowedInEditor: false, menuButtonId: 'insertMenuBtn' },
  { id: 'openAIAssistant', labelKey: 'keyboardShortcutAIAssistant', allowedInEditor: false, menuButtonId: 'aiMenuBtn' },
  { id: 'openEditMenu', labelKey: 'keyboardShortcutEditMenu', allowedInEditor: false, menuButtonId: 'editMenuBtn' },
  { id: 'openSettingsMenu', labelKey: 'keyboardShortcutSettingsMenu', allowedInEditor: false, menuButtonId: 'settingsMenuBtn' },
  { id: 'openMoreMenu', labelKey: 'keyboardShortcutMoreMenu', allowedInEditor: false, menuButtonId: 'moreMenuBtn' },
  { id: 'saveFile', labelKey: 'keyboardShortcutSaveFile', allowedInEditor: true },
  { id: 'newFile', labelKey: 'keyboardShortcutNewFile', allowedInEditor: true },
  { id: 'findInFile', labelKey: 'keyboardShortcutFindInFile', allowedInEditor: true },
  { id: 'undo', labelKey: 'keyboardShortcutUndo', allowedInEditor: true },
  { id: 'redo', labelKey: 'keyboardShortcutRedo', allowedInEditor: true },
  { id: 'openLocalFile', labelKey: 'keyboardShortcutOpenLocalFile', allowedInEditor: true },
  { id: 'toggleTheme', labelKey: 'keyboardShortcutToggleTheme', allowedInEditor: true },
]);

const CTRL_NAMES = new Set(['ctrl', 'control', 'cmdorctrl', 'cmd', 'command', 'meta', 'super', 'win', 'windows']);
const ALT_NAMES = new Set(['alt', 'option']);

const KEY_NAMES: Record<string, string> = {
  space: 'Space',
  spacebar: 'Space',
  tab: 'Tab',
  enter: 'Enter',
  return: 'Enter',
  esc: 'Escape',
  escape: 'Escape',
  up: 'ArrowUp',
  down: 'ArrowDown',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  arrowup: 'ArrowUp',
  arrowdown: 'ArrowDown',
  arrowleft: 'ArrowLeft',
  arrowright: 'ArrowRight',
  delete: 'Delete',
  del: 'Delete',
  backspace: 'Backspace',
  comma: ',',
  period: '.',
  dot: '.',
};

/** The canonical name of one non-modifier key. */
export function normalizeKeyName(key: string): string {
  const lower = key.toLowerCase();
  if (KEY_NAMES[lower]) return KEY_NAMES[lower];
  if (['/', '\\', '-', '_', ',', '.'].includes(key)) return key;
  if (/^f([1-9]\d?)$/i.test(key)) return key.toUpperCase();
  if (Array.from(key).length === 1) return key.toUpperCase();
  return key.charAt(0).toUpperCase() + key.slice(1).toLowerCase();
}

/**
 * Normalises a typed shortcut: parts split at "+", trimmed, empty ones
 * dropped; modifier names become Ctrl, Alt, Shift (in that order) and exactly
 * one other part must remain as the key. Returns null when the text has no
 * key or more than one ("ctrl+s+x").
 */
export function normalizeShortcut(text: string): string | null {
  const parts = String(text ?? '')
    .split('+')
    .map((part) => part.trim())
    .filter((part) => part !== '');
  let ctrl = false;
  let alt = false;
  let shift = false;
  const keys: string[] = [];
  for (const part of parts) {
    const lower = part.toLowerCase();
    if (CTRL_NAMES.has(lower)) ctrl = true;
    else if (ALT_NAMES.has(lower)) alt = true;
    else if (lower === 'shift') shift = true;
    else keys.push(part);
  }
  // "Ctrl++" names the plus key: the split leaves no key, so it stays invalid like other bare modifiers.
  if (keys.length !== 1) return null;
  return [ctrl && 'Ctrl', alt && 'Alt', shift && 'Shift', normalizeKeyName(keys[0])].filter(Boolean).join('+');
}

/** The parts of a key press the matching needs. */
export interface KeyPress {
  key: string;
  ctrlKey?: boolean;
  metaKey?: boolean;
  altKey?: boolean;
  shiftKey?: boolean;
  isComposing?: boolean;
}

const BARE_MODIFIERS = new Set(['Control', 'Meta', 'Alt', 'Shift', 'AltGraph', 'CapsLock', 'OS', 'Super', 'Hyper', 'Fn']);

/**
 * The normalised shortcut of a key press (control or meta give Ctrl), or
 * null for bare modifiers, dead keys and keys pressed while composing text.
 */
export function shortcutOfKeyPress(press: KeyPress): string | null {
  const key = press.key;
  if (!key || press.isComposing || key === 'Dead' || key === 'Process' || key === 'Unidentified' || BARE_MODIFIERS.has(key)) return null;
  const name = key === ' ' ? 'Space' : normalizeKeyName(key);
  return [(press.ctrlKey || press.metaKey) && 'Ctrl', press.altKey && 'Alt', press.shiftKey && 'Shift', name].filter(Boolean).join('+');
}

/**
 * The effective shortcut of each action: the stored text when it is a
 * string (the empty text disables the action), else the default. Stored
 * texts are normalised; one that does not normalise disables its action
 * rather than matching by accident.
 */
export function effectiveShortcuts(stored: Readonly<Record<string, unknown>> | null | undefined): Record<string, string> {
  const result: Record<string, string> = {};
  for (const action of SHORTCUT_ACTIONS) {
    const value = stored?.[action.id];
    const text = typeof value === 'string' ? value : DEFAULT_KEYBOARD_SHORTCUTS[action.id] ?? '';
    result[action.id] = text === '' ? '' : normalizeShortcut(text) ?? '';
  }
  return result;
}

/** The first action, in table order, whose effective shortcut is `shortcut`. */
export function findShortcutAction(shortcut: string, shortcuts: Readonly<Record<string, string>>): ShortcutAction | null {
  if (!shortcut) return null;
  return SHORTCUT_ACTIONS.find((action) => shortcuts[action.id] === shortcut) ?? null;
}

/** Outcome of reading the shortcut fields of the settings dialog. */
export type ShortcutFieldsResult =
  | { ok: true; shortcuts: Record<string, string> }
  | { ok: false; reason: 'invalid'; actionId: string; value: string }
  | { ok: false; reason: 'conflict'; actionId: string; shortcut: string };

/**
 * Reads the dialog's shortcut fields (action id → typed text) in table
 * order: empty disables, other texts are normalised; the first invalid text
 * or the first shortcut already taken by an earlier field stops the reading.
 * Actions without a field keep their default.
 */
export function readShortcutFields(fields: Readonly<Record<string, string | undefined>>): ShortcutFieldsResult {
  const shortcuts: Record<string, string> = {};
  const takenBy = new Map<string, string>();
  for (const action of SHORTCUT_ACTIONS) {
    const typed = fields[action.id];
    if (typed === undefined) {
      shortcuts[action.id] = DEFAULT_KEYBOARD_SHORTCUTS[action.id] ?? '';
      continue;
    }
    if (typed.trim() === '') {
      shortcuts[action.id] = '';
      continue;
    }
    const normalized = normalizeShortcut(typed);
    if (!normalized) return { ok: false, reason: 'invalid', actionId: action.id, value: typed };
    if (takenBy.has(normalized)) return { ok: false, reason: 'conflict', actionId: action.id, shortcut: normalized };
    takenBy.set(normalized, action.id);
    shortcuts[action.id] = normalized;
  }
  return { ok: true, shortcuts };
}

/** A menu button's label with its shortcut: "File (F)", or the plain label. */
export function labelWithShortcut(label: string, shortcut: string): { text: string; tooltip: string | null } {
  return shortcut ? { text: `${label} (${shortcut})`, tooltip: `${label} [${shortcut}]` } : { text: label, tooltip: null };
}
