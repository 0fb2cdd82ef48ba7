/**
 * Queued alert, confirm and prompt dialogs replacing the web view's own.
 */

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

/** Resolves with nothing when confirmed, false when closed otherwise. */
export function customAlert(message: string, options: DialogOptions = {}): Promise<void | false> { throw new Error('not implemented'); }
/** Resolves with true or false. */
export function customConfirm(message: string, options: DialogOptions = {}): Promise<boolean> { throw new Error('not implemented'); }
/** Resolves with the entered text, or null when cancelled or closed. */
export function customPrompt(message: string, options: DialogOptions = {}): Promise<string | null> { throw new Error('not implemented'); }
