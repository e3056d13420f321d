# make run: set up, build and start Zorpa.  make test: set up, build both targets, run every suite.
# make release: build, pack and sign a desktop release (see README, "Releases").
.PHONY: setup build native wasm fuzz test run bench clean release

setup:
	@scripts/setup.sh

native: setup
	cmake --preset native >/dev/null
	cmake --build --preset native

wasm: setup
	NODE_PATH=/usr/share/nodejs cmake --preset wasm >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset wasm

fuzz: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

build: native wasm

test: build fuzz
	@node scripts/run-tests.mjs

run: build
	@scripts/demo.sh

bench: build
	@scripts/bench.sh

release: build
	@scripts/release.sh

clean:
	rm -rf build
