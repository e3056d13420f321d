# make run: set up, build and start Zorpa.  make test: set up, build both targets, run every suite.
# make release: build, pack and sign a desktop release (see README, "Releases").
# make lint: the code's form (clang-format, clang-tidy, tsc, ESLint); HACKING.md says more.
.PHONY: setup build native wasm web web-desktop view-types fuzz fuzz-build asan test lint run demo bench clean release package snapshot

setup:
	@scripts/setup.sh

# The desktop program embeds the interface, so the native build comes after it; a tree that make
# lint configured without one is set back to needing it.
native: web-desktop
	cmake --preset native -DZORPA_INTERFACE_OPTIONAL=OFF >/dev/null
	cmake --build --preset native

wasm: setup
	NODE_PATH=/usr/share/nodejs cmake --preset wasm >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset wasm

# The view's TypeScript types, written by the engine's generator of the wasm build; nothing else
# of that build is needed for them.
view-types: setup
	NODE_PATH=/usr/share/nodejs cmake --preset wasm >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset wasm --target view_types
	node scripts/view-types.mjs

# The interface: the engine's browser module (built by the wasm preset) bundled with the view into dist/,
# then its icons, web manifest and offline worker. The view's types are generated from the engine's
# descriptions first and checked, so that a view that no longer fits the engine does not build.
web: wasm
	node scripts/view-types.mjs
	npx tsc --noEmit -p ui/web
	npx vite build --config ui/web/vite.config.ts --logLevel warn
	node shell/web/build-offline.mjs --dir dist

# The desktop window's copy of the interface in build/web-desktop/dist: the same view over the
# engine built for speed (the wasm-desktop preset), which the window never downloads.
web-desktop: web
	NODE_PATH=/usr/share/nodejs cmake --preset wasm-desktop >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset wasm-desktop
	ZORPA_WASM_DIR=build/wasm-desktop/ui/bindings ZORPA_WEB_OUT=build/web-desktop/dist \
		npx vite build --config ui/web/vite.config.ts --logLevel warn
	node shell/web/build-offline.mjs --dir build/web-desktop/dist

fuzz-build: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

# Long runs of every fuzz target: ZORPA_FUZZ_SECONDS each (600), ZORPA_FUZZ_JOBS at once (4).
fuzz: fuzz-build
	@node scripts/fuzz.mjs

# The native unit tests with AddressSanitizer and UBSan; it embeds the interface like native.
asan: web-desktop
	cmake --preset asan >/dev/null
	cmake --build --preset asan

build: wasm web native

# The checks read a configured native tree (its compile database and the few headers the build
# writes) and the view's generated types: no program is built, nor the web bundle.
lint: view-types
	cmake --preset native -DZORPA_INTERFACE_OPTIONAL=ON >/dev/null
	cmake --build --preset native --target zorpa_lint_headers
	@scripts/lint.sh

# The suites include the steps of make lint and the asan build's tests.
test: build fuzz-build asan
	@node scripts/run-tests.mjs

# The desktop window; without a display, or with WEB=1, the interface served on a loopback address.
run: build
	@if [ -n "$(WEB)" ] || [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then node scripts/serve-web.mjs; else build/native/shell/desktop/zorpa; fi

# A short tour of the engine from the command line.
demo: native
	@scripts/demo.sh

bench: build
	@scripts/bench.sh

release: build
	@scripts/release.sh

# The shipped rates snapshot, rebuilt from the inputs in assets/rates-inputs/; the programs compile it
# in, so build again after it changes.
snapshot: native
	@scripts/rates-snapshot.sh

# The Debian package, build/package/zorpa_VERSION_amd64.deb (see README, "Install").
package: native
	cpack --config build/native/CPackConfig.cmake -B build/package

clean:
	rm -rf build
