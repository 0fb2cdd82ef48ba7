/**
 * `appLifecycle`: typing is never lost when the page goes away. When the
 * user leaves the window, hides it, closes it, or the page unloads, the
 * editor's text is copied into the document store, a draft is backed up, an
 * open local file is written back to disk, and (when the sync layer exists)
 * the open document is handed to the send-on-unload facility. It also runs
 * the draft offer at start and whenever the page becomes visible again.
 */
import { appWindow } from '../appGlobals';
import { documentState, markPendingServerSync, writeFileList } from '../documents/documentState';
import type { FileRecord } from '../documents/fileRecord';
import { draftRecovery } from './draftRecovery';
import { storableEditorText } from './editorText';
import { DRAFT_OFFER_DELAY_MS, offerDraftRecovery } from './draftOffer';
import { currentHost, findGetCurrentWindow } from './hostLookup';

const w = appWindow();

/** Minimum time between two leave saves, in ms: one user action fires several events. */
export const LEAVE_SAVE_THROTTLE_MS = 1200;
/** Longest wait for the store to make the last saves durable before the window closes, in ms. */
export const CLOSE_DURABLE_WAIT_MS = 3000;

/** Where the page runs. */
export interface LifecycleEnvironment {
  isVelvik: boolean;
  isDesktop: boolean;
  isWeb: boolean;
}

interface HostWindow {
  onCloseRequested?: (handler: (event: { preventDefault(): void }) => unknown) => Promise<unknown> | unknown;
  onFocusChanged?: (handler: (event: unknown) => unknown) => Promise<unknown> | unknown;
  close?: () => Promise<unknown>;
}

interface SyncScope {
  syncCurrentFileWithBeacon?: () => unknown;
  syncAllFiles?: () => unknown;
  getApiBaseUrl?: () => string;
}

const state = {
  initialised: false,
  leaveSaveBusy: false,
  lastLeaveSaveAt: 0,
  closeHandled: false,
};

function sync(): SyncScope {
  return w as unknown as SyncScope;
}

/** Which kind of page this is: the desktop host, another desktop shell, or a browser. */
export function detectEnvironment(): LifecycleEnvironment {
  const isVelvik = w.desktopRuntime?.type === 'velvik';
  const agent = typeof navigator !== 'undefined' ? navigator.userAgent || '' : '';
  const isDesktop = w.corvane != null || w.__VELVIK__ != null || /corvane/i.test(agent);
  return { isVelvik, isDesktop, isWeb: !isDesktop };
}

function openRecord(): FileRecord | undefined {
  const id = documentState.currentFileId;
  if (!id) return undefined;
  return documentState.files.find((record) => record?.id === id && record.type === 'file');
}

const liveText = storableEditorText;

function hasAnyUnsaved(): boolean {
  return Object.values(documentState.unsavedChanges).some(Boolean);
}

/**
 * Writes the open local file back to disk when it has unsaved edits (not for
 * browser uploads, which can only be downloaded). Resolves false when the
 * write failed or threw.
 */
export async function saveOpenLocalFile(reason: string): Promise<boolean> {
  const record = openRecord();
  if (!record || !documentState.unsavedChanges[record.id]) return true;
  if (!record.isExternalLocal || record.localFileMode === 'browser-file') return true;
  if (typeof w.saveCurrentFile !== 'function') return true;
  try {
    await w.saveCurrentFile(false);
    return !documentState.unsavedChanges[record.id];
  } catch (error) {
    console.error(`[Lifecycle] external local auto-save failed (${reason}):`, error);
    return false;
  }
}

/**
 * Stores the editor's text in the open document's record now (with a draft
 * first), and hands the document to the unload-safe upload when signed in.
 */
export function emergencySave(): boolean {
  try {
    draftRecovery.backupNow();
    const record = openRecord();
    if (record) {
      record.content = liveText(record);
      record.lastModified = Date.now();
      writeFileList();
      if (w.currentUser) markPendingServerSync(record.id, true);
    }
    if (w.currentUser) sync().syncCurrentFileWithBeacon?.();
    return true;
  } catch (error) {
    console.error('[Lifecycle] Emergency save failed:', error);
    return false;
  }
}

/**
 * The save run when the user leaves: at most once per 1200 ms, however many
 * of blur, hide and unload fire together. The local file write is started
 * without waiting for it.
 */
export function leaveSave(reason: string): void {
  const now = Date.now();
  if (state.leaveSaveBusy || now - state.lastLeaveSaveAt < LEAVE_SAVE_THROTTLE_MS) return;
  state.leaveSaveBusy = true;
  state.lastLeaveSaveAt = now;
  try {
    void saveOpenLocalFile(reason).catch(() => undefined);
    emergencySave();
  } catch (error) {
    console.error(`[Lifecycle] leave save failed (${reason}):`, error);
  }
  setTimeout(() => {
    state.leaveSaveBusy = false;
  }, LEAVE_SAVE_THROTTLE_MS);
}

/**
 * Stores every document with unsaved edits (the open one from the editor),
 * writes the list once, and clears the draft.
 */
export function forceSave(): void {
  try {
    draftRecovery.backupNow();
    let changed = false;
    const now = Date.now();
    for (const record of documentState.files) {
      if (!record || record.type !== 'file' || !documentState.unsavedChanges[record.id]) continue;
      record.content = record.id === documentState.currentFileId ? liveText(record) : record.content;
      record.lastModified = now;
      documentState.unsavedChanges[record.id] = false;
      if (w.currentUser) markPendingServerSync(record.id, true);
      changed = true;
    }
    if (changed) writeFileList();
    draftRecovery.clearDraft();
  } catch (error) {
    console.error('[Lifecycle] Force save failed:', error);
  }
}

/**
 * Sends the open document to the server synchronously while the page
 * unloads (signed-in users only, and only when the server layer exists).
 */
function blockingServerSave(): void {
  const user = w.currentUser;
  const record = openRecord();
  const base = sync().getApiBaseUrl;
  if (!user || !record || !w.editorInstance || typeof base !== 'function') return;
  try {
    const request = new XMLHttpRequest();
    request.open('POST', `${base()}/files/save`, false);
    request.setRequestHeader('Content-Type', 'application/json');
    request.send(
      JSON.stringify({ username: user.username, token: user.token, filename: record.name, content: w.editorInstance.getValue() }),
    );
  } catch (error) {
    console.error('[Lifecycle] Sync save failed:', error);
  }
}

/** Runs the draft offer after 1000 ms. */
export function checkAndOfferDraftRecovery(): void {
  setTimeout(() => {
    offerDraftRecovery().catch((error) => console.error('[Lifecycle] Error checking draft recovery status:', error));
  }, DRAFT_OFFER_DELAY_MS);
}

function onBeforeUnload(event: BeforeUnloadEvent): void {
  leaveSave('beforeunload');
  if (!hasAnyUnsaved()) return;
  forceSave();
  blockingServerSave();
  if (hasAnyUnsaved()) {
    const text = (w.i18n?.getLanguage?.() === 'en') ? 'Saving, please wait...' : '正在保存，请稍候...';
    event.preventDefault();
    event.returnValue = text;
  }
}

function onVisibilityChange(): void {
  if (document.visibilityState === 'hidden') {
    leaveSave('visibility-hidden');
    forceSave();
    if (w.currentUser) sync().syncCurrentFileWithBeacon?.();
  } else if (document.visibilityState === 'visible' && !hasAnyUnsaved()) {
    checkAndOfferDraftRecovery();
  }
}

/** Removals of the page listeners bound by `init` (kept so tests can start over). */
const boundListeners: Array<() => void> = [];

function listen(target: EventTarget, type: string, handler: (event: Event) => void): void {
  target.addEventListener(type, handler);
  boundListeners.push(() => target.removeEventListener(type, handler));
}

function bindPageEvents(): void {
  listen(window, 'beforeunload', (event) => onBeforeUnload(event as BeforeUnloadEvent));
  listen(window, 'pagehide', () => {
    leaveSave('pagehide');
    forceSave();
  });
  listen(window, 'blur', () => leaveSave('blur'));
  listen(document, 'visibilitychange', onVisibilityChange);
  listen(window, 'online', () => {
    sync().syncAllFiles?.();
  });
}

/** Waits until the store holds the last saves durably, at most `CLOSE_DURABLE_WAIT_MS`. */
async function waitForDurableStore(): Promise<void> {
  const flush = w.whenLocalStoreDurable;
  if (typeof flush !== 'function') return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([
    Promise.resolve()
      .then(() => flush())
      .catch((error) => console.error('[Lifecycle] the store could not make the last saves durable:', error)),
    new Promise<void>((done) => {
      timer = setTimeout(done, CLOSE_DURABLE_WAIT_MS);
    }),
  ]);
  clearTimeout(timer);
}

/**
 * Handles the host window's close request: the first one is held while the
 * local file is written and the emergency save runs (and the store has made
 * them durable), then the page closes the window itself. Later requests are
 * let through.
 */
export async function onHostCloseRequested(event: { preventDefault(): void }, hostWindow: HostWindow): Promise<void> {
  if (state.closeHandled) return;
  state.closeHandled = true;
  event.preventDefault();
  await saveOpenLocalFile('velvik-close-requested');
  try {
    emergencySave();
  } catch (error) {
    console.error('[Lifecycle] emergency save failed before velvik close:', error);
  }
  await waitForDurableStore();
  try {
    await hostWindow.close?.();
  } catch {
    // the window stays open; the next close request is let through
  }
}

function isFocusLost(event: unknown): boolean {
  if (event === false) return true;
  if (event && typeof event === 'object') {
    const record = event as { payload?: unknown; focused?: unknown };
    return record.payload === false || record.focused === false;
  }
  return false;
}

async function bindDesktopEvents(): Promise<void> {
  try {
    const ipc = w.corvane?.ipcRenderer;
    if (ipc && typeof ipc.on === 'function') {
      for (const name of ['app-before-close', 'window-before-close']) {
        ipc.on(name, () => {
          leaveSave(`desktop-${name}`);
          emergencySave();
        });
      }
    }
    const getCurrentWindow = findGetCurrentWindow(currentHost(w as unknown as Record<string, unknown>));
    const hostWindow = (getCurrentWindow ? getCurrentWindow() : null) as HostWindow | null;
    if (!hostWindow) return;
    await hostWindow.onCloseRequested?.((event) => onHostCloseRequested(event, hostWindow));
    await hostWindow.onFocusChanged?.((event) => {
      if (isFocusLost(event)) leaveSave('velvik-focus-lost');
    });
  } catch (error) {
    console.error('[Lifecycle] Failed to bind velvik lifecycle listeners:', error);
  }
}

/**
 * Starts the lifecycle saves once: the draft timer, the page events, the
 * host window's events (desktop only) and the draft offer.
 */
export function init(): void {
  if (state.initialised) return;
  state.initialised = true;
  draftRecovery.init();
  bindPageEvents();
  if (detectEnvironment().isDesktop) void bindDesktopEvents();
  checkAndOfferDraftRecovery();
}

/** Unbinds the page events and forgets all state, as on a new page (tests). */
export function resetLifecycleState(): void {
  for (const remove of boundListeners.splice(0)) remove();
  state.initialised = false;
  state.leaveSaveBusy = false;
  state.lastLeaveSaveAt = 0;
  state.closeHandled = false;
}

/** The module object published as `window.appLifecycle`. */
export const appLifecycle = {
  init,
  emergencySave,
  detectEnvironment,
  checkAndOfferDraftRecovery,
};
