/**
 * The settings dialog (`showSettingsDialog`): four sections of controls set
 * from the stored settings, a snapshot that tells whether closing must ask
 * to save, and the save that validates, stores and applies the settings
 * (reloading only when the theme, the language or the outline changed).
 */
import './settings.css';
import { appWindow, callIfPresent, inlineText, notify, translate } from '../../appGlobals';
import { getLocalStore } from '../localStoreBoot';
import { applyPageTranslations } from '../pageText';
import { i18n } from '../translations';
import { applyFontSize } from '../startup/editorComponent';
import { bindMenus } from '../startup/menus';
import { applyInterfaceLayout, renderBottomToolbar } from '../startup/pageChrome';
import { ALL_TOOLBAR_BUTTONS, resolveNightMode, SETTINGS_KEY, type UserSettings } from '../startup/userSettings';
import { setDebugConsole } from './debugConsole';
import { refreshShortcutLabels } from './keyboardShortcuts';
import { ClickStreak, saveNeedsReload, settingsFromForm, type SettingsFormValues } from './settingsForm';
import { effectiveShortcuts, SHORTCUT_ACTIONS } from './shortcutRules';
import { CLEAR_ACTIONS, clearActionText, computeStorageUsage, runClearAction } from './storageUsage';

const w = appWindow();

/** Local-store key of the default editing mode. */
const EDITOR_MODE_KEY = 'vditor_editor_mode';
/** Local-store key of the unlocked hidden bottom-bar button. */
export const UNCERTAINTY_UNLOCKED_KEY = 'vditor_uncertainty_unlocked';

type Choice = [value: string, key: string, zh: string, en: string];

const t = (key: string, zh: string, en: string) => translate(key, inlineText(zh, en));

interface DialogElements {
  overlay: HTMLElement;
  form: HTMLElement;
  controls: Map<string, HTMLInputElement | HTMLSelectElement>;
  shortcutList: HTMLElement;
  toolbarList: HTMLElement;
  usagePanel: HTMLElement;
  groups: HTMLDetailsElement[];
  storageGroup: HTMLDetailsElement;
  associationRow: HTMLElement;
}

const dialog = {
  elements: null as DialogElements | null,
  snapshot: '',
  asking: false,
  unlockStreak: new ClickStreak(),
};

function element<K extends keyof HTMLElementTagNameMap>(tag: K, className?: string, text?: string): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function selectRow(controls: DialogElements['controls'], name: string, label: string, choices: Choice[]): HTMLElement {
  const row = element('label', 'iw-settings-row');
  row.append(element('span', 'iw-settings-label', label));
  const select = element('select');
  select.name = name;
  select.id = `settings-${name}`;
  for (const [value, key, zh, en] of choices) {
    const option = element('option', undefined, key ? t(key, zh, en) : inlineText(zh, en));
    option.value = value;
    select.appendChild(option);
  }
  controls.set(name, select);
  row.appendChild(select);
  return row;
}

function checkRow(controls: DialogElements['controls'], name: string, label: string): HTMLElement {
  const row = element('label', 'iw-settings-row iw-settings-check');
  const box = element('input');
  box.type = 'checkbox';
  box.name = name;
  box.id = `settings-${name}`;
  controls.set(name, box);
  row.append(box, element('span', 'iw-settings-label', label));
  return row;
}

function section(title: string, hint: string, ...rows: HTMLElement[]): HTMLElement {
  const block = element('section', 'iw-settings-section');
  block.append(element('h4', 'iw-settings-section-title', title), element('p', 'iw-settings-hint', hint), ...rows);
  return block;
}

function group(title: string, ...rows: HTMLElement[]): HTMLDetailsElement {
  const details = element('details', 'iw-settings-group');
  const summary = element('summary', undefined, title);
  details.append(summary, ...rows);
  return details;
}

function buildDialog(): DialogElements {
  const controls: DialogElements['controls'] = new Map();
  const overlay = element('div', 'iw-modal-overlay iw-settings-overlay');
  overlay.id = 'settingsDialog';
  const box = element('div', 'iw-modal-box iw-settings-box');
  const header = element('div', 'iw-settings-header');
  const close = element('button', 'iw-settings-close', '×');
  close.type = 'button';
  close.id = 'settingsCloseBtn';
  header.append(element('h3', 'iw-modal-title', t('settings', '设置', 'Settings')), close);
  const form = element('div', 'iw-settings-form');

  const editor = section(
    t('settingsGroupEditor', '编辑与界面', 'Editing & Interface'),
    t('settingsGroupEditorHint', '编辑模式、主题、界面样式与字体', 'Editing mode, theme, interface style and font'),
    selectRow(controls, 'editorMode', t('defaultEditorMode', '默认编辑模式', 'Default Editor Mode'), [
      ['wysiwyg', 'wysiwyg', '所见即所得', 'WYSIWYG'], ['ir', 'instantRender', '即时渲染', 'Instant Render'], ['sv', 'splitPreview', '分屏预览', 'Split Preview'],
    ]),
    selectRow(controls, 'themeMode', t('themeMode', '主题模式', 'Theme Mode'), [
      ['light', 'lightMode', '日间模式', 'Light Mode'], ['dark', 'darkMode', '夜间模式', 'Dark Mode'], ['system', 'followSystem', '跟随系统', 'Follow System'],
    ]),
    selectRow(controls, 'uiMode', t('interfaceStyleMode', '界面样式', 'Interface Style'), [
      ['auto', 'interfaceStyleAuto', '自动（根据设备）', 'Auto (based on device)'], ['mobile', 'interfaceStyleMobile', '手机样式', 'Mobile Style'], ['desktop', 'interfaceStyleDesktop', '电脑样式', 'Desktop Style'],
    ]),
    selectRow(controls, 'language', t('language', '语言', 'Language'), [['zh', 'chinese', '中文', '中文'], ['en', 'english', 'English', 'English']]),
    selectRow(controls, 'fontSize', t('fontSize', '字体大小', 'Font Size'), ['12px', '14px', '16px', '18px', '20px'].map((size): Choice => [size, '', size, size])),
    checkRow(controls, 'showOutline', t('showOutline', '显示大纲', 'Show Outline')),
    element('p', 'iw-settings-hint', t('settingsRequiresRefresh', '需刷新后生效', 'Requires refresh to fully apply')),
  );

  const shortcutList = element('div', 'iw-settings-shortcuts');
  const toolbarList = element('div', 'iw-settings-toolbar');
  const toolbarGroup = group(t('bottomToolbarButtons', '底部工具栏按钮 (5-7个)', 'Bottom Toolbar Buttons (5-7)'), toolbarList);
  toolbarGroup.querySelector('summary')!.id = 'settingsToolbarTitle';
  toolbarGroup.querySelector('summary')!.addEventListener('click', onToolbarTitleClick);
  const productivity = section(
    t('settingsGroupProductivity', '效率与快捷操作', 'Productivity & Shortcuts'),
    t('settingsGroupProductivityHint', '快捷操作、键盘快捷键与底部工具栏', 'Quick actions, keyboard shortcuts and the bottom toolbar'),
    group(
      t('slashCommand', '斜杠命令', 'Slash Commands'),
      checkRow(controls, 'enableSlashCommand', t('slashCommandEnable', '在编辑器中输入 / 时显示快捷操作', 'Show quick actions when typing / in editor')),
      selectRow(controls, 'slashCommandActivationKey', t('slashCommandActivationKey', '斜杠命令执行键', 'Slash command activation key'), [
        ['Tab', 'slashActivationTab', 'Tab', 'Tab'], ['Enter', 'slashActivationEnter', 'Enter', 'Enter'], ['Space', 'slashActivationSpace', 'Space', 'Space'],
        ['Ctrl+K', 'slashActivationCtrlK', 'Ctrl+K', 'Ctrl+K'], ['Ctrl+J', 'slashActivationCtrlJ', 'Ctrl+J', 'Ctrl+J'], ['Alt+Space', 'slashActivationAltSpace', 'Alt+Space', 'Alt+Space'],
      ]),
    ),
    group(
      t('keyboardShortcuts', '键盘快捷键', 'Keyboard Shortcuts'),
      element('p', 'iw-settings-hint', t('keyboardShortcutsHint', '支持单字母或组合键（如 F、Ctrl+S、Alt+M），留空表示禁用该快捷键', 'Use single letters or key combos (for example F, Ctrl+S, Alt+M). Leave blank to disable a shortcut.')),
      shortcutList,
    ),
    toolbarGroup,
  );

  const usagePanel = element('div', 'iw-settings-usage');
  usagePanel.hidden = true;
  const clearButtons = element('div', 'iw-settings-clear');
  for (const action of CLEAR_ACTIONS) {
    const button = element('button', 'iw-button', clearActionText(action, 'label'));
    button.type = 'button';
    button.dataset.clear = action.id;
    button.addEventListener('click', async () => {
      if ((await runClearAction(action)) && !usagePanel.hidden) void showUsage(usagePanel);
    });
    clearButtons.appendChild(button);
  }
  const storageGroup = group(t('storageManagement', '存储管理', 'Storage Management'), usagePanel, clearButtons);
  storageGroup.addEventListener('toggle', () => {
    if (storageGroup.open) void showUsage(usagePanel);
    else usagePanel.hidden = true;
  });
  const files = section(
    t('settingsGroupFile', '文件与存储', 'Files & Storage'),
    t('settingsGroupFileHint', '存储位置、启动时打开的文件与排序', 'Storage location, the file opened at start and sorting'),
    selectRow(controls, 'storageLocation', inlineText('默认存储位置', 'Default Storage Location'), [
      ['cloud', 'storageCloud', '云端存储', 'Cloud Storage'], ['local', 'storageLocal', '本地存储（不建议）', 'Local Storage (Not recommended)'],
    ]),
    selectRow(controls, 'defaultFileOpening', t('defaultFileOpening', '默认打开', 'Open at Start'), [
      ['lastEdited', 'lastEditedFile', '上次编辑的文件', 'Last Edited File'], ['firstFile', 'firstFile', '第一个文件', 'First File'], ['fileList', 'fileListFirst', '先打开文件列表', 'Open File List First'],
    ]),
    selectRow(controls, 'defaultSorting', t('defaultSorting', '默认排序', 'Default Sorting'), [
      ['modifiedTime', 'sortByModifiedTime', '修改时间', 'Modified Time'], ['alphabetical', 'sortAlphabetically', '首字母', 'Alphabetical'], ['fileSize', 'sortByFileSize', '文件大小', 'File Size'],
    ]),
    storageGroup,
  );

  const associationRow = checkRow(controls, 'mdFileAssociationEnabled', t('mdFileAssociationDesc', '允许通过系统打开 .md 文件时自动在应用中打开', 'Allow opening .md files in app when launched from the operating system'));
  const advanced = section(
    t('settingsGroupAdvanced', '高级与维护', 'Advanced & Maintenance'),
    t('settingsGroupAdvancedHint', '调试模式、文件关联与存储管理', 'Debug mode, file association and storage management'),
    associationRow,
    checkRow(controls, 'enableDebugMode', t('debugModeEnable', '启用调试控制台（按需加载）', 'Enable the debug console (loaded on demand)')),
  );
  form.append(editor, productivity, files, advanced);

  const footer = element('div', 'iw-settings-footer');
  const save = element('button', 'iw-button iw-primary', t('save', '保存', 'Save'));
  save.type = 'button';
  save.id = 'settingsSaveBtn';
  footer.append(element('span', 'iw-settings-hint', t('settingsSaveHint', '点击“保存”应用更改', 'Click "Save" to apply your changes')), save);
  box.append(header, form, footer);
  overlay.appendChild(box);
  overlay.hidden = true;
  document.body.appendChild(overlay);

  close.addEventListener('click', () => void requestClose());
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) void requestClose();
  });
  save.addEventListener('click', () => void saveSettings());
  const groups = [...form.querySelectorAll('details')] as HTMLDetailsElement[];
  return { overlay, form, controls, shortcutList, toolbarList, usagePanel, groups, storageGroup, associationRow };
}

async function showUsage(panel: HTMLElement): Promise<void> {
  panel.hidden = false;
  panel.textContent = t('storageUsageCalculating', '正在计算存储占用...', 'Calculating storage usage...');
  const rows = await computeStorageUsage();
  panel.replaceChildren(
    ...rows.map((row) => {
      const line = element('div', 'iw-settings-usage-row');
      line.dataset.usage = row.key;
      line.append(element('span', undefined, row.label), element('span', undefined, row.value));
      return line;
    }),
  );
}

function isUnlocked(): boolean {
  return getLocalStore().getItem(UNCERTAINTY_UNLOCKED_KEY) === 'true';
}

function rebuildToolbarChecks(elements: DialogElements, checked: readonly string[]): void {
  const chosen = new Set(checked);
  elements.toolbarList.replaceChildren();
  const unlocked = isUnlocked();
  for (const spec of ALL_TOOLBAR_BUTTONS) {
    if (spec.hidden && !unlocked) continue;
    const row = element('label', 'iw-settings-row iw-settings-check');
    const box = element('input');
    box.type = 'checkbox';
    box.value = spec.id;
    box.dataset.toolbarButton = spec.id;
    box.checked = chosen.has(spec.id);
    row.append(box, element('span', undefined, `${spec.icon} ${translate(spec.labelKey, spec.labelKey)}`));
    elements.toolbarList.appendChild(row);
  }
}

function rebuildShortcutFields(elements: DialogElements): void {
  const shortcuts = w.userSettings?.keyboardShortcuts ?? {};
  const defaults = effectiveShortcuts({});
  elements.shortcutList.replaceChildren();
  for (const action of SHORTCUT_ACTIONS) {
    const row = element('label', 'iw-settings-row');
    const input = element('input');
    input.type = 'text';
    input.dataset.shortcut = action.id;
    input.value = typeof shortcuts[action.id] === 'string' ? shortcuts[action.id] : defaults[action.id];
    input.placeholder = defaults[action.id];
    row.append(element('span', 'iw-settings-label', translate(action.labelKey, action.id)), input);
    elements.shortcutList.appendChild(row);
  }
}

function onToolbarTitleClick(): void {
  if (isUnlocked() || !dialog.unlockStreak.click(Date.now())) return;
  getLocalStore().setItem(UNCERTAINTY_UNLOCKED_KEY, 'true');
  if (dialog.elements) rebuildToolbarChecks(dialog.elements, readForm(dialog.elements).toolbarButtons);
  notify(t('uncertaintyEasterEggUnlocked', '彩蛋已解锁：不确定度计算器', 'Easter egg unlocked: Uncertainty button is now visible'), 'success');
}

function control(elements: DialogElements, name: string): HTMLInputElement | HTMLSelectElement {
  return elements.controls.get(name)!;
}

function readForm(elements: DialogElements): SettingsFormValues {
  const value = (name: string) => control(elements, name).value;
  const checked = (name: string) => (control(elements, name) as HTMLInputElement).checked;
  const shortcutFields: Record<string, string> = {};
  for (const input of elements.shortcutList.querySelectorAll<HTMLInputElement>('input[data-shortcut]')) shortcutFields[input.dataset.shortcut!] = input.value;
  const toolbarButtons = [...elements.toolbarList.querySelectorAll<HTMLInputElement>('input[data-toolbar-button]')]
    .filter((box) => box.checked)
    .map((box) => box.value);
  return {
    editorMode: value('editorMode'),
    themeMode: value('themeMode'),
    uiMode: value('uiMode'),
    language: value('language'),
    fontSize: value('fontSize'),
    showOutline: checked('showOutline'),
    enableDebugMode: checked('enableDebugMode'),
    enableSlashCommand: checked('enableSlashCommand'),
    slashCommandActivationKey: value('slashCommandActivationKey'),
    shortcutFields,
    toolbarButtons,
    storageLocation: value('storageLocation'),
    defaultFileOpening: value('defaultFileOpening'),
    defaultSorting: value('defaultSorting'),
    mdFileAssociationEnabled: elements.associationRow.hidden ? undefined : checked('mdFileAssociationEnabled'),
  };
}

function fillForm(elements: DialogElements, settings: UserSettings): void {
  const set = (name: string, value: string) => {
    control(elements, name).value = value;
  };
  const check = (name: string, value: boolean) => {
    (control(elements, name) as HTMLInputElement).checked = value;
  };
  set('editorMode', getLocalStore().getItem(EDITOR_MODE_KEY) || 'wysiwyg');
  set('themeMode', settings.themeMode);
  set('uiMode', settings.uiMode);
  set('language', i18n.getLanguage());
  set('fontSize', settings.fontSize);
  check('showOutline', settings.showOutline);
  check('enableDebugMode', settings.enableDebugMode);
  check('enableSlashCommand', settings.enableSlashCommand);
  set('slashCommandActivationKey', settings.slashCommandActivationKey);
  set('storageLocation', settings.storageLocation ?? 'cloud');
  set('defaultFileOpening', settings.defaultFileOpening);
  set('defaultSorting', settings.defaultSorting ?? 'modifiedTime');
  check('mdFileAssociationEnabled', settings.mdFileAssociationEnabled);
  elements.associationRow.hidden = !w.corvane;
  rebuildToolbarChecks(elements, settings.toolbarButtons);
  rebuildShortcutFields(elements);
}

/** Opens the dialog with every control set from the stored values (`showSettingsDialog`). */
export function showSettingsDialog(): void {
  dialog.elements ??= buildDialog();
  const elements = dialog.elements;
  fillForm(elements, w.userSettings);
  for (const details of elements.groups) details.open = false;
  elements.usagePanel.hidden = true;
  dialog.snapshot = JSON.stringify(readForm(elements));
  dialog.asking = false;
  elements.overlay.hidden = false;
}

function closeDialog(): void {
  if (dialog.elements) dialog.elements.overlay.hidden = true;
}

/** The close button or a click on the backdrop: asks to save when something changed. */
export async function requestClose(): Promise<void> {
  const elements = dialog.elements;
  if (!elements || elements.overlay.hidden || dialog.asking) return;
  if (JSON.stringify(readForm(elements)) === dialog.snapshot) {
    closeDialog();
    return;
  }
  dialog.asking = true;
  try {
    const save = await w.customConfirm(t('settingsUnsavedSaveConfirm', '设置已修改，是否保存后关闭？', 'Settings have changed. Save and close?'), {
      confirmText: t('save', '保存', 'Save'),
      cancelText: t('settingsDontSave', '不保存', "Don't Save"),
      dismissible: false,
    });
    if (save) await saveSettings();
    else closeDialog();
  } finally {
    dialog.asking = false;
  }
}

function focusField(input: HTMLInputElement | null): void {
  if (!input) return;
  input.closest('details')?.setAttribute('open', '');
  input.focus();
  input.select();
}

function reportFormError(elements: DialogElements, error: NonNullable<Extract<ReturnType<typeof settingsFromForm>, { ok: false }>['error']>): void {
  if (error.reason === 'buttonCount') {
    notify(t('buttonCountError', '底部工具栏按钮数量必须在 5 到 7 个之间', 'Bottom toolbar buttons must be between 5 and 7'), 'error');
    return;
  }
  const field = elements.shortcutList.querySelector<HTMLInputElement>(`input[data-shortcut="${error.actionId}"]`);
  if (error.reason === 'invalidShortcut') {
    notify(t('keyboardShortcutInvalid', '快捷键格式无效：{value}', 'Invalid shortcut format: {value}').replace('{value}', error.value), 'error');
  } else {
    notify(t('keyboardShortcutConflict', '快捷键冲突：{shortcut} 已用于多个操作', 'Shortcut conflict: {shortcut} is already assigned to another action').replace('{shortcut}', error.shortcut), 'error');
  }
  focusField(field);
}

function prefersDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches;
}

/** Saves: validates, stores, applies; reloads when the theme, language or outline changed. */
export async function saveSettings(): Promise<boolean> {
  const elements = dialog.elements;
  if (!elements) return false;
  const values = readForm(elements);
  const storedMode = getLocalStore().getItem(EDITOR_MODE_KEY) || 'wysiwyg';
  if (values.editorMode !== storedMode && typeof (w as unknown as { switchEditorMode?: unknown }).switchEditorMode === 'function') {
    await (w as unknown as { switchEditorMode: (mode: string) => Promise<boolean> }).switchEditorMode(values.editorMode);
  }
  const previous = w.userSettings;
  const result = settingsFromForm(values, previous);
  if (!result.ok) {
    reportFormError(elements, result.error);
    return false;
  }
  const languageChanged = values.language !== i18n.getLanguage();
  w.userSettings = result.settings;
  try {
    getLocalStore().setItem(SETTINGS_KEY, JSON.stringify(result.settings));
  } catch (error) {
    w.userSettings = previous;
    notify(inlineText('保存设置失败：', 'Saving the settings failed: ') + (error instanceof Error ? error.message : String(error)), 'error');
    return false;
  }
  if (w.corvane && values.mdFileAssociationEnabled !== undefined) {
    w.corvane.setMdAssociationEnabled(values.mdFileAssociationEnabled).catch((error: unknown) => console.warn('[settings] file association update failed:', error));
  }
  applyFontSize();
  const darkBefore = !!w.nightMode;
  const darkAfter = resolveNightMode(result.settings.themeMode, prefersDark());
  if (languageChanged) i18n.setLanguage(values.language);
  if (saveNeedsReload({ darkBefore, darkAfter, languageChanged, outlineBefore: !!previous.showOutline, outlineAfter: result.settings.showOutline })) {
    await w.whenLocalStoreDurable?.().catch(() => undefined);
    location.reload();
    return true;
  }
  applyPageTranslations();
  applyInterfaceLayout();
  renderBottomToolbar();
  bindMenus();
  refreshShortcutLabels();
  callIfPresent('bindSlashCommandPanel');
  setDebugConsole(result.settings.enableDebugMode).catch((error) => {
    console.error('[settings] debug console failed to load:', error);
    notify(t('debugModeLoadFailed', '调试模式加载失败', 'Failed to load debug mode'), 'error');
  });
  callIfPresent('loadFiles');
  closeDialog();
  notify(t('settingsSaved', '设置已保存', 'Settings saved'), 'success');
  return true;
}
