/**
 * Files handed over by the desktop host: the path given at start-up (taken
 * once through the pending path) and later "open-local-file-request" events.
 * Each path is opened once; a repeat of the previous path is ignored.
 */
import { appWindow, inlineText, notify } from '../../appGlobals';

const w = appWindow();

/** Remembers the last path so the event and the pending path open a file once. */
export function createPathDeduplicator(): (path: unknown) => string | null {
  let last: string | null = null;
  return (path) => {
    if (typeof path !== 'string' || path.trim() === '') return null;
    if (path === last) return null;
    last = path;
    return path;
  };
}

/** Subscribes to the host's open-file events and consumes the start-up path. */
export function wireHostOpenFileEvents(): void {
  const facade = w.corvane;
  if (!facade) return;
  const accept = createPathDeduplicator();
  const open = async (path: unknown) => {
    const chosen = accept(path);
    if (!chosen) return;
    try {
      if (typeof w.openExternalLocalFileByPath !== 'function') {
        throw new Error(inlineText('本地文件功能尚不可用', 'local file support is not available yet'));
      }
      await w.openExternalLocalFileByPath(chosen);
    } catch (error) {
      notify(`${inlineText('打开本地文件失败', 'Failed to open local file')}: ${error instanceof Error ? error.message : String(error)}`, 'error');
    }
  };
  facade.onOpenLocalFileRequest((payload) => void open(payload));
  facade.consumePendingOpenFilePath().then(open, (error) => console.warn('[startup] pending open path unavailable:', error));
}
