import { test, beforeEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { zhDefinitions } from './i18n/zh';
import { enDefinitions } from './i18n/en';
import { buildTable, fillPlaceholders, i18n, pickText, LANGUAGE_KEY } from './translations';
import { MemoryLocalStore } from './localStore';
import { useLocalStore } from './localStoreBoot';

GlobalRegistrator.register();
let store: MemoryLocalStore;

beforeEach(() => {
  store = new MemoryLocalStore();
  useLocalStore(store);
});

test('both tables define the same 676 entries in the same order; preview twice, the later text wins', () => {
  assert.equal(zhDefinitions.length, 676);
  assert.deepEqual(enDefinitions.map(([key]) => key), zhDefinitions.map(([key]) => key));
  assert.equal(new Set(zhDefinitions.map(([key]) => key)).size, 675);
  assert.equal(zhDefinitions.filter(([key]) => key === 'preview').length, 2);
  assert.equal(buildTable(zhDefinitions).get('preview'), '预览：');
  assert.equal(buildTable(enDefinitions).get('preview'), 'Preview:');
  const keys = [...buildTable(zhDefinitions).keys()];
  assert.ok(keys.indexOf('preview') < keys.indexOf('chartTitle'), 'preview keeps its first position');
});

test('no text is empty, and both languages use the same placeholders', () => {
  const en = buildTable(enDefinitions);
  for (const [key, zhText] of zhDefinitions) {
    const enText = en.get(key)!;
    assert.ok(zhText.trim() && enText.trim(), `text of ${key}`);
    const holders = (text: string) => (text.match(/\{[a-zA-Z]+\}/g) ?? []).sort().join();
    assert.equal(holders(enText), holders(zhText), `placeholders of ${key}`);
  }
});

test('texts quoted by the product stand as they are', () => {
  const zh = buildTable(zhDefinitions);
  const en = buildTable(enDefinitions);
  const quoted: [string, string, string][] = [
    ['pageTitle', 'Inkwarden', 'Inkwarden'],
    ['loading', '正在启动编辑器...', 'Loading Inkwarden...'],
    ['saveSuccess', '保存成功', 'Saved successfully'],
    ['startEditing', '开始编辑...支持 Markdown 语法', 'Start editing... Supports Markdown syntax'],
    ['knowledgeGraphReady', '已生成知识图谱，共 {nodeCount} 个文件节点、{edgeCount} 条关系', 'Knowledge graph ready: {nodeCount} file nodes, {edgeCount} links'],
    ['newDocument', '新文档', '新文档'],
    ['loadingFilesFromServer', '正在从服务器加载文件...', '正在从服务器加载文件...'],
    ['windows', 'Windows', 'Windows'],
  ];
  for (const [key, zhText, enText] of quoted) {
    assert.equal(zh.get(key), zhText, `zh ${key}`);
    assert.equal(en.get(key), enText, `en ${key}`);
  }
  assert.ok(zh.get('fileListHelpText')!.includes('<br>'));
  assert.equal(en.get('fileListHelpText')!.split('\n').length, 5);
});

test('an unknown stored language starts in Chinese and is written back', () => {
  const cases: [string | null, string, string][] = [
    ['fr', 'zh', 'zh-CN'],
    [null, 'zh', 'zh-CN'],
    ['en', 'en', 'en'],
    ['zh', 'zh', 'zh-CN'],
  ];
  for (const [stored, language, lang] of cases) {
    store = new MemoryLocalStore();
    useLocalStore(store);
    if (stored !== null) store.setItem(LANGUAGE_KEY, stored);
    assert.equal(i18n.init(), language);
    assert.equal(store.getItem(LANGUAGE_KEY), language);
    assert.equal(document.documentElement.lang, lang);
  }
});

test('lookup, fallbacks and language switching', () => {
  const warn = mock.method(console, 'warn', () => undefined);
  i18n.setLanguage('en');
  assert.equal(i18n.t('cancel'), 'Cancel');
  assert.equal(i18n.t('noSuchKey'), 'noSuchKey');
  assert.deepEqual(warn.mock.calls.at(-1)?.arguments, ['Translation not found for key:', 'noSuchKey']);
  assert.equal(i18n.has('noSuchKey'), false);
  assert.equal(i18n.tOr('noSuchKey', 'fallback'), 'fallback');
  assert.equal(i18n.tOr('noSuchKey'), 'noSuchKey');
  assert.equal(i18n.tOr('cancel', 'fallback'), 'Cancel');
  assert.equal(pickText('中文', 'English'), 'English');

  i18n.setLanguage('de');
  assert.equal(i18n.getLanguage(), 'en', 'an invalid language is ignored');
  assert.deepEqual(warn.mock.calls.at(-1)?.arguments, ['Invalid language:', 'de']);

  i18n.setLanguage('zh');
  assert.equal(store.getItem(LANGUAGE_KEY), 'zh');
  assert.equal(i18n.t('cancel'), '取消');
  assert.equal(pickText('中文', 'English'), '中文');
  warn.mock.restore();
});

test('placeholders are replaced at their first occurrence', () => {
  assert.equal(fillPlaceholders('{count} of {count}', { count: 3 }), '3 of {count}');
  assert.equal(fillPlaceholders('a {name} b', { name: '$& x' }), 'a $& x b', 'replacement text is literal');
});
