/**
 * The long-file editor: a plain text area with a fast, debounced preview that
 * stands in for the rich editing component when a document is too long for
 * it. Created on first use inside the editor area.
 */
import { appWindow, translate } from '../../appGlobals';
import { loadFeature } from '../../lazyFeatures';
import { createLongFileEditorState, type LongFileEditorState } from './longFileRules';

/** Delay between the last keystroke and the preview rendering, in ms. */
export const PREVIEW_DELAY_MS = 180;

interface LongFileElements {
  root: HTMLElement;
  banner: HTMLElement;
  toggle: HTMLButtonElement;
  textarea: HTMLTextAreaElement;
  preview: HTMLElement;
}

const state: LongFileEditorState = createLongFileEditorState();
let elements: LongFileElements | null = null;
let renderTimer: ReturnType<typeof setTimeout> | null = null;
let inputHandler: () => void = () => {};

/** The shared state object (published as `longFileEditorState`). */
export function longFileState(): LongFileEditorState {
  return state;
}

/** Sets what runs on each input in the text area (the session marks the document unsaved). */
export function onLongFileInput(handler: () => void): void {
  inputHandler = handler;
}

/** Whether the long-file editor currently shows document `id`. */
export function isLongFileActiveFor(id: string | null | undefined): boolean {
  return state.active && id != null && state.fileId === id;
}

/** The text area's current value (empty when never created). */
export function longFileText(): string {
  return elements?.textarea.value ?? '';
}

type Converter = (markdown: string) => string;

/** Markdown to sanitised HTML, loaded on first use (GFM, single line feeds as breaks). */
function loadConverter(): Promise<Converter> {
  return loadFeature('long-file-preview', async () => {
    const [{ Marked }, { default: DOMPurify }] = await Promise.all([import('marked'), import('dompurify')]);
    const marked = new Marked({ gfm: true, breaks: true, async: false });
    return (markdown: string) => DOMPurify.sanitize(marked.parse(markdown) as string);
  });
}

function escapeForPre(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

async function renderPreview(): Promise<void> {
  if (!elements || !state.active || !state.previewEnabled) return;
  const token = ++state.renderToken;
  const text = elements.textarea.value;
  let html: string;
  try {
    const convert = await loadConverter();
    html = convert(text);
  } catch (error) {
    console.warn('[long-file] preview conversion failed:', error);
    html = `<pre>${escapeForPre(text)}</pre>`;
  }
  if (token === state.renderToken && elements && state.active) elements.preview.innerHTML = html;
}

function cancelScheduledRender(): void {
  if (renderTimer) clearTimeout(renderTimer);
  renderTimer = null;
}

/** Schedules a preview rendering 180 ms from now, replacing a pending one. */
export function scheduleLongFilePreview(): void {
  cancelScheduledRender();
  if (!state.active || !state.previewEnabled) return;
  renderTimer = setTimeout(() => {
    renderTimer = null;
    void renderPreview();
  }, PREVIEW_DELAY_MS);
}

function applyToolbarTexts(): void {
  if (!elements) return;
  elements.banner.textContent = translate('longFileModeBanner', '超长文件模式：高性能文本编辑 + 快速预览');
  elements.toggle.textContent = state.previewEnabled
    ? translate('longFilePreviewHide', '隐藏预览')
    : translate('longFilePreviewShow', '显示预览');
}

function applyPreviewLayout(): void {
  if (!elements) return;
  elements.root.classList.toggle('long-file-preview-off', !state.previewEnabled);
  elements.preview.hidden = !state.previewEnabled;
}

/** Flips the preview pane; turning it on renders at once. */
export function toggleLongFilePreview(): void {
  state.previewEnabled = !state.previewEnabled;
  applyPreviewLayout();
  applyToolbarTexts();
  if (state.previewEnabled) {
    cancelScheduledRender();
    void renderPreview();
  } else {
    cancelScheduledRender();
  }
}

function editorArea(): HTMLElement | null {
  return document.getElementById('editorArea');
}

function ensureElements(): LongFileElements | null {
  if (elements) return elements;
  const area = editorArea();
  if (!area) return null;
  const root = document.createElement('div');
  root.id = 'longFileEditor';
  root.className = 'long-file-editor';
  root.hidden = true;
  const toolbar = document.createElement('div');
  toolbar.className = 'long-file-toolbar';
  const banner = document.createElement('span');
  banner.className = 'long-file-banner';
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.id = 'longFilePreviewToggle';
  toggle.addEventListener('click', toggleLongFilePreview);
  toolbar.append(banner, toggle);
  const body = document.createElement('div');
  body.className = 'long-file-body';
  const textarea = document.createElement('textarea');
  textarea.id = 'longFileTextarea';
  textarea.spellcheck = false;
  textarea.addEventListener('input', () => {
    if (state.active) inputHandler();
  });
  const preview = document.createElement('div');
  preview.id = 'longFilePreview';
  preview.className = 'long-file-preview vditor-reset';
  body.append(textarea, preview);
  root.append(toolbar, body);
  area.appendChild(root);
  elements = { root, banner, toggle, textarea, preview };
  return elements;
}

function setComponentVisible(visible: boolean): void {
  const container = document.getElementById('vditor');
  if (container) container.hidden = !visible;
}

function mirrorActiveFlag(): void {
  appWindow().isLongFileMode = state.active;
  document.body.classList.toggle('long-file-mode-active', state.active);
}

/** Shows `text` of document `id` in the long-file editor (no-op without an editor area). */
export function enterLongFileMode(id: string, text: string): void {
  const parts = ensureElements();
  if (!parts) return;
  setComponentVisible(false);
  parts.root.hidden = false;
  state.active = true;
  state.fileId = id;
  parts.textarea.value = text;
  parts.textarea.scrollTop = 0;
  parts.textarea.scrollLeft = 0;
  applyPreviewLayout();
  applyToolbarTexts();
  mirrorActiveFlag();
  scheduleLongFilePreview();
}

/** Replaces the text of the document shown and schedules a preview. */
export function setLongFileText(text: string): void {
  if (!elements) return;
  elements.textarea.value = text;
  scheduleLongFilePreview();
}

/** Hides the long-file editor and shows the editing component again. */
export function leaveLongFileMode(): void {
  state.active = false;
  state.fileId = null;
  state.renderToken += 1;
  cancelScheduledRender();
  if (elements) elements.root.hidden = true;
  setComponentVisible(true);
  mirrorActiveFlag();
}
