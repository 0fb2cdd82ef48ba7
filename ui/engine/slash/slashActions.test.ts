import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { after, before, beforeEach, describe, it } from 'node:test';

import { registerFeatureModule } from '../../featureModules';
import { runSlashAction, type ActionPage } from './slashActions';

describe('slash actions', () => {
  before(() => GlobalRegistrator.register());
  after(() => GlobalRegistrator.unregister());

  let calls: unknown[][];
  let reloads: number;
  let win: Record<string, unknown>;
  let stored: Map<string, string>;
  let flushed: number;
  const page = (): ActionPage => ({
    win,
    doc: document,
    currentFileId: () => (win.currentFileId as string) ?? null,
    currentFileName: () => 'notes/plan',
    editorElement: () => null,
    store: { setItem: (k, v) => void stored.set(k, v), flush: async () => void flushed++ },
    reload: () => void reloads++,
    videoCallUrl: 'https://call.example/room',
  });
  const record = (name: string) => (...args: unknown[]) => void calls.push([name, ...args]);

  beforeEach(() => {
    calls = [];
    reloads = 0;
    win = {};
    stored = new Map();
    flushed = 0;
    document.body.innerHTML = '';
  });

  it('calls the operation behind the action', async () => {
    win.showSettingsDialog = record('showSettingsDialog');
    win.saveCurrentFile = record('saveCurrentFile');
    win.showFindDialog = record('showFindDialog');
    assert.equal(await runSlashAction('toggleWasmTextEngine', page()), true);
    assert.equal(await runSlashAction('saveCurrentFile', page()), true);
    assert.equal(await runSlashAction('searchFiles', page()), true);
    assert.deepEqual(calls, [['showSettingsDialog'], ['saveCurrentFile', true], ['showFindDialog']]);
  });

  it('needs an open document for the file actions', async () => {
    win.renameFile = record('renameFile');
    win.showHistoryModal = record('showHistoryModal');
    assert.equal(await runSlashAction('renameFile', page()), false);
    win.currentFileId = 'f1';
    assert.equal(await runSlashAction('renameFile', page()), true);
    assert.equal(await runSlashAction('openHistory', page()), true);
    assert.deepEqual(calls, [['renameFile', 'f1'], ['showHistoryModal', 'f1', 'notes/plan']]);
  });

  it('falls back to the feature button, and reports nothing handled without one', async () => {
    assert.equal(await runSlashAction('openUncertaintyCalculator', page()), false);
    document.body.innerHTML = '<button id="mobileUncertaintyBtn"></button>';
    let clicked = 0;
    document.getElementById('mobileUncertaintyBtn')!.addEventListener('click', () => clicked++);
    assert.equal(await runSlashAction('openUncertaintyCalculator', page()), true);
    assert.equal(clicked, 1);
  });

  it('loads a feature module once, and tries again after a failed load', async () => {
    let loads = 0;
    registerFeatureModule('printPanel', async () => {
      loads++;
      if (loads === 1) throw new Error('network');
      win.showPrintDialog = record('showPrintDialog');
    });
    assert.equal(await runSlashAction('showPrintDialog', page()), false);
    assert.equal(await runSlashAction('showPrintDialog', page()), true);
    assert.equal(await runSlashAction('showPrintDialog', page()), true);
    assert.equal(loads, 2);
    assert.equal(calls.length, 2);
  });

  it('stores the mode or theme durably, then reloads', async () => {
    assert.equal(await runSlashAction('setModeSv', page()), true);
    assert.equal(stored.get('vditor_editor_mode'), 'sv');
    win.userSettings = { fontSize: 16 };
    assert.equal(await runSlashAction('setDarkMode', page()), true);
    assert.deepEqual(JSON.parse(stored.get('vditor_settings')!), { fontSize: 16, themeMode: 'dark' });
    assert.equal(flushed, 2);
    assert.equal(reloads, 2);
  });

  it('leaves insert actions to the insert text', async () => {
    assert.equal(await runSlashAction('insertHeading1', page()), false);
    assert.equal(await runSlashAction('insertTable', page()), false);
  });

  it('opens the video call in night mode with the dark flag', async () => {
    win.showVideoCallDialog = record('showVideoCallDialog');
    win.nightMode = true;
    assert.equal(await runSlashAction('videoCall', page()), true);
    assert.deepEqual(calls, [['showVideoCallDialog', 'https://call.example/room?darkMode=true']]);
  });
});
