/**
 * The slash-command panel: while the user types "/" and a few letters in the
 * editor, it lists the matching commands from the engine's catalogue; arrow
 * keys choose, the activation key (Tab by default), a click or a tap runs
 * the command. Running removes "/query" from the text, then calls the
 * command's action or inserts its Markdown.
 */
import { currentLanguage as language, inlineText as say, notify } from '../../appGlobals';
import { activationHint, matchesActivationKey, normalizeActivationKey } from './activationKey';
import { FALLBACK_INSERT_TEXTS, runSlashAction, type ActionPage } from './slashActions';
import { findSlashContext, locateSlash, type SlashContext } from './slashContext';
import { SlashPanelView, type PaletteItem } from './slashPanelView';

/** Delay between the last trigger and the refresh. */
const REFRESH_DELAY_MS = 60;
/** Delay after "/" (or the input method's "Process" key) while hidden. */
const SLASH_KEY_DELAY_MS = 20;
/** Selection changes are ignored this long after touching the panel. */
const PANEL_POINTER_GRACE_MS = 500;
/** A click this soon after a tap ran a command is the same tap. */
const TOUCH_CLICK_GRACE_MS = 500;
const PALETTE_LIMIT = 80;
/** The maker's video-call page (overridable in the local store). */
const DEFAULT_VIDEO_CALL_URL = 'https://meet.inkwarden.app/room';
const VIDEO_CALL_URL_KEY = 'inkwarden_video_call_url';

interface EngineAnswerLike {
  code: number;
  message?: string;
  data?: { items?: unknown };
}

interface GatewayLike {
  ensureReady?: () => Promise<EngineAnswerLike>;
  slashPalette?: (query: string, options: { language: string; limit: number; includeHidden: boolean }) => EngineAnswerLike;
}

type PageWindow = Window & Record<string, unknown>;

const w = (): PageWindow => window as unknown as PageWindow;

function settings(): Record<string, unknown> {
  return (w().userSettings as Record<string, unknown> | undefined) ?? {};
}

function gateway(): GatewayLike | undefined {
  return w().wasmTextEngineGateway as GatewayLike | undefined;
}

/** The panel's state; one per page. */
class SlashCommandPanel {
  private view: SlashPanelView | null = null;
  private editor: HTMLElement | null = null;
  private items: PaletteItem[] = [];
  private activeIndex = 0;
  private context: SlashContext | null = null;
  private composing = false;
  private executing = false;
  private sequence = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private documentListenersBound = false;
  private ignoreSelectionUntil = 0;
  private lastTouchRun = 0;

  private readonly editorListeners: Array<[string, EventListener, boolean]> = [
    ['keydown', (event) => this.onKeyDown(event as KeyboardEvent), true],
    ['input', () => !this.composing && this.schedule(REFRESH_DELAY_MS), false],
    ['click', () => this.schedule(REFRESH_DELAY_MS), false],
    ['compositionstart', () => (this.composing = true), false],
    ['compositionend', () => {
      this.composing = false;
      this.schedule(REFRESH_DELAY_MS);
    }, false],
  ];

  /** Builds the panel if needed and attaches it to `surface`. */
  bind(surface: HTMLElement | null | undefined): void {
    this.ensureView();
    this.bindDocumentListeners();
    if (!this.enabled()) {
      this.detach();
      this.hide();
      return;
    }
    const target = surface ?? this.findSurface();
    if (target === this.editor) return;
    this.detach();
    if (!target) return;
    for (const [type, listener, capture] of this.editorListeners) target.addEventListener(type, listener, capture);
    this.editor = target;
  }

  /** Whether the setting and the engine allow the panel. */
  enabled(): boolean {
    const g = gateway();
    return settings().enableSlashCommand !== false && typeof g?.ensureReady === 'function' &&
      typeof g?.slashPalette === 'function';
  }

  get visible(): boolean {
    return !!this.view?.visible;
  }

  private findSurface(): HTMLElement | null {
    const current = w().editorInstance as { getCurrentMode?: () => string; vditor?: Record<string, { element?: HTMLElement }> } | null;
    const mode = current?.getCurrentMode?.();
    return (mode && current?.vditor?.[mode]?.element) || null;
  }

  private detach(): void {
    if (!this.editor) return;
    for (const [type, listener, capture] of this.editorListeners) this.editor.removeEventListener(type, listener, capture);
    this.editor = null;
  }

  private ensureView(): SlashPanelView {
    if (!this.view || !this.view.attached) {
      this.view = new SlashPanelView(document, {
        onHover: (index) => this.setActive(index, false),
        onRowMouseDown: (event) => {
          event.preventDefault();
          this.ignoreSelectionUntil = Date.now() + PANEL_POINTER_GRACE_MS;
        },
        onRowClick: (index) => {
          if (Date.now() - this.lastTouchRun < TOUCH_CLICK_GRACE_MS) return;
          void this.run(index);
        },
        onRowTouchEnd: (index, event) => {
          event.preventDefault();
          this.lastTouchRun = Date.now();
          void this.run(index);
        },
        onPanelPointer: () => (this.ignoreSelectionUntil = Date.now() + PANEL_POINTER_GRACE_MS),
        onClose: () => this.hide(),
      });
    }
    return this.view;
  }

  private bindDocumentListeners(): void {
    if (this.documentListenersBound) return;
    this.documentListenersBound = true;
    document.addEventListener('selectionchange', () => {
      if (!this.visible || this.composing || Date.now() < this.ignoreSelectionUntil) return;
      this.schedule(REFRESH_DELAY_MS);
    });
    document.addEventListener('pointerdown', (event) => {
      const target = event.target as Node | null;
      if (!this.visible || this.view?.contains(target) || (target && this.editor?.contains(target))) return;
      this.hide();
    }, true);
    window.addEventListener('resize', () => {
      if (this.visible) this.applyTexts();
    });
  }

  private schedule(delay: number): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.refresh();
    }, delay);
  }

  /** Finds the slash context, asks the engine and redraws. */
  async refresh(): Promise<void> {
    const editor = this.editor;
    const context = this.enabled() && editor ? findSlashContext(editor, document.getSelection()) : null;
    if (!context) {
      this.hide();
      return;
    }
    this.context = context;
    const sequence = ++this.sequence;
    const items = await this.requestItems(context.query);
    if (sequence !== this.sequence) return;
    this.items = items;
    this.activeIndex = 0;
    if (items.length === 0 && context.query === '') {
      this.hide();
      return;
    }
    const view = this.ensureView();
    view.fill(items, language());
    this.applyTexts();
    view.showAt(editor instanceof HTMLTextAreaElement ? textAreaCaretRect(editor) : caretRect());
    view.setActive(0, true);
  }

  private async requestItems(query: string): Promise<PaletteItem[]> {
    const g = gateway();
    try {
      const ready = await g?.ensureReady?.();
      if (!ready || ready.code !== 200 || !g?.slashPalette) return [];
      const answer = g.slashPalette(query, { language: language(), limit: PALETTE_LIMIT, includeHidden: false });
      const items = answer?.code === 200 ? answer.data?.items : undefined;
      return Array.isArray(items) ? (items as PaletteItem[]) : [];
    } catch {
      return [];
    }
  }

  private applyTexts(): void {
    const lang = language();
    this.view?.setTexts({
      title: say('/ 快捷操作', '/ Commands'),
      hint: activationHint(normalizeActivationKey(settings().slashCommandActivationKey), lang),
      closeTitle: say('关闭', 'Close'),
      closeLabel: say('关闭快捷操作', 'Close slash commands'),
      empty: say('未找到匹配操作', 'No matching commands'),
    });
  }

  private setActive(index: number, scroll: boolean): void {
    this.activeIndex = index;
    this.view?.setActive(index, scroll);
  }

  hide(): void {
    this.view?.hide();
    this.items = [];
    this.activeIndex = 0;
    this.context = null;
  }

  private onKeyDown(event: KeyboardEvent): void {
    if (this.composing || event.isComposing) return;
    if (!this.visible) {
      if (event.key === '/' || event.key === 'Process') this.schedule(SLASH_KEY_DELAY_MS);
      return;
    }
    const count = this.items.length;
    let handled = true;
    if (event.key === 'ArrowDown' && count) this.setActive((this.activeIndex + 1) % count, true);
    else if (event.key === 'ArrowUp' && count) this.setActive((this.activeIndex - 1 + count) % count, true);
    else if (event.key === 'Escape') this.hide();
    else if (count && matchesActivationKey(event, normalizeActivationKey(settings().slashCommandActivationKey))) {
      void this.run(this.activeIndex);
    } else handled = false;
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  }

  /** Runs the command of row `index`. */
  async run(index: number): Promise<void> {
    const item = this.items[index];
    if (this.executing || !item) return;
    this.executing = true;
    const context = this.context;
    try {
      this.hide();
      this.editor?.focus();
      const removed = context ? removeSlashQuery(context) : false;
      if (removed) await autoSave();
      if (await runSlashAction(item.action, actionPage(this.editor))) return;
      const text = item.insertText || FALLBACK_INSERT_TEXTS[item.action];
      if (text) {
        insertAtCaret(text);
        await autoSave();
        return;
      }
      notify(say('该操作暂未开放', 'Command is not available yet'), 'warning');
    } catch (error) {
      console.error('[slash-command] execute failed:', error);
      notify(say('快捷操作执行失败', 'Command execution failed'), 'error');
    } finally {
      setTimeout(() => (this.executing = false), 0);
    }
  }
}

/** The caret's rectangle, for placing the panel. */
function caretRect(): DOMRect | null {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  const rect = range.getBoundingClientRect();
  if (rect.width || rect.height) return rect;
  const element = range.startContainer.nodeType === 1 ? (range.startContainer as Element) : range.startContainer.parentElement;
  return element?.getBoundingClientRect() ?? null;
}

/** An estimate of the caret's rectangle in a text area: its line, at the left edge. */
function textAreaCaretRect(area: HTMLTextAreaElement): DOMRect {
  const rect = area.getBoundingClientRect();
  const style = getComputedStyle(area);
  const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.5 || 20;
  const line = area.value.slice(0, area.selectionStart).split('\n').length;
  const top = rect.top + (parseFloat(style.paddingTop) || 0) + line * lineHeight - area.scrollTop;
  const left = rect.left + (parseFloat(style.paddingLeft) || 0);
  return new DOMRect(left, top - lineHeight, 1, lineHeight);
}

/** Deletes "/query" before the caret; false (and a console line) on failure. */
function removeSlashQuery(context: SlashContext): boolean {
  if (context.block instanceof HTMLTextAreaElement) {
    const area = context.block;
    area.focus();
    area.setSelectionRange(context.slashOffset, context.caretOffset);
    if (!document.execCommand('delete')) {
      area.setRangeText('', context.slashOffset, context.caretOffset, 'end');
      area.dispatchEvent(new Event('input', { bubbles: true }));
    }
    return true;
  }
  try {
    const start = locateSlash(context);
    if (!start) throw new Error('slash not found');
    const selection = document.getSelection()!;
    const range = document.createRange();
    range.setStart(start.node, start.offset);
    range.setEnd(context.caretNode, context.caretOffset);
    selection.removeAllRanges();
    selection.addRange(range);
    if (!document.execCommand('delete')) {
      range.deleteContents();
      selection.collapse(start.node, start.offset);
    }
    return true;
  } catch (error) {
    console.warn('[slash-command] remove slash query failed:', error);
    return false;
  }
}

/** Saves the open document without forcing; failures only reach the console. */
async function autoSave(): Promise<void> {
  const save = w().saveCurrentFile;
  if (!w().currentFileId || typeof save !== 'function') return;
  try {
    await (save as (explicit: boolean) => Promise<void>)(false);
  } catch (error) {
    console.warn('[slash-command] auto save failed:', error);
  }
}

/** Inserts `text` at the caret as typed text, else through the editor, else as a text node. */
function insertAtCaret(text: string): void {
  try {
    if (document.execCommand('insertText', false, text)) return;
  } catch {
    // refused: try the editor's own insertion
  }
  const editor = w().editorInstance as { insertValue?: (value: string) => void } | null;
  if (editor?.insertValue) {
    editor.insertValue(text);
    return;
  }
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0) return;
  const range = selection.getRangeAt(0);
  const node = document.createTextNode(text);
  range.insertNode(node);
  selection.collapse(node, node.data.length);
}

function actionPage(editor: HTMLElement | null): ActionPage {
  const win = w();
  return {
    win,
    doc: document,
    currentFileId: () => (win.currentFileId as string | null) ?? null,
    currentFileName: () => {
      const id = win.currentFileId;
      const list = win.files as Array<{ id: string; name: string }> | undefined;
      return list?.find((record) => record.id === id)?.name ?? null;
    },
    editorElement: () => editor,
    store: window.localStore,
    reload: () => window.location.reload(),
    videoCallUrl: window.localStore?.getItem(VIDEO_CALL_URL_KEY) || DEFAULT_VIDEO_CALL_URL,
  };
}

let panel: SlashCommandPanel | null = null;

/** Builds (once) and binds the panel to the current editing surface. */
export function bindSlashCommandPanel(surface?: HTMLElement | null): void {
  panel ??= new SlashCommandPanel();
  panel.bind(surface);
}
