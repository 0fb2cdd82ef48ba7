// WasmTextEngine: the engine object as the interface sees it, with the twenty
// methods taking and returning JavaScript strings. Strings are encoded with
// TextEncoder straight into the module's memory and results decoded with
// TextDecoder; see engine_bindings.cpp for the other side.
(function () {
  // name, argument kinds: s = string, i = 32-bit integer, b = boolean; the
  // position in this list is the method number.
  var METHODS = [
    ['diff', 'ss'], ['merge3', 'ssss'], ['indexDocument', 'ss'], ['removeDocument', 's'], ['clearIndex', ''],
    ['search', 'sibb'], ['analyze', 's'], ['similarity', 'ss'], ['extractTags', 's'], ['findInText', 'ssb'],
    ['normalizePath', 's'], ['parentPath', 's'], ['basenamePath', 's'], ['pathBasename', 's'],
    ['compareVersions', 'ss'], ['isHiddenCrossSearchFile', 's'], ['collectFolderPaths', 's'],
    ['replaceAllText', 'sssb'], ['slashPalette', 'ssib'], ['slashPaletteSettings', 's']
  ];
  var VOID_METHODS = { indexDocument: true, removeDocument: true, clearIndex: true };
  // Above this many UTF-16 units a string is encoded to its exact size first
  // instead of reserving the three-bytes-per-unit worst case in the heap.
  var EXACT_ENCODE_UNITS = 1 << 22;
  var encoder = new TextEncoder();
  var decoder = new TextDecoder('utf-8');

  function allocate(bytes, owned) {
    var pointer = _malloc(bytes > 0 ? bytes : 1);
    if (!pointer) throw new Error('out of memory');
    owned.push(pointer);
    return pointer;
  }

  function writeString(value, owned) {
    var text = value == null ? '' : String(value);
    if (text.length === 0) return [0, 0];
    if (text.length > EXACT_ENCODE_UNITS) {
      var bytes = encoder.encode(text);
      var target = allocate(bytes.length, owned);
      HEAPU8.set(bytes, target);
      return [target, bytes.length];
    }
    var room = text.length * 3;
    var pointer = allocate(room, owned);
    var written = encoder.encodeInto(text, HEAPU8.subarray(pointer, pointer + room)).written;
    return [pointer, written];
  }

  function invoke(core, index, name, kinds, args) {
    var owned = [];
    try {
      var values = [];
      for (var k = 0; k < kinds.length; k++) {
        var kind = kinds.charAt(k);
        var value = args[k];
        if (kind === 's') {
          var span = writeString(value, owned);
          values.push(span[0], span[1]);
        } else if (kind === 'i') {
          values.push(value | 0);
        } else {
          values.push(value ? 1 : 0);
        }
      }
      var argv = allocate(values.length * 4, owned);
      for (var w = 0; w < values.length; w++) HEAP32[(argv >> 2) + w] = values[w];
      if (!core['call'](index, argv)) throw new Error(core['error']());
      if (VOID_METHODS[name]) return undefined;
      var size = core['resultSize']();
      var data = core['resultData']();
      var result = size ? decoder.decode(HEAPU8.subarray(data, data + size)) : '';
      core['release']();
      return result;
    } finally {
      for (var f = 0; f < owned.length; f++) _free(owned[f]);
    }
  }

  function WasmTextEngine() {
    this._core = new Module['WasmTextEngineCore']();
  }
  METHODS.forEach(function (entry, index) {
    var name = entry[0];
    var kinds = entry[1];
    WasmTextEngine.prototype[name] = function () {
      return invoke(this._core, index, name, kinds, arguments);
    };
  });
  WasmTextEngine.prototype['delete'] = function () {
    this._core['delete']();
  };

  Module['WasmTextEngine'] = WasmTextEngine;
  /** Current size of the module's memory in bytes (diagnostics, benchmarks). */
  Module['memoryBytes'] = function () { return HEAPU8.length; };
})();
