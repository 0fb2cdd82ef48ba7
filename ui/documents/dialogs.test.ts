import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { customAlert, customConfirm, customPrompt } from './dialogs';
import { i18n } from './translations';
import { MemoryLocalStore } from './localStore';
import { useLocalStore } from './localStoreBoot';

GlobalRegistrator.register();
useLocalStore(new MemoryLocalStore());

const layer = () => document.getElementById('custom-dialog-layer');
const boxes = () => document.querySelectorAll('.custom-dialog');
const message = () => document.querySelector('.custom-dialog-message');
const click = (selector: string) => document.querySelector<HTMLElement>(selector)!.click();
const press = (key: string, target: EventTarget = document) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
/** Lets queued dialogs draw themselves. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => i18n.setLanguage('zh'));

test('three confirms in a row show one after another and resolve in order', async () => {
  const order: string[] = [];
  const first = customConfirm('one').then((v) => order.push(`one:${v}`));
  const second = customConfirm('two').then((v) => order.push(`two:${v}`));
  const third = customConfirm('three').then((v) => order.push(`three:${v}`));
  await settle();
  assert.equal(boxes().length, 1, 'exactly one dialog is visible');
  assert.equal(message()!.textContent, 'one');
  click('.custom-dialog-confirm');
  await settle();
  assert.equal(message()!.textContent, 'two', 'the second waited for the first');
  click('.custom-dialog-cancel');
  await settle();
  assert.equal(message()!.textContent, 'three');
  press('Escape');
  await Promise.all([first, second, third]);
  assert.deepEqual(order, ['one:true', 'two:false', 'three:false']);
  assert.equal(layer()!.style.display, 'none');
  assert.equal(boxes().length, 0);
});

test('a confirm that is not dismissible ignores Escape and backdrop clicks', async () => {
  const answer = customConfirm('sure?', { dismissible: false });
  await settle();
  press('Escape');
  layer()!.click();
  await settle();
  assert.equal(boxes().length, 1, 'still open');
  click('.custom-dialog-confirm');
  assert.equal(await answer, true);
});

test('markup in a message is shown as text; <br> marks and line feeds break lines', async () => {
  const shown = customAlert('<b>bold</b><br>next', { title: 'T' });
  await settle();
  assert.equal(document.querySelector('.custom-dialog-message b'), null);
  assert.equal(message()!.textContent, '<b>bold</b>\nnext');
  assert.equal(document.querySelector('.custom-dialog-title')!.textContent, 'T');
  click('.custom-dialog-confirm');
  assert.equal(await shown, undefined);
});

test('alert results: confirmed gives nothing, closed otherwise gives false', async () => {
  const byBackdrop = customAlert('a');
  await settle();
  assert.equal(document.querySelector('.custom-dialog-cancel'), null, 'an alert has no cancel button');
  layer()!.click();
  assert.equal(await byBackdrop, false);
  const byClose = customAlert('b', { showCloseButton: true });
  await settle();
  click('.custom-dialog-close');
  assert.equal(await byClose, false);
});

test('prompt: initial value, Enter confirms, cancel gives null, an empty answer stays empty', async () => {
  const typed = customPrompt('name?', { defaultValue: 'draft', placeholder: 'p' });
  await settle();
  const input = document.querySelector<HTMLInputElement>('.custom-dialog-input')!;
  assert.equal(input.value, 'draft');
  assert.equal(input.placeholder, 'p');
  input.value = 'notes/a';
  press('Enter', input);
  assert.equal(await typed, 'notes/a');

  const cancelled = customPrompt('name?');
  await settle();
  click('.custom-dialog-cancel');
  assert.equal(await cancelled, null);

  const empty = customPrompt('name?');
  await settle();
  click('.custom-dialog-confirm');
  assert.equal(await empty, '');
});

test('button texts follow the language unless given; the cancel button can be hidden', async () => {
  i18n.setLanguage('en');
  const shown = customConfirm('x');
  await settle();
  assert.equal(document.querySelector('.custom-dialog-confirm')!.textContent, 'OK');
  assert.equal(document.querySelector('.custom-dialog-cancel')!.textContent, 'Cancel');
  click('.custom-dialog-confirm');
  await shown;
  const custom = customConfirm('y', { confirmText: 'Delete', showCancelButton: false });
  await settle();
  assert.equal(document.querySelector('.custom-dialog-confirm')!.textContent, 'Delete');
  assert.equal(document.querySelector('.custom-dialog-cancel'), null);
  click('.custom-dialog-confirm');
  await custom;
});
