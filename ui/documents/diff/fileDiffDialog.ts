/**
 * `showFileDiffDialog`: compares the open document with another document.
 * A picker lists the other documents; choosing one opens the two-column diff
 * view with unchanged lines folded.
 */
import { currentLanguage as language, inlineText as say, notify } from '../../appGlobals';
import { openModal } from '../modalShell';
import { createDiffTable } from './diffView';

interface DiffRecord {
  id: string;
  name: string;
  type: string;
  content?: string;
  updatedAt?: string | number;
  createdAt?: string | number;
  lastModified?: number;
}

type PageWindow = Window & Record<string, unknown>;
const w = (): PageWindow => window as unknown as PageWindow;

/** The record's time in the locale's format, or "" when it has no valid one. */
export function recordTimeText(record: DiffRecord, lang: 'zh' | 'en'): string {
  const value = record.updatedAt ?? record.createdAt ?? record.lastModified;
  if (value === undefined || value === null || value === '') return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleString(lang === 'en' ? 'en-US' : 'zh-CN');
}

/** The documents the open one can be compared with. */
export function comparableRecords(files: readonly DiffRecord[], currentId: string): DiffRecord[] {
  return files.filter((record) => record.type === 'file' && record.id !== currentId && !record.name.startsWith('.'));
}

/** Opens the picker, then the comparison. */
export async function showFileDiffDialog(): Promise<void> {
  const id = w().currentFileId as string | null | undefined;
  if (!id) {
    notify(say('请先打开一个文件', 'Please open a file first'), 'warning');
    return;
  }
  const save = w().saveCurrentFile;
  if (typeof save === 'function') {
    try {
      await (save as (explicit: boolean) => Promise<void>)(false);
    } catch (error) {
      console.warn('[diff] saving before the comparison failed:', error);
    }
  }
  const files = (w().files as DiffRecord[] | undefined) ?? [];
  const current = files.find((record) => record.id === id);
  if (!current) {
    notify(say('当前文件不存在', 'Current file not found'), 'error');
    return;
  }
  openPicker(current, comparableRecords(files, id));
}

function openPicker(current: DiffRecord, candidates: DiffRecord[]): void {
  const lang = language();
  const modal = openModal({ title: say('选择要对比的文件', 'Select File to Compare'), id: 'fileDiffPicker' });
  const heading = document.createElement('div');
  heading.className = 'diff-picker-current';
  heading.textContent = say('当前文件：', 'Current: ') + current.name;
  const list = document.createElement('div');
  list.className = 'diff-picker-list';
  if (candidates.length === 0) {
    const empty = document.createElement('div');
    empty.className = 'diff-picker-empty';
    empty.textContent = say('没有其他文件可对比', 'No other files available');
    list.appendChild(empty);
  }
  for (const record of candidates) {
    const entry = document.createElement('button');
    entry.type = 'button';
    entry.className = 'diff-picker-item';
    entry.dataset.fileId = record.id;
    const name = document.createElement('div');
    name.className = 'diff-picker-name';
    name.textContent = record.name;
    entry.appendChild(name);
    const time = recordTimeText(record, lang);
    if (time) {
      const when = document.createElement('div');
      when.className = 'diff-picker-time';
      when.textContent = time;
      entry.appendChild(when);
    }
    entry.addEventListener('click', () => {
      modal.close();
      openComparison(current, record);
    });
    list.appendChild(entry);
  }
  const cancel = document.createElement('button');
  cancel.type = 'button';
  cancel.className = 'modal-button';
  cancel.textContent = say('取消', 'Cancel');
  cancel.addEventListener('click', () => modal.close());
  const actions = document.createElement('div');
  actions.className = 'modal-actions';
  actions.appendChild(cancel);
  modal.body.append(heading, list, actions);
}

function openComparison(current: DiffRecord, other: DiffRecord): void {
  const lang = language();
  const getText = w().getCurrentEditorContent as ((id: string, fallback: unknown) => string) | undefined;
  const currentText = getText ? getText(current.id, current.content ?? '') : current.content ?? '';
  let table: HTMLTableElement;
  try {
    table = createDiffTable(currentText, other.content ?? '', lang);
  } catch (error) {
    notify(error instanceof Error ? error.message : String(error), 'error');
    return;
  }
  const modal = openModal({ title: say('文件差异对比', 'File Diff Comparison'), id: 'fileDiffResult', className: 'modal-full' });
  const names = document.createElement('div');
  names.className = 'diff-names';
  names.textContent = `${current.name} ↔ ${other.name}`;
  const info = document.createElement('div');
  info.className = 'diff-info';
  info.textContent = say('仅显示差异（相同内容已自动折叠）', 'Showing differences only (unchanged lines are folded)');
  const headers = document.createElement('div');
  headers.className = 'diff-headers';
  const left = document.createElement('div');
  left.textContent = say('当前：', 'Current: ') + current.name;
  const right = document.createElement('div');
  right.textContent = say('对比：', 'Compare: ') + other.name;
  headers.append(left, right);
  const scroller = document.createElement('div');
  scroller.className = 'diff-scroller';
  scroller.appendChild(table);
  modal.body.append(names, info, headers, scroller);
}
