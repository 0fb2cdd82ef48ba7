import { test } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { applyPageTranslations } from './pageText';
import { i18n } from './translations';
import { MemoryLocalStore } from './localStore';
import { useLocalStore } from './localStoreBoot';

GlobalRegistrator.register();
useLocalStore(new MemoryLocalStore());

test('bound elements get their text, tooltip and placeholder in the current language', () => {
  document.body.innerHTML = `
    <button id="b" data-i18n="newFile"></button>
    <input id="i" data-i18n-placeholder="fileListSearchPlaceholder" data-i18n-title="fileListSearch">
    <p id="h" data-i18n="fileListHelpText"></p>`;
  i18n.setLanguage('en');
  applyPageTranslations();
  assert.equal(document.getElementById('b')!.textContent, 'New File');
  assert.equal(document.getElementById('i')!.getAttribute('placeholder'), 'Search file names or content...');
  assert.equal(document.getElementById('i')!.getAttribute('title'), 'Search Files');
  i18n.setLanguage('zh');
  applyPageTranslations();
  assert.equal(document.getElementById('b')!.textContent, '新建文件');
  const help = document.getElementById('h')!;
  assert.equal(help.querySelectorAll('br').length, 4, 'the <br> marks become line breaks');
  assert.equal(help.querySelector('script, b'), null);
  assert.ok(help.textContent!.startsWith('文件列表功能提示：'));
});
