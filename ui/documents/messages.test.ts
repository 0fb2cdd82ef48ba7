import { test, mock, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { attachEscapeListener, removeModal, showMessage, showSyncStatus, showUploadStatus } from './messages';

GlobalRegistrator.register();

beforeEach(() => {
  mock.timers.enable({ apis: ['setTimeout'] });
  document.body.replaceChildren();
});
afterEach(() => mock.timers.reset());

const toasts = () => document.querySelectorAll('.app-message');

test('toasts overlap and each leaves 3 s after its own start', () => {
  showMessage('first', 'success');
  mock.timers.tick(500);
  showMessage('second', 'error');
  assert.equal(toasts().length, 2);
  mock.timers.tick(2500);
  assert.deepEqual([...toasts()].map((t) => t.textContent), ['second']);
  mock.timers.tick(500);
  assert.equal(toasts().length, 0);
});

test('toast colours by type, and markup shows as text', () => {
  const colours = (['error', 'success', 'info', 'warning'] as const).map((type) => showMessage('<b>x</b>', type)!.style.background);
  assert.equal(new Set(colours).size, 3, 'info and warning share blue');
  assert.equal(colours[2], colours[3]);
  assert.equal(document.querySelector('.app-message b'), null);
  assert.equal(toasts()[0].textContent, '<b>x</b>');
});

test('the sync indicator: syncing stays, success and error hide 2000 ms later', () => {
  showSyncStatus('同步中');
  const indicator = document.getElementById('syncStatus')!;
  mock.timers.tick(10000);
  assert.equal(indicator.style.display, 'block');
  showSyncStatus('done', 'success');
  assert.equal(indicator.textContent, 'done');
  mock.timers.tick(1999);
  assert.equal(indicator.style.display, 'block');
  mock.timers.tick(1);
  assert.equal(indicator.style.display, 'none');
  showSyncStatus('failed', 'error');
  showSyncStatus('again');
  mock.timers.tick(5000);
  assert.equal(indicator.style.display, 'block', 'a new "syncing" cancels the pending hide');
});

test('the upload status line is single: a new call replaces it', () => {
  showUploadStatus('one');
  mock.timers.tick(2000);
  showUploadStatus('two', 'success');
  const lines = document.querySelectorAll('#uploadStatus');
  assert.equal(lines.length, 1);
  assert.equal(lines[0].textContent, 'two');
  mock.timers.tick(2999);
  assert.equal(document.querySelectorAll('#uploadStatus').length, 1);
  mock.timers.tick(1);
  assert.equal(document.querySelectorAll('#uploadStatus').length, 0);
});

test('removeModal drops the Escape listener, fades out and removes after 200 ms', () => {
  const modal = document.createElement('div');
  document.body.appendChild(modal);
  let escapes = 0;
  attachEscapeListener(modal, () => (escapes += 1));
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  removeModal(modal);
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  assert.equal(escapes, 1);
  assert.equal(modal.style.opacity, '0');
  assert.ok(modal.isConnected);
  mock.timers.tick(200);
  assert.equal(modal.isConnected, false);
  removeModal(null);
});
