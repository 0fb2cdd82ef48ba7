// The host's script interface, injected into the app's top frame before any
// page script runs. It publishes `window.__VELVIK__` and replaces `alert`
// and `confirm`.
//
// Every call is one message {token, op, ...} to the host, answered with
// {ok, value} or {ok, error}; a failed call rejects with the error text.
// The token below is filled in by the host for each run: messages without
// it (for example from a foreign frame) are refused.
(() => {
  'use strict';
  if (window.top !== window || window.__VELVIK__) return;

  const TOKEN = '@VELVIK_TOKEN@';
  const CLOSE_REQUESTED = 'velvik://close-requested';
  const FOCUS_CHANGED = 'velvik://focus';
  const channel = window.webkit.messageHandlers.velvik;
  const post = channel.postMessage.bind(channel);
  const parse = JSON.parse;
  const stringify = JSON.stringify;

  async function call(op, fields) {
    const reply = parse(await post(stringify(Object.assign({ token: TOKEN, op }, fields))));
    if (reply.ok) return reply.value === undefined ? null : reply.value;
    throw reply.error;
  }
  const op = (name, args) => call(name, { args: args || {} });

  // Bytes cross the bridge as Base64.
  function toBase64(data) {
    let bytes;
    if (data instanceof Uint8Array) bytes = data;
    else if (ArrayBuffer.isView(data)) bytes = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    else if (data instanceof ArrayBuffer) bytes = new Uint8Array(data);
    else if (Array.isArray(data)) bytes = Uint8Array.from(data);
    else throw new TypeError('expected bytes');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  const pathOf = (p) => (p instanceof URL ? decodeURIComponent(p.pathname) : String(p));

  // --- events --------------------------------------------------------------
  const listeners = new Map(); // id -> {event, handler}
  let nextListenerId = 1;

  function dispatch(event, payload) {
    if (event === CLOSE_REQUESTED) call('window.close_ack', { args: {} }).catch(() => {});
    for (const [id, entry] of Array.from(listeners)) {
      if (entry.event !== event) continue;
      try {
        const result = entry.handler({ event, id, windowLabel: 'main', payload });
        if (result && typeof result.catch === 'function') result.catch((e) => console.error('[velvik] event handler failed:', e));
      } catch (e) {
        console.error('[velvik] event handler failed:', e);
      }
    }
  }

  async function listen(event, handler) {
    if (typeof event !== 'string' || !event) throw 'event name must be a non-empty string';
    if (typeof handler !== 'function') throw 'event handler must be a function';
    const id = nextListenerId++;
    listeners.set(id, { event, handler });
    try {
      await op('event.listen', { event, id });
    } catch (e) {
      listeners.delete(id);
      throw e;
    }
    let active = true;
    return () => {
      if (!active) return;
      active = false;
      listeners.delete(id);
      op('event.unlisten', { event, id }).catch(() => {});
    };
  }

  async function once(event, handler) {
    let unlisten = null;
    let fired = false;
    unlisten = await listen(event, (e) => {
      if (fired) return;
      fired = true;
      if (unlisten) unlisten();
      handler(e);
    });
    if (fired) unlisten();
    return unlisten;
  }

  const event = {
    listen,
    once,
    emit: (name, payload) => op('event.emit', { event: name, payload: payload === undefined ? null : payload }),
    emitTo: (target, name, payload) =>
      op('event.emit_to', { target, event: name, payload: payload === undefined ? null : payload }),
  };

  // --- window ----------------------------------------------------------------
  // A close request is announced to every close-request handler; unless one
  // of them calls preventDefault(), the window is then destroyed. A handler
  // that prevents it saves and closes the window itself with close().
  function onCloseRequested(handler) {
    return listen(CLOSE_REQUESTED, async (e) => {
      let prevented = false;
      const closeEvent = Object.assign({}, e, {
        preventDefault() { prevented = true; },
        isPreventDefault() { return prevented; },
      });
      await handler(closeEvent);
      if (!prevented) await op('window.destroy');
    });
  }

  const mainWindow = Object.freeze({
    label: 'main',
    listen: (name, handler) => listen(name, handler),
    once: (name, handler) => once(name, handler),
    emit: event.emit,
    onCloseRequested,
    onFocusChanged: (handler) => listen(FOCUS_CHANGED, handler),
    close: () => op('window.close'),
    destroy: () => op('window.destroy'),
    innerSize: () => op('window.inner_size'),
    outerSize: () => op('window.outer_size'),
    innerPosition: () => op('window.inner_position'),
    outerPosition: () => op('window.outer_position'),
    scaleFactor: () => op('window.scale_factor'),
    isMaximized: () => op('window.is_maximized'),
    isMinimized: () => op('window.is_minimized'),
    isFullscreen: () => op('window.is_fullscreen'),
    isFocused: () => op('window.is_focused'),
    isVisible: () => op('window.is_visible'),
    isDecorated: () => op('window.is_decorated'),
    isResizable: () => op('window.is_resizable'),
    isMaximizable: () => op('window.is_maximizable'),
    isMinimizable: () => op('window.is_minimizable'),
    isClosable: () => op('window.is_closable'),
    title: () => op('window.title'),
    theme: () => op('window.theme'),
    // Changing the window is not granted to the page; these are refused.
    setTitle: (title) => op('window.set_title', { title }),
  });

  const webview = Object.freeze({
    label: 'main',
    size: () => op('webview.size'),
    position: () => op('webview.position'),
    toggleDevtools: () => op('webview.toggle_devtools'),
  });

  // --- file system -------------------------------------------------------------
  const fs = Object.freeze({
    readTextFile: (path) => op('fs.read_text_file', { path: pathOf(path) }),
    readFile: async (path) => fromBase64(await op('fs.read_file', { path: pathOf(path) })),
    readTextFileLines: (path) => op('fs.read_text_file_lines', { path: pathOf(path) }),
    writeTextFile: (path, data, options) => op('fs.write_text_file', { path: pathOf(path), data: String(data), options }),
    writeFile: async (path, data, options) => {
      if (data instanceof Blob) data = new Uint8Array(await data.arrayBuffer());
      return op('fs.write_file', { path: pathOf(path), data: toBase64(data), options });
    },
    readDir: (path) => op('fs.read_dir', { path: pathOf(path) }),
    mkdir: (path, options) => op('fs.mkdir', { path: pathOf(path), options }),
    create: async (path) => fileHandle(await op('fs.create', { path: pathOf(path) })),
    open: async (path, options) => fileHandle(await op('fs.open', { path: pathOf(path), options })),
    copyFile: (fromPath, toPath) => op('fs.copy_file', { fromPath: pathOf(fromPath), toPath: pathOf(toPath) }),
    rename: (oldPath, newPath) => op('fs.rename', { oldPath: pathOf(oldPath), newPath: pathOf(newPath) }),
    remove: (path, options) => op('fs.remove', { path: pathOf(path), options }),
    exists: (path) => op('fs.exists', { path: pathOf(path) }),
    stat: (path) => op('fs.stat', { path: pathOf(path) }),
    lstat: (path) => op('fs.lstat', { path: pathOf(path) }),
    truncate: (path, len) => op('fs.truncate', { path: pathOf(path), len: len || 0 }),
    SeekMode: Object.freeze({ Start: 0, Current: 1, End: 2 }),
  });

  function fileHandle(rid) {
    return Object.freeze({
      rid,
      read: async (buffer) => {
        const bytes = fromBase64(await op('fs.read', { rid, len: buffer.byteLength }));
        buffer.set(bytes);
        return bytes.length === 0 ? null : bytes.length;
      },
      write: (data) => op('fs.write', { rid, data: toBase64(data) }),
      seek: (offset, whence) => op('fs.seek', { rid, offset, whence: whence || 0 }),
      close: () => op('fs.close', { rid }),
    });
  }

  // --- dialogs -------------------------------------------------------------------
  const dialog = Object.freeze({
    open: (options) => op('dialog.open', { options: options || {} }),
    save: (options) => op('dialog.save', { options: options || {} }),
    message: (message, options) =>
      op('dialog.message', { message: String(message), options: typeof options === 'string' ? { title: options } : options || {} }),
    // Confirmation boxes are not granted to the page; these are refused.
    ask: (message, options) => op('dialog.ask', { message: String(message), options: options || {} }),
    confirm: (message, options) => op('dialog.confirm', { message: String(message), options: options || {} }),
  });

  const velvik = {
    invoke: (cmd, args) => call('invoke', { cmd, args: args == null ? {} : args }),
    event,
    window: Object.freeze({ getCurrentWindow: () => mainWindow, getCurrent: () => mainWindow }),
    webview: Object.freeze({ getCurrentWebview: () => webview }),
    fs,
    dialog,
    // Opening addresses through the platform opener is not granted; the
    // interface opens links with the "open_external_url" command.
    opener: Object.freeze({ openUrl: (url) => op('opener.open_url', { url: String(url) }) }),
    app: Object.freeze({
      getName: () => op('app.name'),
      getVersion: () => op('app.version'),
      getIdentifier: () => op('app.identifier'),
    }),
    path: Object.freeze({
      sep: () => '/',
      join: (...paths) => op('path.join', { paths: paths.map(String) }),
      resolve: (...paths) => op('path.resolve', { paths: paths.map(String) }),
      normalize: (path) => op('path.normalize', { path: String(path) }),
      dirname: (path) => op('path.dirname', { path: String(path) }),
      basename: (path, ext) => op('path.basename', { path: String(path), ext: ext == null ? null : String(ext) }),
      extname: (path) => op('path.extname', { path: String(path) }),
      isAbsolute: (path) => op('path.is_absolute', { path: String(path) }),
      homeDir: () => op('path.home_dir'),
      appConfigDir: () => op('path.app_config_dir'),
      appDataDir: () => op('path.app_data_dir'),
      appCacheDir: () => op('path.app_cache_dir'),
      tempDir: () => op('path.temp_dir'),
    }),
  };
  Object.defineProperty(velvik, '__dispatch', { value: dispatch });
  Object.defineProperty(window, '__VELVIK__', { value: Object.freeze(velvik), enumerable: true });

  // alert shows a native message box and returns at once; confirm asks the
  // host's confirmation box, which is not granted, so its promise rejects.
  window.alert = (message) => {
    dialog.message(message === undefined ? '' : String(message), { title: document.title || 'Inkwarden' }).catch(() => {});
  };
  window.confirm = async (message) => dialog.confirm(message === undefined ? '' : String(message));
})();
