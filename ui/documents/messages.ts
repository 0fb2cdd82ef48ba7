/**
 * Toasts, the sync indicator, the upload status line and modal removal.
 */

/** Kind of a toast. */
export type MessageType = 'info' | 'success' | 'warning' | 'error';

/** Shows a toast for 3000 ms; toasts stack and may overlap. */
export function showMessage(text: string, type: MessageType | string = 'info'): HTMLElement | null { throw new Error('not implemented'); }
/** Shows the sync indicator; "success" and "error" hide 2000 ms later. */
export function showSyncStatus(text: string, type: 'syncing' | 'success' | 'error' | string = 'syncing'): void { throw new Error('not implemented'); }
/** Shows the single upload status line for 3000 ms. */
export function showUploadStatus(text: string, type: 'success' | 'error' | 'info' | string = 'info'): void { throw new Error('not implemented'); }
/** Fades a modal out over 200 ms and removes it, after its Escape listener. */
export function removeModal(element: HTMLElement | null | undefined): void { throw new Error('not implemented'); }
