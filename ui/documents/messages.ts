/**
 * Toasts, the sync indicator, the upload status line and modal removal.
 * Everything is drawn with inline styles so that it works before (and
 * without) the page's style sheets.
 */

/** Kind of a toast. */
export type MessageType = 'info' | 'success' | 'warning' | 'error';

/** How long a toast and the upload status line stay, in ms. */
export const MESSAGE_DURATION_MS = 3000;
/** How long the sync indicator stays after a success or an error, in ms. */
export const SYNC_STATUS_LINGER_MS = 2000;
/** Fade-out of a removed modal, in ms. */
export const MODAL_FADE_MS = 200;

const COLORS = { error: '#e53935', success: '#43a047', info: '#1e88e5', dark: '#333333' };

function pageBody(): HTMLElement | null {
  return globalThis.document?.body ?? null;
}

/**
 * Shows a toast for 3000 ms: red for "error", green for "success", blue for
 * anything else. Toasts never replace each other; several may overlap.
 * The text is shown as text, never as markup.
 */
export function showMessage(text: string, type: MessageType | string = 'info'): HTMLElement | null {
  const body = pageBody();
  if (!body) {
    console.log(`[message:${type}]`, text);
    return null;
  }
  const toast = document.createElement('div');
  toast.className = `app-message app-message-${type}`;
  toast.setAttribute('role', type === 'error' ? 'alert' : 'status');
  toast.textContent = String(text ?? '');
  const background = type === 'error' ? COLORS.error : type === 'success' ? COLORS.success : COLORS.info;
  Object.assign(toast.style, {
    position: 'fixed',
    top: '20px',
    left: '50%',
    transform: 'translateX(-50%)',
    maxWidth: '400px',
    padding: '10px 18px',
    borderRadius: '6px',
    background,
    color: '#ffffff',
    fontSize: '14px',
    lineHeight: '1.5',
    whiteSpace: 'pre-wrap',
    wordBreak: 'break-word',
    boxShadow: '0 4px 12px rgba(0,0,0,0.2)',
    zIndex: '100001',
    pointerEvents: 'none',
  });
  body.appendChild(toast);
  setTimeout(() => toast.remove(), MESSAGE_DURATION_MS);
  return toast;
}

const SYNC_STATUS_ID = 'syncStatus';
let syncStatusTimer: ReturnType<typeof setTimeout> | null = null;

/** The sync indicator element, created on first use when the page has none. */
function syncStatusElement(body: HTMLElement): HTMLElement {
  let element = document.getElementById(SYNC_STATUS_ID);
  if (!element) {
    element = document.createElement('div');
    element.id = SYNC_STATUS_ID;
    element.className = 'sync-status';
    body.appendChild(element);
  }
  return element;
}

/**
 * Shows the sync indicator below the top bar (lower while the notice banner
 * shows). "syncing" stays until the next success or error; "success" and
 * "error" colour it and hide it 2000 ms later.
 */
export function showSyncStatus(text: string, type: 'syncing' | 'success' | 'error' | string = 'syncing'): void {
  const body = pageBody();
  if (!body) return;
  const element = syncStatusElement(body);
  element.textContent = String(text ?? '');
  element.className = `sync-status ${type}`;
  element.dataset.type = type;
  const bannerShows = body.classList.contains('has-top-notice');
  Object.assign(element.style, {
    display: 'block',
    position: 'fixed',
    top: bannerShows ? '96px' : '56px',
    right: '16px',
    padding: '4px 12px',
    borderRadius: '12px',
    fontSize: '12px',
    color: '#ffffff',
    background: type === 'success' ? COLORS.success : type === 'error' ? COLORS.error : COLORS.dark,
    zIndex: '1100',
  });
  if (syncStatusTimer) clearTimeout(syncStatusTimer);
  syncStatusTimer = null;
  if (type === 'success' || type === 'error') {
    syncStatusTimer = setTimeout(() => {
      syncStatusTimer = null;
      element.style.display = 'none';
    }, SYNC_STATUS_LINGER_MS);
  }
}

const UPLOAD_STATUS_ID = 'uploadStatus';
let uploadStatusTimer: ReturnType<typeof setTimeout> | null = null;

/** Shows the single upload status line (a new call replaces it) for 3000 ms. */
export function showUploadStatus(text: string, type: 'success' | 'error' | 'info' | string = 'info'): void {
  const body = pageBody();
  if (!body) return;
  document.getElementById(UPLOAD_STATUS_ID)?.remove();
  if (uploadStatusTimer) clearTimeout(uploadStatusTimer);
  const line = document.createElement('div');
  line.id = UPLOAD_STATUS_ID;
  line.className = `upload-status ${type}`;
  line.textContent = String(text ?? '');
  Object.assign(line.style, {
    position: 'fixed',
    top: '70px',
    left: '50%',
    transform: 'translateX(-50%)',
    padding: '8px 16px',
    borderRadius: '6px',
    fontSize: '14px',
    color: '#ffffff',
    background: type === 'success' ? COLORS.success : type === 'error' ? COLORS.error : COLORS.dark,
    zIndex: '100001',
  });
  body.appendChild(line);
  uploadStatusTimer = setTimeout(() => {
    uploadStatusTimer = null;
    line.remove();
  }, MESSAGE_DURATION_MS);
}

/** A modal element that may carry the removal of its own Escape listener. */
export type ModalElement = HTMLElement & { removeEscapeListener?: () => void };

/**
 * Adds an Escape-key listener for a modal and records its removal on the
 * element, so `removeModal` can drop it.
 */
export function attachEscapeListener(element: ModalElement, onEscape: () => void): void {
  const listener = (event: KeyboardEvent) => {
    if (event.key === 'Escape') onEscape();
  };
  document.addEventListener('keydown', listener);
  element.removeEscapeListener = () => {
    document.removeEventListener('keydown', listener);
    delete element.removeEscapeListener;
  };
}

/** Drops the modal's Escape listener, fades it out over 200 ms and removes it. */
export function removeModal(element: ModalElement | null | undefined): void {
  if (!element) return;
  try {
    element.removeEscapeListener?.();
  } catch (error) {
    console.error('[dialog] removing the Escape listener failed:', error);
  }
  element.style.transition = `opacity ${MODAL_FADE_MS}ms`;
  element.style.opacity = '0';
  setTimeout(() => element.remove(), MODAL_FADE_MS);
}
