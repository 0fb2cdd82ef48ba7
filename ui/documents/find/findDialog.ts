/**
 * The floating find and replace dialog (`showFindDialog`). Matches come
 * from the engine's find on the open document's Markdown source; each is
 * shown selected in the long-file text area (directly) or in the rich
 * editor (through its displayed text). Replace and Replace All change the
 * source and mark the document unsaved.
 */
import './findDialog.css';
import { appWindow, inlineText } from '../../appGlobals';
import { isMobileUserAgent } from '../startup/userSettings';
import { documentState } from '../documentState';
import type { TextMatch } from '../../engine/engineAdapters';
import { CrossFileSection, type CrossFileHit } from './crossFileResults';
import { nearestMatchIndex } from './displayedMatch';
import { activeTextArea, clearSelection, selectInRichEditor, selectInTextArea } from './editorSurface';
import { makeDraggable } from './dragging';

const w = appWindow();

/** Delay before the find input takes the focus, and before a failed selection is tried again, in ms. */
const FOCUS_DELAY_MS = 100;
const RETRY_DELAY_MS = 60;

interface FindElements {
  box: HTMLElement;
  findInput: HTMLInputElement;
  replaceInput: HTMLInputElement;
  replaceRow: HTMLElement;
  toggle: HTMLButtonElement;
  status: HTMLElement;
  cross: CrossFileSection;
  dispose: () => void;
}

const state = {
  elements: null as FindElements | null,
  matches: [] as TextMatch[],
  current: -1,
  /** The query the matches belong to. */
  query: '',
};

function setStatus(text: string, tone: 'plain' | 'error' | 'success' = 'plain'): void {
  const status = state.elements?.status;
  if (!status) return;
  status.textContent = text;
  status.dataset.tone = tone;
}

function forgetMatches(): void {
  state.matches = [];
  state.current = -1;
  state.query = '';
}

function openRecord() {
  const id = documentState.currentFileId;
  return id ? documentState.files.find((record) => record.id === id && record.type === 'file') : undefined;
}

/** The open document's source text (the editor's live text). */
function sourceText(): string {
  const record = openRecord();
  if (!record) return '';
  return w.getCurrentEditorContent(record.id, record.content);
}

/** Shows match `index`: status, selection and scrolling; a failed selection is retried once. */
function showMatch(index: number, options: { focus?: boolean } = {}): void {
  const match = state.matches[index];
  if (!match) return;
  state.current = index;
  setStatus(`${inlineText('匹配 ', 'Match ')}${index + 1} / ${state.matches.length}`);
  const focus = options.focus !== false;
  const select = () => {
    const area = activeTextArea();
    if (area) {
      selectInTextArea(area, match.start, match.end, focus);
      return true;
    }
    return selectInRichEditor(state.query, { index, count: state.matches.length, start: match.start, sourceLength: sourceText().length }, focus);
  };
  try {
    if (!select()) {
      setTimeout(() => {
        try {
          select();
        } catch (error) {
          console.error('Highlight error:', error);
        }
      }, RETRY_DELAY_MS);
    }
  } catch (error) {
    console.error('Highlight error:', error);
  }
}

/**
 * Find: the trimmed input is the query; the current match is kept when it
 * is still valid. Resolves false when there is nothing to show.
 */
export async function runFind(options: { focus?: boolean; keepIndex?: number } = {}): Promise<boolean> {
  const elements = state.elements;
  if (!elements) return false;
  const query = elements.findInput.value.trim();
  if (!query) {
    setStatus('');
    clearSelection();
    forgetMatches();
    elements.cross.clear();
    return false;
  }
  const ready = await w.wasmTextEngineGateway.ensureReady();
  if (ready?.code !== 200) {
    // The engine failed to start; Find ends without a message of its own.
    console.warn('[find]', ready?.message || inlineText('WASM 搜索不可用', 'WASM search unavailable'));
    return false;
  }
  const answer = w.wasmTextEngineGateway.findInText(sourceText(), query, { caseSensitive: false });
  const matches = answer?.code === 200 ? ((answer.data as { matches?: TextMatch[] }).matches ?? []) : [];
  const previous = options.keepIndex ?? (state.query === query ? state.current : -1);
  state.matches = matches;
  state.query = query;
  if (matches.length === 0) {
    state.current = -1;
    setStatus(inlineText('未找到匹配内容', 'No matches found'), 'error');
    return false;
  }
  setStatus(`${inlineText('找到 ', 'Found ')}${matches.length}${inlineText(' 个匹配', ' matches')}`);
  const index = previous >= 0 ? Math.min(previous, matches.length - 1) : 0;
  showMatch(index, options);
  return true;
}

function step(direction: 1 | -1): void {
  const query = state.elements?.findInput.value.trim() ?? '';
  if (state.matches.length === 0 || query !== state.query) {
    void runFind();
    return;
  }
  const count = state.matches.length;
  showMatch((state.current + direction + count) % count);
}

function markEdited(text: string): void {
  const record = openRecord();
  if (!record) return;
  record.content = text;
  record.lastModified = Date.now();
  documentState.unsavedChanges[record.id] = true;
}

/** Replace: the current match (found first when there is none). */
export async function replaceCurrent(): Promise<void> {
  const elements = state.elements;
  if (!elements) return;
  if (state.current < 0 && !(await runFind())) return;
  const match = state.matches[state.current];
  const record = openRecord();
  if (!match || !record) return;
  const replacement = elements.replaceInput.value;
  const source = sourceText();
  const replacedSource = source.slice(0, match.start) + replacement + source.slice(match.end);
  const area = activeTextArea();
  const editor = w.editorInstance as unknown as { deleteValue?: () => void; insertValue?: (value: string) => void } | null;
  if (area) {
    area.value = replacedSource;
  } else if (editor && typeof editor.deleteValue === 'function' && typeof editor.insertValue === 'function' && window.getSelection()?.toString()) {
    editor.deleteValue();
    editor.insertValue(replacement);
  } else {
    w.setEditorContentForFile(record.id, replacedSource);
  }
  markEdited(area ? replacedSource : sourceText());
  const index = state.current;
  await runFind({ keepIndex: index });
}

/** Replace All through the engine; the status reports the count. */
export async function replaceAll(): Promise<void> {
  const elements = state.elements;
  if (!elements) return;
  if (!(await runFind())) return;
  const record = openRecord();
  if (!record) return;
  const ready = await w.wasmTextEngineGateway.ensureReady();
  if (ready?.code !== 200) return;
  const answer = w.wasmTextEngineGateway.replaceAllText(sourceText(), state.query, elements.replaceInput.value, { caseSensitive: false });
  if (answer?.code !== 200 || !answer.data) return;
  const { text, replaced } = answer.data as { text: string; replaced: number };
  w.setEditorContentForFile(record.id, text);
  markEdited(text);
  setStatus(`${inlineText('已替换 ', 'Replaced ')}${replaced}${inlineText(' 处', ' occurrences')}`, 'success');
  forgetMatches();
}

/** Opens a cross-file hit: the document, then the match nearest the hit, without focusing the editor. */
async function jumpToHit(hit: CrossFileHit): Promise<void> {
  try {
    if (hit.docId !== documentState.currentFileId) await w.openFile(hit.docId);
    const elements = state.elements;
    if (!elements) return;
    forgetMatches();
    if (!(await runFind({ focus: false }))) return;
    const index = nearestMatchIndex(state.matches, hit.start);
    if (index >= 0) showMatch(index, { focus: false });
  } catch (error) {
    console.error('Cross-file jump failed:', error);
  }
}

function button(label: string, className: string, action: () => unknown): HTMLButtonElement {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = `iw-find-btn ${className}`;
  element.textContent = label;
  element.addEventListener('click', () => void action());
  return element;
}

function buildDialog(): FindElements {
  const box = document.createElement('div');
  box.id = 'findReplaceDialog';
  box.className = 'iw-find-dialog';
  box.classList.toggle('iw-night', !!w.nightMode);
  const header = document.createElement('div');
  header.className = 'iw-find-header';
  const title = document.createElement('span');
  title.textContent = inlineText('查找和替换', 'Find and Replace');
  const close = button('×', 'iw-find-close', () => closeFindDialog());
  header.append(title, close);

  const toggle = button('▸', 'iw-find-toggle', () => {
    replaceRow.hidden = !replaceRow.hidden;
    toggle.classList.toggle('iw-open', !replaceRow.hidden);
  });
  const findInput = document.createElement('input');
  findInput.type = 'text';
  findInput.className = 'iw-find-input';
  findInput.placeholder = inlineText('输入查找内容...', 'Enter search text...');
  const findRow = document.createElement('div');
  findRow.className = 'iw-find-row';
  findRow.append(toggle, findInput);

  const replaceInput = document.createElement('input');
  replaceInput.type = 'text';
  replaceInput.className = 'iw-replace-input';
  replaceInput.placeholder = inlineText('输入替换内容...', 'Enter replacement...');
  const replaceRow = document.createElement('div');
  replaceRow.className = 'iw-find-row iw-replace-row';
  replaceRow.hidden = true;
  replaceRow.append(
    replaceInput,
    button(inlineText('替换', 'Replace'), 'iw-replace-one', replaceCurrent),
    button(inlineText('全部替换', 'Replace All'), 'iw-replace-all', replaceAll),
  );

  const actions = document.createElement('div');
  actions.className = 'iw-find-row iw-find-actions';
  actions.append(
    button(inlineText('查找', 'Find'), 'iw-find-run', () => runFind()),
    button(inlineText('上一个', 'Prev'), 'iw-find-prev', () => step(-1)),
    button(inlineText('下一个', 'Next'), 'iw-find-next', () => step(1)),
  );
  const status = document.createElement('div');
  status.className = 'iw-find-status';
  const cross = new CrossFileSection(() => findInput.value, (hit) => void jumpToHit(hit));
  box.append(header, findRow, replaceRow, actions, status, cross.root);
  document.body.appendChild(box);

  findInput.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      void runFind();
    }
  });
  findInput.addEventListener('input', () => {
    forgetMatches();
    setStatus('');
    cross.clear();
  });
  replaceInput.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      void replaceCurrent();
    }
  });
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') closeFindDialog();
  };
  document.addEventListener('keydown', onKey);
  const stopDragging = makeDraggable(box, header);
  cross.clear();
  return {
    box, findInput, replaceInput, replaceRow, toggle, status, cross,
    dispose: () => {
      document.removeEventListener('keydown', onKey);
      stopDragging();
      box.remove();
    },
  };
}

/** Closes the dialog, clearing the selection and the matches. */
export function closeFindDialog(): void {
  const elements = state.elements;
  state.elements = null;
  forgetMatches();
  if (!elements) return;
  elements.dispose();
  clearSelection();
}

/** Opens the dialog (`showFindDialog`) after saving the open document. */
export async function showFindDialog(): Promise<void> {
  try {
    if (w.currentFileId) await w.saveCurrentFile(false);
  } catch (error) {
    console.error('[find] saving before find failed:', error);
  }
  closeFindDialog();
  document.getElementById('findReplaceDialog')?.remove();
  state.elements = buildDialog();
  if (!isMobileUserAgent(navigator.userAgent)) {
    const input = state.elements.findInput;
    setTimeout(() => input.focus(), FOCUS_DELAY_MS);
  }
}
