import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { activationHint, matchesActivationKey, normalizeActivationKey, type ActivationKey, type KeyLike } from './activationKey';

const key = (k: string, mods: Partial<KeyLike> = {}): KeyLike => ({
  key: k,
  code: k === ' ' ? 'Space' : undefined,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  ...mods,
});

describe('activation keys', () => {
  const cases: Array<[ActivationKey, KeyLike, boolean]> = [
    ['Tab', key('Tab'), true],
    ['Tab', key('Tab', { ctrlKey: true }), false],
    ['Enter', key('Enter'), true],
    ['Enter', key('Enter', { metaKey: true }), false],
    ['Space', key(' '), true],
    ['Space', { key: 'Unidentified', keyCode: 32, ctrlKey: false, altKey: false, metaKey: false }, true],
    ['Space', key(' ', { altKey: true }), false],
    ['Ctrl+K', key('k', { ctrlKey: true }), true],
    ['Ctrl+K', key('K', { ctrlKey: true }), true],
    ['Ctrl+K', key('k'), false],
    ['Ctrl+K', key('k', { ctrlKey: true, altKey: true }), false],
    ['Ctrl+J', key('j', { ctrlKey: true }), true],
    ['Ctrl+J', key('k', { ctrlKey: true }), false],
    ['Alt+Space', key(' ', { altKey: true }), true],
    ['Alt+Space', key(' ', { altKey: true, ctrlKey: true }), false],
    ['Off', key('Tab'), false],
    ['Custom', key('Enter'), false],
  ];
  for (const [setting, event, expected] of cases) {
    it(`${setting} vs ${JSON.stringify(event)}`, () => assert.equal(matchesActivationKey(event, setting), expected));
  }

  it('reads unknown setting values as Tab', () => {
    assert.equal(normalizeActivationKey(undefined), 'Tab');
    assert.equal(normalizeActivationKey('ctrl+k'), 'Tab');
    assert.equal(normalizeActivationKey('Alt+Space'), 'Alt+Space');
  });

  it('words the hint by key and language', () => {
    assert.equal(activationHint('Off', 'en'), 'Click to run');
    assert.equal(activationHint('Custom', 'zh'), '点击执行');
    assert.equal(activationHint('Tab', 'en'), 'Press Tab to run');
    assert.equal(activationHint('Ctrl+K', 'zh'), '按 Ctrl+K 执行');
  });
});
