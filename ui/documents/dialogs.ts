/**
 * Queued alert, confirm and prompt dialogs replacing the web view's own. One
 * dialog shows at a time in a full-window layer; later requests wait.
 * Titles and messages are shown as text: line feeds and "<br>" marks break
 * lines, no other markup is interpreted.
 */
import { DialogQueue } from './dialogQueue';
import { pickText } from './translations';

/** Options shared by the three dialogs. */
export interface DialogOptions {
  title?: string;
  confirmText?: string;
  cancelText?: string;
  defaultValue?: string;
  placeholder?: string;
  dismissible?: boolean;
  closeOnOverlay?: boolean;
  closeOnEsc?: boolean;
  showCancelButton?: boolean;
  showCloseButton?: boolean;
}

type DialogKind = 'alert' | 'confirm' | 'prompt';
/** How a dialog was closed: confirmed, cancelled (button, Escape, backdrop, ×). */
type Outcome = { confirmed: true; value: string } | { confirmed: false };

/** Stacking level of the dialog layer: above every other element but toasts. */
export const DIALOG_LAYER_Z_INDEX = 100000;
/** Delay before a prompt's field takes the focus, in ms. */
export const PROMPT_FOCUS_DELAY_MS = 100;
const LAYER_ID = 'custom-dialog-layer';

const queue = new DialogQueue();

/** Turns "<br>" marks into line feeds; everything else stays literal text. */
export function dialogText(text: unknown): string {
  return String(text ?? '').replace(/<br\s*\/?>/gi, '\n');
}

function dialogLayer(): HTMLElement {
  let layer = document.getElementById(LAYER_ID);
  if (!layer) {
    layer = document.createElement('div');
    layer.id = LAYER_ID;
    document.body.appendChild(layer);
  }
  Object.assign(layer.style, {
    position: 'fixed',
    inset: '0',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    background: 'rgba(0,0,0,0.7)',
    zIndex: String(DIALOG_LAYER_Z_INDEX),
  });
  return layer;
}

function button(label: string, background: string, role: string): HTMLButtonElement {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = `custom-dialog-btn custom-dialog-${role}`;
  element.textContent = label;
  Object.assign(element.style, {
    flex: '1',
    padding: '8px 12px',
    border: 'none',
    borderRadius: '6px',
    background,
    color: '#ffffff',
    fontSize: '14px',
    cursor: 'pointer',
  });
  return element;
}

/** Draws one dialog and resolves when it closes; the layer is emptied and hidden then. */
function showDialog(kind: DialogKind, message: string, options: DialogOptions): Promise<Outcome> {
  return new Promise((resolve) => {
    const dark = document.body.classList.contains('night-mode');
    const dismissible = options.dismissible !== false;
    const layer = dialogLayer();
    layer.replaceChildren();
    layer.style.display = 'flex';

    const box = document.createElement('div');
    box.className = 'custom-dialog';
    box.setAttribute('role', kind === 'alert' ? 'alertdialog' : 'dialog');
    box.setAttribute('aria-modal', 'true');
    Object.assign(box.style, {
      position: 'relative',
      width: '90%',
      maxWidth: '400px',
      boxSizing: 'border-box',
      padding: '20px',
      borderRadius: '10px',
      background: dark ? '#2b2b2b' : '#ffffff',
      color: dark ? '#e6e6e6' : '#222222',
      textAlign: 'center',
      boxShadow: '0 8px 24px rgba(0,0,0,0.3)',
    });

    if (options.title) {
      const title = document.createElement('h3');
      title.className = 'custom-dialog-title';
      title.textContent = dialogText(options.title);
      Object.assign(title.style, { margin: '0 0 12px', fontSize: '17px', whiteSpace: 'pre-wrap' });
      box.appendChild(title);
    }
    const text = document.createElement('div');
    text.className = 'custom-dialog-message';
    text.textContent = dialogText(message);
    Object.assign(text.style, { whiteSpace: 'pre-wrap', wordBreak: 'break-word', fontSize: '14px', lineHeight: '1.6' });
    box.appendChild(text);

    let input: HTMLInputElement | null = null;
    if (kind === 'prompt') {
      input = document.createElement('input');
      input.type = 'text';
      input.className = 'custom-dialog-input';
      input.value = options.defaultValue ?? '';
      input.placeholder = options.placeholder ?? '';
      Object.assign(input.style, {
        width: '100%',
        boxSizing: 'border-box',
        marginTop: '12px',
        padding: '8px',
        borderRadius: '6px',
        border: `1px solid ${dark ? '#555555' : '#cccccc'}`,
        background: dark ? '#1e1e1e' : '#ffffff',
        color: 'inherit',
      });
      box.appendChild(input);
    }

    const row = document.createElement('div');
    Object.assign(row.style, { display: 'flex', gap: '10px', marginTop: '18px' });
    const showCancel = kind !== 'alert' && options.showCancelButton !== false;
    let cancelButton: HTMLButtonElement | null = null;
    if (showCancel) {
      cancelButton = button(options.cancelText ?? pickText('取消', 'Cancel'), dark ? '#555555' : '#9e9e9e', 'cancel');
      row.appendChild(cancelButton);
    }
    const confirmButton = button(options.confirmText ?? pickText('确定', 'OK'), '#1e88e5', 'confirm');
    row.appendChild(confirmButton);
    box.appendChild(row);

    let closeButton: HTMLButtonElement | null = null;
    if (options.showCloseButton) {
      closeButton = document.createElement('button');
      closeButton.type = 'button';
      closeButton.className = 'custom-dialog-close';
      closeButton.setAttribute('aria-label', pickText('关闭', 'Close'));
      closeButton.textContent = '×';
      Object.assign(closeButton.style, {
        position: 'absolute',
        top: '6px',
        right: '10px',
        border: 'none',
        background: 'transparent',
        color: 'inherit',
        fontSize: '20px',
        cursor: 'pointer',
      });
      box.appendChild(closeButton);
    }
    layer.appendChild(box);

    let settled = false;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && dismissible && options.closeOnEsc !== false) finish({ confirmed: false });
    };
    const onBackdrop = (event: Event) => {
      if (event.target === layer && dismissible && options.closeOnOverlay !== false) finish({ confirmed: false });
    };
    function finish(outcome: Outcome): void {
      if (settled) return;
      settled = true;
      document.removeEventListener('keydown', onKey);
      layer.removeEventListener('click', onBackdrop);
      layer.replaceChildren();
      layer.style.display = 'none';
      resolve(outcome);
    }
    document.addEventListener('keydown', onKey);
    layer.addEventListener('click', onBackdrop);
    confirmButton.addEventListener('click', () => finish({ confirmed: true, value: input ? input.value : '' }));
    cancelButton?.addEventListener('click', () => finish({ confirmed: false }));
    closeButton?.addEventListener('click', () => finish({ confirmed: false }));
    if (input) {
      const field = input;
      field.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          finish({ confirmed: true, value: field.value });
        }
      });
      setTimeout(() => {
        if (!settled) field.focus();
      }, PROMPT_FOCUS_DELAY_MS);
    } else {
      confirmButton.focus();
    }
  });
}

function enqueue(kind: DialogKind, message: string, options: DialogOptions): Promise<Outcome> {
  if (!globalThis.document?.body) {
    return Promise.reject(new Error('dialogs need a page'));
  }
  return queue.run(() => showDialog(kind, message, options ?? {}));
}

/** Resolves with nothing when confirmed, false when closed otherwise. */
export async function customAlert(message: string, options: DialogOptions = {}): Promise<void | false> {
  const outcome = await enqueue('alert', message, options);
  return outcome.confirmed ? undefined : false;
}

/** Resolves with true when confirmed, false otherwise. */
export async function customConfirm(message: string, options: DialogOptions = {}): Promise<boolean> {
  const outcome = await enqueue('confirm', message, options);
  return outcome.confirmed;
}

/** Resolves with the entered text (possibly empty), or null when cancelled or closed. */
export async function customPrompt(message: string, options: DialogOptions = {}): Promise<string | null> {
  const outcome = await enqueue('prompt', message, options);
  return outcome.confirmed ? outcome.value : null;
}
