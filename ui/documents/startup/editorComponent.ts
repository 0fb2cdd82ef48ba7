/**
 * The editing component (`editorInstance`): its creation with the configured
 * options, the readiness steps, re-creation when the editing mode or the
 * outline setting changes, and the font size of every text surface.
 */
import Vditor from 'vditor';
import 'vditor/dist/index.css';
import { appWindow, callIfPresent, inlineText, notify, translate } from '../../appGlobals';
import { getLocalStore } from '../localStoreBoot';
import { documentState } from '../documentState';
import { hasDesktopFacade } from '../../bridge/desktopTests';
import { noteEditorInput } from '../session/editorSession';
import { longFileState } from '../session/longFileEditor';
import {
  buildEditorOptions,
  EDITOR_MODE_KEY,
  editorAssetBase,
  storedEditorMode,
  type EditorMode,
} from './editorOptions';

const w = appWindow();

/** Steps run once the component reports ready; supplied by the bootstrap. */
export interface ReadinessHooks {
  /** Runs after the component is ready on its first creation. */
  firstReady(editor: Vditor): void;
  /** Runs after a re-creation instead of the first-ready steps. */
  recreated(editor: Vditor): void;
}

let hooks: ReadinessHooks = { firstReady: () => {}, recreated: () => {} };
let resolveInit: ((editor: Vditor) => void) | null = null;
let rejectInit: ((error: unknown) => void) | null = null;
let firstReadyDone = false;

/** Installs the readiness steps. */
export function setReadinessHooks(next: ReadinessHooks): void {
  hooks = next;
}

const MODE_NAMES: Record<EditorMode, [string, string, string]> = {
  wysiwyg: ['wysiwyg', '所见即所得', 'WYSIWYG'],
  ir: ['instantRender', '即时渲染', 'Instant Render'],
  sv: ['splitPreview', '分屏预览', 'Split Preview'],
};

/** The user-facing name of an editing mode. */
export function editorModeName(mode: EditorMode): string {
  const [key, zh, en] = MODE_NAMES[mode];
  return translate(key, inlineText(zh, en));
}

function currentMode(): EditorMode {
  return storedEditorMode(getLocalStore().getItem(EDITOR_MODE_KEY));
}

function uploadHandler(files: File[]): null {
  if (typeof w.uploadFiles === 'function') {
    w.uploadFiles(files, { insert: true }).catch((error) => console.error('[upload] failed:', error));
  } else {
    notify(inlineText('上传功能尚不可用', 'Uploading is not available yet'), 'warning');
  }
  return null;
}

/** The editing surfaces of the component: rich, instant-rendering and source. */
export function editingSurfaces(editor: Vditor | null): HTMLElement[] {
  const inner = (editor as unknown as { vditor?: Record<string, { element?: HTMLElement } | undefined> } | null)?.vditor;
  if (!inner) return [];
  return ['wysiwyg', 'ir', 'sv']
    .map((mode) => inner[mode]?.element)
    .filter((element): element is HTMLElement => element instanceof HTMLElement);
}

/** The surface of the mode in use (for the slash-command panel). */
export function currentSurface(editor: Vditor | null): HTMLElement | null {
  if (!editor) return null;
  const mode = editor.getCurrentMode?.();
  const inner = (editor as unknown as { vditor?: Record<string, { element?: HTMLElement } | undefined> }).vditor;
  return inner?.[mode]?.element ?? null;
}

/**
 * Listens for typing on every editing surface: the open document becomes
 * unsaved and the automatic save starts. All three modes report input, so
 * typing in the default mode is saved like typing in the others.
 */
export function attachInputListener(editor: Vditor): void {
  for (const surface of editingSurfaces(editor)) {
    surface.addEventListener('input', () => {
      noteEditorInput();
      if (w.editorInterfaceMode !== 'mobile') setTimeout(() => callIfPresent('lazyLoadImages'), 300);
    });
  }
}

/** Applies the "fontSize" setting to every text surface, line height 1.6. */
export function applyFontSize(): void {
  const size = String(w.userSettings?.fontSize || '16px');
  let rule = document.getElementById('inkwardenFontSizeRule') as HTMLStyleElement | null;
  if (!rule) {
    rule = document.createElement('style');
    rule.id = 'inkwardenFontSizeRule';
    document.head.appendChild(rule);
  }
  rule.textContent = [
    '#vditor .vditor-wysiwyg pre.vditor-reset', '#vditor .vditor-ir pre.vditor-reset', '#vditor .vditor-sv',
    '#vditor .vditor-preview .vditor-reset', '#longFileTextarea', '#longFilePreview',
  ].join(',\n') + ` { font-size: ${size} !important; line-height: 1.6 !important; }`;
}

function createComponent(mode: EditorMode, value: string, onReady: (editor: Vditor) => void): Vditor {
  const container = document.getElementById('vditor');
  if (!container) throw new Error('editor container #vditor is missing');
  container.replaceChildren();
  const cdn = editorAssetBase(window.location.href, hasDesktopFacade() || w.__VELVIK__ != null);
  let instance: Vditor | null = null;
  let readyBeforeReturn = false;
  const options = buildEditorOptions({
    cdn,
    placeholder: translate('startEditing', '开始编辑...支持 Markdown 语法'),
    nightMode: !!w.nightMode,
    mode,
    showOutline: !!w.userSettings?.showOutline && !longFileState().active,
    value,
    upload: uploadHandler,
    after: () => {
      if (instance) onReady(instance);
      else readyBeforeReturn = true;
    },
  });
  instance = new Vditor(container, options);
  if (readyBeforeReturn) onReady(instance);
  return instance;
}

function firstCreationReady(editor: Vditor): void {
  w.editorReady = true;
  applyFontSize();
  attachInputListener(editor);
  if (!firstReadyDone) {
    firstReadyDone = true;
    hooks.firstReady(editor);
  }
  resolveInit?.(editor);
  resolveInit = rejectInit = null;
}

/**
 * Resolves with the editing component once it is ready, creating it on the
 * first call. A creation that throws rejects and is forgotten, so the next
 * call tries again.
 */
export function ensureEditorInitialized(): Promise<Vditor> {
  if (w.editorInstance && w.editorReady) return Promise.resolve(w.editorInstance);
  if (w.editorInitPromise) return w.editorInitPromise;
  const promise = new Promise<Vditor>((resolve, reject) => {
    resolveInit = resolve;
    rejectInit = reject;
  });
  w.editorInitPromise = promise;
  try {
    w.editorInstance = createComponent(currentMode(), '', firstCreationReady);
  } catch (error) {
    w.editorInitPromise = null;
    w.editorInstance = null;
    rejectInit?.(error);
    resolveInit = rejectInit = null;
  }
  return promise;
}

/** Destroys the component and creates it again in `mode`, keeping the text. */
async function recreate(mode: EditorMode): Promise<Vditor> {
  const old = w.editorInstance;
  const id = documentState.currentFileId;
  const record = documentState.files.find((entry) => entry.id === id);
  const text = old && w.editorReady ? safeValue(old, record?.content ?? '') : record?.content ?? '';
  w.editorReady = false;
  try {
    old?.destroy();
  } catch (error) {
    console.warn('[startup] destroying the editor failed:', error);
  }
  return new Promise<Vditor>((resolve, reject) => {
    try {
      w.editorInstance = createComponent(mode, text, (editor) => {
        w.editorReady = true;
        // The component's own cache may hold an older text than the live one.
        if (editor.getValue() !== text) editor.setValue(text, true);
        attachInputListener(editor);
        applyFontSize();
        hooks.recreated(editor);
        w.editorInitPromise = Promise.resolve(editor);
        resolve(editor);
      });
    } catch (error) {
      reject(error);
    }
  });
}

function safeValue(editor: Vditor, fallback: string): string {
  try {
    return editor.getValue();
  } catch {
    return fallback;
  }
}

/**
 * Switches the editing mode by re-creating the component. Refused while the
 * long-file editor is active. Returns whether the mode changed.
 */
export async function switchEditorMode(mode: string): Promise<boolean> {
  if (longFileState().active) {
    notify(translate('longFileModeSwitchBlocked', inlineText('当前文件处于超长文件模式，无法切换编辑器模式', 'The current file is in large-file mode; switching the editor mode is not available')), 'warning');
    return false;
  }
  const next = storedEditorMode(mode);
  getLocalStore().setItem(EDITOR_MODE_KEY, next);
  try {
    await recreate(next);
    notify(translate('switchedTo', inlineText('已切换到', 'Switched to ')) + editorModeName(next), 'success');
    return true;
  } catch (error) {
    notify(translate('switchFailed', inlineText('切换失败: ', 'Switch failed: ')) + (error instanceof Error ? error.message : String(error)), 'error');
    await recreate(currentMode()).catch((again) => console.error('[startup] editor re-creation failed:', again));
    return false;
  }
}

/** Re-creates the component after the outline setting changed (not while a long file shows). */
export async function applyOutlineSetting(): Promise<void> {
  if (longFileState().active || !w.editorInstance) return;
  await recreate(currentMode());
}
