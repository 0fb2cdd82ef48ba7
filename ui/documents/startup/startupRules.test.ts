import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  completeSettings, createAppSessionId, DEFAULT_TOOLBAR_BUTTONS, isMobileUserAgent, resolveLayout, resolveNightMode, startsInFileManagement,
} from './userSettings';
import { chooseInitialDocument, cookieNoticeApplies } from './initialDocument';
import { buildEditorOptions, EDITOR_TOOLBAR, editorAssetBase, storedEditorMode } from './editorOptions';
import { createPathDeduplicator } from './hostOpenFileEvents';
import { shouldRegisterCacheWorker } from './cacheWorker';

test('settings are completed with defaults; wrong kinds are replaced, unknown fields kept', () => {
  const defaults = completeSettings(null);
  assert.deepEqual(defaults.toolbarButtons, [...DEFAULT_TOOLBAR_BUTTONS]);
  assert.equal(defaults.themeMode, 'system');
  assert.equal(defaults.fontSize, '16px');
  assert.equal(defaults.uiMode, 'auto');
  assert.equal(defaults.defaultFileOpening, 'lastEdited');
  assert.equal(defaults.mdFileAssociationEnabled, true);
  assert.equal(defaults.enableSlashCommand, true);
  assert.equal(defaults.keyboardShortcuts.redo, 'Ctrl+Shift+Z');
  assert.equal('storageLocation' in defaults, false);

  const stored = completeSettings(JSON.stringify({
    themeMode: 'dark', fontSize: 99, showOutline: 'yes', uiMode: 'mobile', keyboardShortcuts: { saveFile: '', undo: 5 }, custom: 1, storageLocation: 'local',
  }));
  assert.equal(stored.themeMode, 'dark');
  assert.equal(stored.fontSize, '16px');
  assert.equal(stored.showOutline, false);
  assert.equal(stored.uiMode, 'mobile');
  assert.equal(stored.keyboardShortcuts.saveFile, '', 'an emptied shortcut stays disabled');
  assert.equal(stored.keyboardShortcuts.undo, 'Ctrl+Z');
  assert.equal(stored.custom, 1);
  assert.equal(stored.storageLocation, 'local');
  const originalWarn = console.warn;
  console.warn = () => {};
  try {
    assert.equal(completeSettings('{broken').themeMode, 'system');
    assert.equal(completeSettings('[1,2]').uiMode, 'auto');
  } finally {
    console.warn = originalWarn;
  }
});

test('layout, theme, user agent and file-management start', () => {
  const agents: Array<[string, boolean]> = [
    ['Mozilla/5.0 (Linux; Android 14) Mobile', true], ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)', true],
    ['Opera Mini/8', true], ['Mozilla/5.0 (X11; Linux x86_64) Chrome/140', false],
  ];
  for (const [agent, mobile] of agents) assert.equal(isMobileUserAgent(agent), mobile, agent);
  assert.deepEqual(
    [resolveLayout('mobile', false), resolveLayout('desktop', true), resolveLayout('auto', true), resolveLayout('weird', false)],
    ['mobile', 'desktop', 'mobile', 'desktop'],
  );
  assert.deepEqual(
    [resolveNightMode('dark', false), resolveNightMode('system', true), resolveNightMode('system', false), resolveNightMode('light', true), resolveNightMode(undefined, true)],
    [true, true, false, false, false],
  );
  assert.equal(startsInFileManagement({ defaultFileOpening: 'fileList' }, 'http://127.0.0.1/'), true);
  assert.equal(startsInFileManagement({ defaultFileOpening: 'fileList' }, 'http://127.0.0.1/?share_id=abc'), false);
  assert.equal(startsInFileManagement({ defaultFileOpening: 'lastEdited' }, 'http://127.0.0.1/'), false);
  assert.match(createAppSessionId(1700000000000, () => 0.123456789), /^session_1700000000000_[0-9a-z]{8}$/);
});

test('the initial document: last edited if it still exists, else the first; never the orders record', () => {
  const files = [
    { id: 'o', name: '.inkwarden_orders', type: 'file' },
    { id: 'f', name: 'docs', type: 'folder' },
    { id: 'a', name: 'docs/a', type: 'file' },
    { id: 'b', name: 'b', type: 'file' },
  ];
  const cases: Array<[string, string | null, string | null]> = [
    ['lastEdited', 'b', 'b'], ['lastEdited', 'gone', 'a'], ['lastEdited', 'o', 'a'], ['lastEdited', 'f', 'a'],
    ['firstFile', 'b', 'a'], ['fileList', 'b', null], ['unknown', null, 'a'],
  ];
  for (const [setting, last, expected] of cases) assert.equal(chooseInitialDocument(files, setting, last), expected, `${setting}/${last}`);
  assert.equal(chooseInitialDocument([{ id: 'o', name: '.inkwarden_orders', type: 'file' }], 'lastEdited', null), null);
});

test('cookie notice only in listed time zones and without consent', () => {
  assert.equal(cookieNoticeApplies('Europe/Paris', null), true);
  assert.equal(cookieNoticeApplies('Europe/Paris', 'true'), false);
  assert.equal(cookieNoticeApplies('Asia/Shanghai', null), false);
  assert.equal(cookieNoticeApplies(null, null), false);
});

test('editing component options: exact set, local assets, English texts, theme and mode', () => {
  const upload = () => null;
  const after = () => {};
  const options = buildEditorOptions({ cdn: 'http://127.0.0.1:8/vditor', placeholder: 'p', nightMode: true, mode: 'ir', showOutline: true, upload, after });
  assert.deepEqual(Object.keys(options).sort(), ['after', 'cache', 'cdn', 'height', 'hint', 'lang', 'mode', 'outline', 'placeholder', 'preview', 'tab', 'theme', 'toolbar', 'upload', 'value', 'width'].sort());
  assert.equal(options.tab, '\t');
  assert.equal(options.lang, 'en_US');
  assert.equal(options.theme, 'dark');
  assert.deepEqual(options.cache, { enable: true, id: 'vditor-mobile-optimized' });
  assert.deepEqual(options.hint.emoji, {});
  assert.equal(options.hint.emojiPath, 'http://127.0.0.1:8/vditor/dist/images/emoji');
  assert.deepEqual(options.preview.math, { engine: 'KaTeX', inlineDigit: true, macros: {} });
  assert.equal(options.upload.handler, upload);
  assert.equal(options.toolbar.length, 32);
  assert.deepEqual([options.toolbar[0], options.toolbar[1], options.toolbar.at(-1)], ['emoji', 'br', 'br']);
  assert.deepEqual(EDITOR_TOOLBAR.slice(20, 25), ['record', 'edit-mode', 'both', 'preview', 'fullscreen']);
  assert.equal(buildEditorOptions({ cdn: 'x', placeholder: '', nightMode: false, mode: 'wysiwyg', showOutline: false, upload, after }).theme, 'classic');
  assert.deepEqual([storedEditorMode(null), storedEditorMode('sv'), storedEditorMode('bogus')], ['wysiwyg', 'sv', 'wysiwyg']);
  assert.equal(editorAssetBase('http://127.0.0.1:4173/sub/index.html?x=1', false), 'http://127.0.0.1:4173/vditor');
  assert.equal(editorAssetBase('inkwarden://app/index.html', true), 'inkwarden://app/vditor');
  assert.equal(editorAssetBase('file:///opt/ui/index.html', false), 'file:///opt/ui/vditor');
});

test('host open-file paths are opened once; blanks and repeats are ignored', () => {
  const accept = createPathDeduplicator();
  assert.deepEqual(['/a.md', '/a.md', '', '  ', null, '/b.md', '/a.md'].map(accept), ['/a.md', null, null, null, null, '/b.md', '/a.md']);
});

test('the cache worker is registered only for pages served over the network outside the host', () => {
  assert.equal(shouldRegisterCacheWorker('http://127.0.0.1:8/', false), true);
  assert.equal(shouldRegisterCacheWorker('https://example.org/app/', false), true);
  assert.equal(shouldRegisterCacheWorker('http://127.0.0.1:8/', true), false);
  assert.equal(shouldRegisterCacheWorker('file:///opt/ui/index.html', false), false);
  assert.equal(shouldRegisterCacheWorker('inkwarden://app/index.html', false), false);
});
