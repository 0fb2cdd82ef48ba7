// Under Node the loader must read the .wasm file from disk: Node's own fetch
// cannot load file paths, so it is hidden from the loader there.
var fetch = (typeof process === 'object' && process.versions && process.versions.node) ? undefined : globalThis.fetch;
