import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  effectiveShortcuts, findShortcutAction, labelWithShortcut, normalizeShortcut, readShortcutFields, shortcutOfKeyPress,
} from './shortcutRules';

test('typed shortcuts normalise to modifiers in Ctrl, Alt, Shift order and one key', () => {
  const cases: Array<[string, string | null]> = [
    ['cmd+shift+z', 'Ctrl+Shift+Z'],
    ['shift+alt+ctrl+k', 'Ctrl+Alt+Shift+K'],
    [' Control + s ', 'Ctrl+S'],
    ['meta+option+space', 'Ctrl+Alt+Space'],
    ['win+spacebar', 'Ctrl+Space'],
    ['f', 'F'],
    ['F12', 'F12'],
    ['ctrl+f5', 'Ctrl+F5'],
    ['alt+return', 'Alt+Enter'],
    ['esc', 'Escape'],
    ['ctrl+up', 'Ctrl+ArrowUp'],
    ['ArrowLeft', 'ArrowLeft'],
    ['ctrl+del', 'Ctrl+Delete'],
    ['backspace', 'Backspace'],
    ['ctrl+comma', 'Ctrl+,'],
    ['ctrl+dot', 'Ctrl+.'],
    ['ctrl+/', 'Ctrl+/'],
    ['alt+-', 'Alt+-'],
    ['ctrl+home', 'Ctrl+Home'],
    ['cmdorctrl+PAGEDOWN', 'Ctrl+Pagedown'],
    ['ctrl+s+x', null],
    ['ctrl+shift', null],
    ['', null],
    ['+', null],
    ['ctrl++', null],
  ];
  for (const [typed, expected] of cases) assert.equal(normalizeShortcut(typed), expected, typed);
});

test('key presses become shortcuts; bare modifiers, dead keys and composition give none', () => {
  const cases: Array<[Parameters<typeof shortcutOfKeyPress>[0], string | null]> = [
    [{ key: 's' }, 'S'],
    [{ key: 'S', shiftKey: true }, 'Shift+S'],
    [{ key: 'z', metaKey: true, shiftKey: true }, 'Ctrl+Shift+Z'],
    [{ key: ' ', altKey: true }, 'Alt+Space'],
    [{ key: 'F5' }, 'F5'],
    [{ key: 'Control', ctrlKey: true }, null],
    [{ key: 'Shift', shiftKey: true }, null],
    [{ key: 'Dead' }, null],
    [{ key: 'a', isComposing: true }, null],
    [{ key: 'Process' }, null],
  ];
  for (const [press, expected] of cases) assert.equal(shortcutOfKeyPress(press), expected, JSON.stringify(press));
});

test('lookup follows the table order; empty and unreadable stored texts disable an action', () => {
  const shortcuts = effectiveShortcuts({ openFileMenu: 'ctrl+s', openLoginMenu: '', openInsertMenu: 'ctrl+s+x' });
  assert.equal(shortcuts.openFileMenu, 'Ctrl+S');
  assert.equal(shortcuts.openLoginMenu, '');
  assert.equal(shortcuts.openInsertMenu, '');
  assert.equal(shortcuts.saveFile, 'Ctrl+S');
  assert.equal(findShortcutAction('Ctrl+S', shortcuts)?.id, 'openFileMenu');
  assert.equal(findShortcutAction('U', shortcuts), null);
  assert.equal(findShortcutAction('', shortcuts), null);
  assert.equal(findShortcutAction('S', effectiveShortcuts(undefined))?.id, 'openSettingsMenu');
  assert.equal(findShortcutAction('Ctrl+Shift+Z', effectiveShortcuts({}))?.allowedInEditor, true);
});

test('reading the dialog fields: empty disables, invalid and repeated shortcuts stop the save', () => {
  assert.deepEqual(readShortcutFields({ saveFile: 'ctrl+s', newFile: 'Ctrl+S' }), { ok: false, reason: 'conflict', actionId: 'newFile', shortcut: 'Ctrl+S' });
  assert.deepEqual(readShortcutFields({ undo: 'ctrl+s+x' }), { ok: false, reason: 'invalid', actionId: 'undo', value: 'ctrl+s+x' });
  const result = readShortcutFields({ openFileMenu: '', redo: 'cmd+shift+z' });
  assert.equal(result.ok, true);
  if (!result.ok) return;
  assert.equal(result.shortcuts.openFileMenu, '');
  assert.equal(result.shortcuts.redo, 'Ctrl+Shift+Z');
  assert.equal(result.shortcuts.saveFile, 'Ctrl+S', 'an action without a field keeps its default');
  // Two disabled actions are no conflict.
  assert.equal(readShortcutFields({ undo: ' ', redo: '' }).ok, true);
});

test('menu labels carry the shortcut in parentheses and brackets', () => {
  assert.deepEqual(labelWithShortcut('文件', 'F'), { text: '文件 (F)', tooltip: '文件 [F]' });
  assert.deepEqual(labelWithShortcut('File', ''), { text: 'File', tooltip: null });
});
