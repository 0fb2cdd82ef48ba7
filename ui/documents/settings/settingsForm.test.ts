import { test } from 'node:test';
import assert from 'node:assert/strict';
import { completeSettings } from '../startup/userSettings';
import { ClickStreak, formatStorageSize, saveNeedsReload, settingsFromForm, type SettingsFormValues } from './settingsForm';

function form(overrides: Partial<SettingsFormValues> = {}): SettingsFormValues {
  return {
    editorMode: 'wysiwyg', themeMode: 'system', uiMode: 'auto', language: 'zh', fontSize: '16px', showOutline: false,
    enableDebugMode: false, enableSlashCommand: true, slashCommandActivationKey: 'Tab', shortcutFields: {},
    toolbarButtons: ['mobileAIBtn', 'mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn'],
    storageLocation: 'cloud', defaultFileOpening: 'lastEdited', defaultSorting: 'modifiedTime', ...overrides,
  };
}

test('a save keeps 5 to 7 bottom buttons in catalogue order and refuses other counts', () => {
  const stored = completeSettings(null);
  const ok = settingsFromForm(form(), stored);
  assert.equal(ok.ok, true);
  if (ok.ok) assert.deepEqual(ok.settings.toolbarButtons, ['mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn', 'mobileAIBtn']);
  for (const count of [4, 8]) {
    const ids = ['mobileInsertBtn', 'mobileBottomSaveBtn', 'mobileBottomSettingsBtn', 'mobileBottomImportBtn', 'mobileBottomExportBtn', 'mobileBottomShareBtn', 'mobileFormulaBtn', 'mobileChartBtn'].slice(0, count);
    assert.deepEqual(settingsFromForm(form({ toolbarButtons: ids }), stored), { ok: false, error: { reason: 'buttonCount', count } });
  }
  assert.equal(settingsFromForm(form({ toolbarButtons: ['mobileInsertBtn', 'unknown', 'x', 'y', 'z'] }), stored).ok, false);
});

test('shortcut problems are reported before the button count', () => {
  const stored = completeSettings(null);
  const result = settingsFromForm(form({ toolbarButtons: [], shortcutFields: { saveFile: 'ctrl+s', newFile: 'ctrl+s' } }), stored);
  assert.deepEqual(result, { ok: false, error: { reason: 'shortcutConflict', actionId: 'newFile', shortcut: 'Ctrl+S' } });
});

test('the saved object holds exactly the dialog fields, with defaults for unknown values', () => {
  const stored = completeSettings(JSON.stringify({ mdFileAssociationEnabled: false, legacy: 1 }));
  const result = settingsFromForm(form({ themeMode: 'purple', storageLocation: '', mdFileAssociationEnabled: undefined }), stored);
  assert.equal(result.ok, true);
  if (!result.ok) return;
  assert.equal(result.settings.themeMode, 'system');
  assert.equal(result.settings.storageLocation, 'cloud');
  assert.equal(result.settings.mdFileAssociationEnabled, false, 'kept from the stored settings when the control is hidden');
  assert.equal('legacy' in result.settings, false);
  assert.equal(result.settings.keyboardShortcuts.saveFile, 'Ctrl+S');
});

test('only the dark theme, the language or the outline need a reload', () => {
  const base = { darkBefore: false, darkAfter: false, languageChanged: false, outlineBefore: false, outlineAfter: false };
  assert.equal(saveNeedsReload(base), false);
  assert.equal(saveNeedsReload({ ...base, darkAfter: true }), true);
  assert.equal(saveNeedsReload({ ...base, languageChanged: true }), true);
  assert.equal(saveNeedsReload({ ...base, outlineAfter: true }), true);
});

test('storage sizes', () => {
  const cases: Array<[number | null, string | null]> = [
    [0, '0 B'], [512, '512 B'], [1536, '1.5 KB'], [150 * 1024, '150 KB'], [5 * 1024 ** 3, '5.0 GB'],
    [3 * 1024 ** 5, '3072 TB'], [null, null], [-1, null], [Number.NaN, null],
  ];
  for (const [bytes, expected] of cases) assert.equal(formatStorageSize(bytes), expected, String(bytes));
});

test('five quick clicks unlock; a pause of two seconds starts the count again', () => {
  const quick = new ClickStreak();
  assert.deepEqual([0, 1000, 2000, 3000, 4500].map((t) => quick.click(t)), [false, false, false, false, true]);
  const paused = new ClickStreak();
  assert.deepEqual([0, 500, 1000, 1500, 3500].map((t) => paused.click(t)), [false, false, false, false, false]);
});
