/**
 * `window.corvane`: the desktop facade. It makes the host look like the older
 * desktop shell the interface was written against, backed by the host's
 * commands and platform operations.
 */
import type {
  CorvaneFacade,
  LocalFileOpenResult,
  LocalFileReadResult,
  LocalFileWriteResult,
  VelvikHostInterface,
} from './bridgeTypes';
import { callHostCommand, errorText } from './hostCommands';
import { subscribeHostEvent } from './hostEvents';
import { findFs, findInvoke, findListen, findOpenDialog, findOpenUrl, fsFunction } from './hostLookup';
import { openInNewContext, pageOpenEnv, type BrowserOpenEnv } from './openInBrowser';
import { isAndroidUserAgent } from './desktopTests';

/** Name of the host event that carries a file path to open. */
export const OPEN_LOCAL_FILE_EVENT = 'open-local-file-request';

const MARKDOWN_FILTER = [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] }];

/**
 * Whether a text names a file the host command should handle directly: empty,
 * a file address, a drive path, a "\\?\" or UNC path, or (on this POSIX host)
 * an absolute path.
 */
export function isPathLike(text: string): boolean {
  return (
    text === '' ||
    /^file:\/\//i.test(text) ||
    /^[a-zA-Z]:[\\/]/.test(text) ||
    text.startsWith('\\\\') ||
    text.startsWith('/')
  );
}

/** The file name part after the last "/" or "\", or null when there is none. */
export function fileNameOf(path: string): string | null {
  const name = path.split(/[\\/]/).pop() ?? '';
  return name === '' ? null : name;
}

function readSuccess(path: string, content: string): LocalFileReadResult & LocalFileOpenResult {
  return { canceled: false, success: true, path, name: fileNameOf(path), content, error: null, localFileMode: 'velvik' };
}

function openFailure(path: string | null, error: string): LocalFileOpenResult {
  return { canceled: false, success: false, path, name: null, content: null, error, localFileMode: null };
}

/** The open result of a dialog closed without a choice. */
export const CANCELLED_OPEN_RESULT: Readonly<LocalFileOpenResult> = Object.freeze({
  canceled: true,
  success: null,
  path: null,
  name: null,
  content: null,
  error: null,
  localFileMode: null,
});

/** Builds the facade over `host`; `env` provides the page's link fallbacks. */
export function createCorvaneFacade(
  host: VelvikHostInterface,
  env: BrowserOpenEnv = pageOpenEnv(),
): CorvaneFacade {
  const invoke = findInvoke(host);
  const listen = findListen(host);
  const call = <T>(name: string, args?: Record<string, unknown>) => callHostCommand<T>(invoke, name, args);
  const textReader = () => fsFunction<(path: string) => Promise<string>>(findFs(host), 'readTextFile');
  const textWriter = () => fsFunction<(path: string, text: string) => Promise<void>>(findFs(host), 'writeTextFile');

  async function readLocalFile(path: string): Promise<LocalFileReadResult> {
    const filePath = String(path ?? '');
    const reader = isPathLike(filePath) ? null : textReader();
    if (reader) {
      try {
        return readSuccess(filePath, await reader(filePath));
      } catch {
        // the host command reports the reason
      }
    }
    return call<LocalFileReadResult>('read_local_file', { filePath });
  }

  async function writeLocalFile(path: string, content: string): Promise<LocalFileWriteResult> {
    const filePath = String(path ?? '');
    const writer = isPathLike(filePath) ? null : textWriter();
    if (writer) {
      try {
        await writer(filePath, String(content ?? ''));
        return { success: true, path: filePath, error: null };
      } catch {
        // the host command reports the reason
      }
    }
    return call<LocalFileWriteResult>('write_local_file', { filePath, content });
  }

  async function readChosenFile(chosen: string): Promise<LocalFileOpenResult> {
    const reader = textReader();
    if (reader) {
      try {
        return readSuccess(chosen, await reader(chosen));
      } catch {
        // fall back to the host command
      }
    }
    let reply: unknown;
    try {
      reply = await call('read_local_file', { filePath: chosen });
    } catch (error) {
      return openFailure(chosen, errorText(error));
    }
    if (reply && typeof reply === 'object') {
      const record = reply as LocalFileOpenResult;
      if (record.success === true) return { ...record, canceled: false, path: record.path || chosen };
      if (reader && !('success' in record)) return openFailure(chosen, (record as { error?: string | null }).error || 'Failed to read local file');
      return { ...record, canceled: false };
    }
    return openFailure(chosen, reader ? 'Failed to read local file' : 'Invalid local file read response');
  }

  async function openLocalFileDialog(): Promise<LocalFileOpenResult> {
    const open = findOpenDialog(host);
    if (!open) {
      try {
        return await call<LocalFileOpenResult>('open_local_file_dialog');
      } catch (error) {
        return openFailure(null, errorText(error));
      }
    }
    let chosen: string | null = null;
    try {
      const picked = await open({ multiple: false, directory: false, filters: MARKDOWN_FILTER });
      const first = Array.isArray(picked) ? picked[0] : picked;
      if (!first) return { ...CANCELLED_OPEN_RESULT };
      chosen = String(first);
      return await readChosenFile(chosen);
    } catch (error) {
      return openFailure(chosen, errorText(error));
    }
  }

  async function openExternalUrl(address: string): Promise<unknown> {
    const url = String(address ?? '').trim();
    if (!url) throw new Error('URL is required');
    try {
      return await call('open_external_url', { url });
    } catch {
      // try the platform opener next
    }
    const opener = findOpenUrl(host);
    if (opener) {
      try {
        return await opener(url);
      } catch {
        // fall back to the page
      }
    }
    openInNewContext(url, env);
    return null;
  }

  return {
    isCorvane: true,
    isVelvik: true,
    saveLocalFile: (name, content) => call('save_local_file', { name, content }),
    getLocalFilePath: (name) => call('get_local_file_path', { name }),
    openLocalFileDialog,
    readLocalFile,
    writeLocalFile,
    openExternalUrl,
    syncAndroidSystemUi: async (dark) => {
      if (!isAndroidUserAgent()) return false;
      await call('set_android_system_ui', { darkMode: !!dark });
      return true;
    },
    getMdAssociationEnabled: () => call<boolean>('get_md_association_enabled'),
    setMdAssociationEnabled: (flag) => call<boolean>('set_md_association_enabled', { enabled: !!flag }),
    consumePendingOpenFilePath: () => call<string | null>('consume_pending_open_file_path'),
    onOpenLocalFileRequest: (handler) => subscribeHostEvent(listen, OPEN_LOCAL_FILE_EVENT, handler),
    ipcRenderer: {
      on: (event, handler) => subscribeHostEvent(listen, event, handler),
      removeAllListeners: () => {},
    },
  };
}
