# Inkwarden: `make run` starts the editor, `make test` installs, builds and
# runs every test.
BUILD      ?= build
JOBS       ?= 2
CMAKE_TYPE ?= Release

.PHONY: all deps native wasm ui host test test-native test-js run bench clean

all: native wasm

deps:
	bash scripts/install-deps.sh

native:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_TYPE)
	cmake --build $(BUILD) -j$(JOBS)

# The text engine compiled to WebAssembly: build/wasm/text_engine.{js,wasm}.
wasm:
	bash scripts/build-wasm.sh

# The interface: ui/ built with Vite into ui/dist/ (embedded by the host,
# served by the web edition). The text engine's WebAssembly build is copied
# into the output, so it is built first when missing.
ui:
	@test -f build/wasm/text_engine.js -a -f build/wasm/text_engine.wasm || $(MAKE) wasm
	node node_modules/vite/bin/vite.js build --config ui/vite.config.ts

test: deps
	$(MAKE) wasm
	$(MAKE) ui
	$(MAKE) native
	$(MAKE) test-native
	$(MAKE) test-js

test-native:
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-js:
	node scripts/run-node-tests.mjs

bench: native wasm ui
	bash scripts/run-benchmarks.sh

# The desktop host alone (build/inkwarden), embedding whatever ui/dist/ holds.
host:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_TYPE)
	cmake --build $(BUILD) -j$(JOBS) --target inkwarden

# Installs, builds everything, then opens the desktop window, or serves the
# web edition on 127.0.0.1 when there is no display. `make run FILE=notes.md`
# opens a file; `make run PORT=8080` picks the web edition's port.
run: deps
	$(MAKE) wasm
	$(MAKE) ui
	$(MAKE) native
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  exec $(BUILD)/inkwarden $(FILE); \
	else \
	  echo "No display: starting the web edition (Ctrl+C stops it)."; \
	  exec $(BUILD)/inkwarden --serve $(if $(PORT),--port $(PORT)); \
	fi

clean:
	rm -rf $(BUILD) build-wasm
