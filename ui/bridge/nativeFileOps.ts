/**
 * `window.nativeFileOps`: saves generated files (PDF, DOCX, HTML, decks, text)
 * through the host's save dialog inside the desktop host and as a browser
 * download elsewhere, and opens links outside the page.
 */
import type { NativeFileOps, SaveFileOptions, SaveFileResult, SavePayload, VelvikHostInterface } from './bridgeTypes';
import { asError } from './hostCommands';
import { currentHost, findFs, findInvoke, findOpenUrl, findSaveDialog, fsFunction } from './hostLookup';
import { openInNewContext, pageOpenEnv, type BrowserOpenEnv } from './openInBrowser';
import { resolveResourceUrl } from './resourceUrl';

type Scope = Record<string, unknown>;

/** What the save paths need from the page (replaceable in tests). */
export interface NativeFileOpsEnv {
  scope: () => Scope;
  fetch: (url: string, init?: RequestInit) => Promise<Response>;
  download: (blob: Blob, filename: string) => void;
  openEnv: () => BrowserOpenEnv;
}

function isUrlPayload(payload: unknown): payload is { url: string } {
  return typeof payload === 'object' && payload !== null && !(payload instanceof Blob) &&
    !ArrayBuffer.isView(payload) && !(payload instanceof ArrayBuffer) &&
    typeof (payload as { url?: unknown }).url === 'string';
}

function isBytes(payload: unknown): payload is ArrayBuffer | ArrayBufferView {
  return payload instanceof ArrayBuffer || ArrayBuffer.isView(payload);
}

function toUint8(bytes: ArrayBuffer | ArrayBufferView): Uint8Array {
  return bytes instanceof ArrayBuffer
    ? new Uint8Array(bytes)
    : new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
}

function blobPart(bytes: ArrayBuffer | ArrayBufferView): BlobPart {
  return toUint8(bytes) as unknown as BlobPart;
}

/** Standard Base64 of some bytes, built in chunks to stay within call limits. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

/** A data address carrying `bytes` with media type `type`. */
export function bytesToDataUrl(bytes: Uint8Array, type: string): string {
  return `data:${type || 'application/octet-stream'};base64,${bytesToBase64(bytes)}`;
}

/** The lower-cased extension after the last "." (letters and digits only), or "". */
export function getFileExt(name: unknown): string {
  const match = /\.([A-Za-z0-9]+)$/.exec(String(name ?? ''));
  return match ? match[1].toLowerCase() : '';
}

function browserDownload(blob: Blob, filename: string): void {
  const link = document.createElement('a');
  const href = URL.createObjectURL(blob);
  link.href = href;
  link.download = filename;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  setTimeout(() => {
    URL.revokeObjectURL(href);
    link.remove();
  }, 100);
}

/** The page's real environment. */
export function pageNativeFileOpsEnv(): NativeFileOpsEnv {
  return {
    scope: () => globalThis as unknown as Scope,
    fetch: (url, init) => fetch(url, init),
    download: browserDownload,
    openEnv: pageOpenEnv,
  };
}

/** Builds `nativeFileOps` over an environment. */
export function createNativeFileOps(env: NativeFileOpsEnv = pageNativeFileOpsEnv()): NativeFileOps {
  const host = (): VelvikHostInterface | null => currentHost(env.scope());

  function isVelvikRuntime(): boolean {
    const scope = env.scope();
    return scope.__VELVIK__ != null || (scope.desktopRuntime as { type?: unknown } | undefined)?.type === 'velvik';
  }

  function pageAddress(): string {
    const location = env.scope().location as { href?: string } | undefined;
    return location?.href ?? '';
  }

  function getResourceResolveBase(): string {
    const getAppOrigin = env.scope().getAppOrigin;
    if (isVelvikRuntime() && typeof getAppOrigin === 'function') {
      const origin = (getAppOrigin as () => unknown)();
      if (typeof origin === 'string' && origin) return origin;
    }
    return pageAddress();
  }

  async function fetchPayload(url: string, resolve: boolean): Promise<Response> {
    const address = resolve ? String(resolveResourceUrl(url, getResourceResolveBase())) : url;
    const response = await env.fetch(address, { cache: 'no-store' });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response;
  }

  async function toBlob(payload: SavePayload, mimeType?: string): Promise<Blob> {
    if (payload instanceof Blob) return payload;
    if (isBytes(payload)) return new Blob([blobPart(payload)], { type: mimeType || 'application/octet-stream' });
    if (typeof payload === 'string') return new Blob([payload], { type: mimeType || 'text/plain' });
    if (isUrlPayload(payload)) return (await fetchPayload(payload.url, false)).blob();
    throw new Error('Unsupported payload for file save');
  }

  async function blobBytes(blob: Blob): Promise<Uint8Array> {
    try {
      return new Uint8Array(await blob.arrayBuffer());
    } catch {
      throw new Error('Failed to read blob');
    }
  }

  /** The payload as the text the "save_file_with_dialog" command writes. */
  async function toCommandText(payload: SavePayload, mimeType?: string): Promise<string> {
    if (typeof payload === 'string') return payload;
    if (isUrlPayload(payload)) {
      const blob = await (await fetchPayload(payload.url, true)).blob();
      return bytesToDataUrl(await blobBytes(blob), blob.type || mimeType || 'application/octet-stream');
    }
    const type = mimeType || 'application/octet-stream';
    if (payload instanceof Blob) return bytesToDataUrl(await blobBytes(payload), type);
    if (isBytes(payload)) return bytesToDataUrl(toUint8(payload), type);
    throw new Error('Unsupported binary payload');
  }

  async function toBinary(payload: SavePayload): Promise<Uint8Array> {
    if (isBytes(payload)) return toUint8(payload);
    if (payload instanceof Blob) return blobBytes(payload);
    if (typeof payload === 'string') return new TextEncoder().encode(payload);
    throw new Error('Unsupported binary payload');
  }

  async function saveInBrowser(payload: SavePayload, options: SaveFileOptions): Promise<SaveFileResult> {
    const blob = await toBlob(payload, options.mimeType);
    env.download(blob, options.filename || 'download');
    return { canceled: false, path: null };
  }

  async function saveInHost(payload: SavePayload, options: SaveFileOptions): Promise<SaveFileResult> {
    const filename = options.filename || 'download';
    const title = options.title || filename;
    const velvik = host();
    const save = findSaveDialog(velvik);
    const fs = findFs(velvik, true);
    const invoke = findInvoke(velvik, true);
    if (!(save && fs) && !invoke) throw new Error('Velvik file APIs are unavailable');

    if (!save || !fs) {
      const content = await toCommandText(payload, options.mimeType);
      if (!invoke) throw new Error('Velvik invoke API is unavailable');
      let path: unknown;
      try {
        path = await invoke('save_file_with_dialog', { name: filename, content, title: title || null });
      } catch (error) {
        throw asError(error);
      }
      return path ? { canceled: false, path: String(path) } : { canceled: true, path: null };
    }

    const chosen = await save({ defaultPath: filename, title });
    if (!chosen) return { canceled: true, path: null };
    const path = String(chosen);
    const writeBytes = fsFunction<(path: string, data: Uint8Array) => Promise<void>>(fs, 'writeFile');
    if (typeof payload === 'string') {
      const writeText = fsFunction<(path: string, text: string) => Promise<void>>(fs, 'writeTextFile');
      if (writeText) await writeText(path, payload);
      else if (writeBytes) await writeBytes(path, new TextEncoder().encode(payload));
      else throw new Error('Velvik text writer is unavailable');
      return { canceled: false, path };
    }
    const bytes = isUrlPayload(payload)
      ? new Uint8Array(await (await fetchPayload(payload.url, true)).arrayBuffer())
      : await toBinary(payload);
    if (!writeBytes) throw new Error('Velvik binary writer is unavailable');
    await writeBytes(path, bytes);
    return { canceled: false, path };
  }

  async function openExternalUrl(address: string): Promise<void> {
    const url = String(address ?? '').trim();
    if (!url) throw new Error('URL is required');
    const velvik = host();
    const opener = findOpenUrl(velvik);
    if (opener) {
      try {
        await opener(url);
        return;
      } catch {
        // fall through to the command
      }
    }
    const invoke = findInvoke(velvik);
    if (invoke) {
      try {
        await invoke('plugin:opener|open_url', { url });
        return;
      } catch {
        // ignored: the page opens it
      }
    }
    openInNewContext(url, env.openEnv());
  }

  return {
    get isVelvikRuntime() {
      return isVelvikRuntime();
    },
    get isAndroidVelvikRuntime() {
      const agent = (env.scope().navigator as { userAgent?: string } | undefined)?.userAgent ?? '';
      return isVelvikRuntime() && agent.toLowerCase().includes('android');
    },
    saveFile: (payload, options = {}) =>
      isVelvikRuntime() ? saveInHost(payload, options) : saveInBrowser(payload, options),
    openExternalUrl,
    getResourceResolveBase,
    getFileExt,
  };
}
