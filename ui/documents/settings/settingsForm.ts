/**
 * The settings dialog's rules without its page elements: turning the values
 * of its controls into a new settings object (or the reason the save stops),
 * what a save must reload, the storage size text and the hidden unlock
 * gesture. DOM-free.
 */
import { readShortcutFields } from './shortcutRules';
import { ALL_TOOLBAR_BUTTONS, type UserSettings } from '../startup/userSettings';

/** Fewest and most bottom-bar buttons a save accepts. */
export const MIN_TOOLBAR_BUTTONS = 5;
export const MAX_TOOLBAR_BUTTONS = 7;

/** The values of the dialog's controls. */
export interface SettingsFormValues {
  editorMode: string;
  themeMode: string;
  uiMode: string;
  language: string;
  fontSize: string;
  showOutline: boolean;
  enableDebugMode: boolean;
  enableSlashCommand: boolean;
  slashCommandActivationKey: string;
  /** Action id → typed text, for every shortcut field shown. */
  shortcutFields: Record<string, string>;
  /** Ids of the checked bottom-bar buttons (any order). */
  toolbarButtons: string[];
  storageLocation: string;
  defaultFileOpening: string;
  defaultSorting: string;
  /** Absent when the control is not shown (outside the desktop host). */
  mdFileAssociationEnabled?: boolean;
}

/** Why a save stopped. */
export type SettingsFormError =
  | { reason: 'invalidShortcut'; actionId: string; value: string }
  | { reason: 'shortcutConflict'; actionId: string; shortcut: string }
  | { reason: 'buttonCount'; count: number };

function oneOf<T extends string>(value: string, allowed: readonly T[], fallback: T): T {
  return (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}

/**
 * Builds the settings object a save stores, from the controls and the
 * stored settings. Shortcut fields are checked first, then the number of
 * bottom-bar buttons (5 to 7, kept in catalogue order).
 */
export function settingsFromForm(values: SettingsFormValues, stored: UserSettings): { ok: true; settings: UserSettings } | { ok: false; error: SettingsFormError } {
  const shortcuts = readShortcutFields(values.shortcutFields);
  if (!shortcuts.ok) {
    return shortcuts.reason === 'invalid'
      ? { ok: false, error: { reason: 'invalidShortcut', actionId: shortcuts.actionId, value: shortcuts.value } }
      : { ok: false, error: { reason: 'shortcutConflict', actionId: shortcuts.actionId, shortcut: shortcuts.shortcut } };
  }
  const checked = new Set(values.toolbarButtons);
  const toolbarButtons = ALL_TOOLBAR_BUTTONS.map((spec) => spec.id).filter((id) => checked.has(id));
  if (toolbarButtons.length < MIN_TOOLBAR_BUTTONS || toolbarButtons.length > MAX_TOOLBAR_BUTTONS) {
    return { ok: false, error: { reason: 'buttonCount', count: toolbarButtons.length } };
  }
  const settings: UserSettings = {
    toolbarButtons,
    themeMode: oneOf(values.themeMode, ['light', 'dark', 'system'] as const, 'system'),
    uiMode: oneOf(values.uiMode, ['auto', 'mobile', 'desktop'] as const, 'auto'),
    fontSize: oneOf(values.fontSize, ['12px', '14px', '16px', '18px', '20px'], '16px'),
    showOutline: !!values.showOutline,
    enableDebugMode: !!values.enableDebugMode,
    enableSlashCommand: !!values.enableSlashCommand,
    slashCommandActivationKey: oneOf(values.slashCommandActivationKey, ['Tab', 'Enter', 'Space', 'Ctrl+K', 'Ctrl+J', 'Alt+Space'], 'Tab'),
    keyboardShortcuts: shortcuts.shortcuts,
    mdFileAssociationEnabled: values.mdFileAssociationEnabled ?? stored.mdFileAssociationEnabled,
    storageLocation: oneOf(values.storageLocation, ['cloud', 'local'] as const, 'cloud'),
    defaultFileOpening: oneOf(values.defaultFileOpening, ['lastEdited', 'firstFile', 'fileList'] as const, 'lastEdited'),
    defaultSorting: oneOf(values.defaultSorting, ['modifiedTime', 'alphabetical', 'fileSize'] as const, 'modifiedTime'),
  };
  return { ok: true, settings };
}

/** Whether a save must reload the page: the dark theme, the language or the outline changed. */
export function saveNeedsReload(change: { darkBefore: boolean; darkAfter: boolean; languageChanged: boolean; outlineBefore: boolean; outlineAfter: boolean }): boolean {
  return change.darkBefore !== change.darkAfter || change.languageChanged || change.outlineBefore !== change.outlineAfter;
}

const STORAGE_UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

/**
 * A storage size: "0 B" for 0, else divided by 1024 while possible up to TB;
 * no decimal for bytes or values of 100 and more, one decimal otherwise.
 * Null (unknown) gives null so the caller shows "Unavailable".
 */
export function formatStorageSize(bytes: number | null | undefined): string | null {
  if (bytes == null || !Number.isFinite(bytes) || bytes < 0) return null;
  if (bytes === 0) return '0 B';
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < STORAGE_UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const text = unit === 0 || value >= 100 ? String(Math.round(value)) : value.toFixed(1);
  return `${text} ${STORAGE_UNITS[unit]}`;
}

/** Clicks needed to unlock the hidden bottom-bar button, and the longest pause between them in ms. */
export const UNLOCK_CLICKS = 5;
export const UNLOCK_MAX_PAUSE_MS = 1500;

/**
 * Counts quick clicks: each click at most 1500 ms after the previous one adds
 * one, a slower click starts again at one. `click` returns true on the fifth.
 */
export class ClickStreak {
  private count = 0;
  private last = -Infinity;

  click(now: number): boolean {
    this.count = now - this.last <= UNLOCK_MAX_PAUSE_MS ? this.count + 1 : 1;
    this.last = now;
    return this.count >= UNLOCK_CLICKS;
  }
}
