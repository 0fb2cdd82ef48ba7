/**
 * The settings object (`userSettings`) as start-up reads it: stored JSON
 * completed with defaults, plus the bottom-bar catalogue and the keyboard
 * shortcut defaults. The settings dialog that edits it is built elsewhere.
 */

/** Local-store key of the settings object. */
export const SETTINGS_KEY = 'vditor_settings';

/** Keyboard shortcut actions in lookup order, with their defaults. */
export const DEFAULT_KEYBOARD_SHORTCUTS: Readonly<Record<string, string>> = Object.freeze({
  openFileMenu: 'F',
  openLoginMenu: 'U',
  openInsertMenu: 'I',
  openAIAssistant: 'A',
  openEditMenu: 'E',
  openSettingsMenu: 'S',
  openMoreMenu: 'M',
  saveFile: 'Ctrl+S',
  newFile: 'Ctrl+N',
  findInFile: 'Ctrl+F',
  undo: 'Ctrl+Z',
  redo: 'Ctrl+Shift+Z',
  openLocalFile: 'Ctrl+O',
  toggleTheme: 'Ctrl+Shift+L',
});

/** One button of the mobile bottom bar. */
export interface ToolbarButtonSpec {
  id: string;
  icon: string;
  labelKey: string;
  /** Hidden until the user unlocks it. */
  hidden?: boolean;
}

/** Every bottom-bar button, in catalogue order (`allToolbarButtons`). */
export const ALL_TOOLBAR_BUTTONS: readonly ToolbarButtonSpec[] = Object.freeze([
  { id: 'mobileInsertBtn', icon: '＋', labelKey: 'insert' },
  { id: 'mobileBottomSaveBtn', icon: '💾', labelKey: 'save' },
  { id: 'mobileBottomSettingsBtn', icon: '⚙', labelKey: 'settings' },
  { id: 'mobileBottomImportBtn', icon: '⇪', labelKey: 'import' },
  { id: 'mobileBottomExportBtn', icon: '⇩', labelKey: 'export' },
  { id: 'mobileBottomShareBtn', icon: '⤴', labelKey: 'share' },
  { id: 'mobileBottomFileListBtn', icon: '☰', labelKey: 'fileListTitle' },
  { id: 'mobileFormulaBtn', icon: '∑', labelKey: 'formula' },
  { id: 'mobileChartBtn', icon: '📊', labelKey: 'chart' },
  { id: 'mobileUncertaintyBtn', icon: 'σ', labelKey: 'uncertainty', hidden: true },
  { id: 'mobileUndoBtn', icon: '↶', labelKey: 'undo' },
  { id: 'mobileRedoBtn', icon: '↷', labelKey: 'redo' },
  { id: 'mobileAIBtn', icon: '✦', labelKey: 'aiAssistant' },
]);

/** The bottom bar's default buttons (`defaultToolbarButtons`). */
export const DEFAULT_TOOLBAR_BUTTONS: readonly string[] = Object.freeze([
  'mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn', 'mobileRedoBtn', 'mobileAIBtn',
]);

/** The user's preferences. */
export interface UserSettings {
  toolbarButtons: string[];
  themeMode: 'light' | 'dark' | 'system';
  fontSize: string;
  showOutline: boolean;
  enableDebugMode: boolean;
  enableSlashCommand: boolean;
  slashCommandActivationKey: string;
  mdFileAssociationEnabled: boolean;
  uiMode: 'auto' | 'mobile' | 'desktop';
  defaultFileOpening: 'lastEdited' | 'firstFile' | 'fileList';
  storageLocation?: 'cloud' | 'local';
  defaultSorting?: 'modifiedTime' | 'alphabetical' | 'fileSize';
  keyboardShortcuts: Record<string, string>;
  [extra: string]: unknown;
}

const FONT_SIZES = ['12px', '14px', '16px', '18px', '20px'];
// The dialog offers the first six; "Off" and "Custom" are understood when stored.
const SLASH_KEYS = ['Tab', 'Enter', 'Space', 'Ctrl+K', 'Ctrl+J', 'Alt+Space', 'Off', 'Custom'];

function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}

function bool(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

/**
 * Parses the stored settings text (absent, empty or unreadable gives {}) and
 * completes every field that is missing or of the wrong kind with its
 * default. Unknown fields are kept.
 */
export function completeSettings(stored: string | null | undefined): UserSettings {
  let raw: Record<string, unknown> = {};
  if (stored) {
    try {
      const parsed = JSON.parse(stored);
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) raw = parsed;
    } catch {
      console.warn('[startup] stored settings are not JSON; using defaults');
    }
  }
  const buttons = Array.isArray(raw.toolbarButtons) && raw.toolbarButtons.every((id) => typeof id === 'string')
    ? [...(raw.toolbarButtons as string[])]
    : [...DEFAULT_TOOLBAR_BUTTONS];
  const storedShortcuts = raw.keyboardShortcuts && typeof raw.keyboardShortcuts === 'object' ? raw.keyboardShortcuts as Record<string, unknown> : {};
  const keyboardShortcuts: Record<string, string> = {};
  for (const [action, fallback] of Object.entries(DEFAULT_KEYBOARD_SHORTCUTS)) {
    const value = storedShortcuts[action];
    keyboardShortcuts[action] = typeof value === 'string' ? value : fallback;
  }
  const settings: UserSettings = {
    ...raw,
    toolbarButtons: buttons,
    themeMode: oneOf(raw.themeMode, ['light', 'dark', 'system'] as const, 'system'),
    fontSize: oneOf(raw.fontSize, FONT_SIZES, '16px'),
    showOutline: bool(raw.showOutline, false),
    enableDebugMode: bool(raw.enableDebugMode, false),
    enableSlashCommand: bool(raw.enableSlashCommand, true),
    slashCommandActivationKey: oneOf(raw.slashCommandActivationKey, SLASH_KEYS, 'Tab'),
    mdFileAssociationEnabled: bool(raw.mdFileAssociationEnabled, true),
    uiMode: oneOf(raw.uiMode, ['auto', 'mobile', 'desktop'] as const, 'auto'),
    defaultFileOpening: oneOf(raw.defaultFileOpening, ['lastEdited', 'firstFile', 'fileList'] as const, 'lastEdited'),
    keyboardShortcuts,
  };
  if (raw.storageLocation !== 'cloud' && raw.storageLocation !== 'local') delete settings.storageLocation;
  if (!['modifiedTime', 'alphabetical', 'fileSize'].includes(raw.defaultSorting as string)) delete settings.defaultSorting;
  return settings;
}

/** The mobile user-agent pattern. */
export const MOBILE_USER_AGENT = /Android|webOS|iPhone|iPad|iPod|BlackBerry|IEMobile|Opera Mini/i;

/** Whether a user agent is a mobile one. */
export function isMobileUserAgent(userAgent: string): boolean {
  return MOBILE_USER_AGENT.test(userAgent);
}

/** The layout for a "uiMode" setting: "auto" and unknown values follow the user agent. */
export function resolveLayout(uiMode: unknown, mobileAgent: boolean): 'mobile' | 'desktop' {
  if (uiMode === 'mobile' || uiMode === 'desktop') return uiMode;
  return mobileAgent ? 'mobile' : 'desktop';
}

/** Whether the theme is dark for a "themeMode" setting. */
export function resolveNightMode(themeMode: unknown, systemPrefersDark: boolean): boolean {
  if (themeMode === 'dark') return true;
  if (themeMode === 'system') return systemPrefersDark;
  return false;
}

/** Whether start-up opens the file list instead of a document. */
export function startsInFileManagement(settings: Pick<UserSettings, 'defaultFileOpening'>, pageAddress: string): boolean {
  let hasShare = false;
  try {
    hasShare = new URL(pageAddress).searchParams.has('share_id');
  } catch {
    hasShare = false;
  }
  return settings.defaultFileOpening === 'fileList' && !hasShare;
}

/** `appSessionId`: "session_", the start time in ms, "_", 8 random base-36 characters. */
export function createAppSessionId(now: number = Date.now(), random: () => number = Math.random): string {
  let suffix = '';
  while (suffix.length < 8) suffix += random().toString(36).slice(2);
  return `session_${now}_${suffix.slice(0, 8)}`;
}
