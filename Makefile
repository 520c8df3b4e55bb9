# Two commands for a fresh Debian 12 machine:
#   make play   installs what is missing, builds, and plays the game in a window
#   make test   installs what is missing, builds, and runs every test
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Release keeps cold builds quick (CI builds twice on two cores); CONFIG=RelWithDebInfo for debugging.
CONFIG ?= Release
ARGS ?=

.PHONY: play test build setup test-asan bench headless clean fuzz

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: | setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(CONFIG) -DBW_WERROR=ON >/dev/null

build: setup $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/app/bladeway $(ARGS)

headless: build
	@$(BUILD)/app/bladeway --headless $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBW_WERROR=ON -DBW_SANITIZE=ON -DBW_BUILD_BENCH=OFF >/dev/null

test-asan: setup $(ASAN_BUILD)/build.ninja
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The loader fuzzer under the sanitizers for SECONDS, one worker a job (failing inputs land in
# tests/fuzz/corpus/).
SECONDS ?= 60
fuzz: setup $(ASAN_BUILD)/build.ninja
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzz_loaders
	@FUZZ_JOBS=$(JOBS) bash scripts/fuzz.sh $(ASAN_BUILD)/tests/fuzz_loaders $(SECONDS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

# Cross-compiles for arm64 and runs the tests and the golden run under user-mode emulation
# (installs the cross toolchain and arm64 libraries first: scripts/setup-arm64.sh).
.PHONY: test-arm64
test-arm64: setup
	@JOBS=$(JOBS) bash scripts/test-arm64.sh

# The game as a web page in build-web/site (WebAssembly + WebGL 2; docs/web.md). Installs and builds
# what is missing first (scripts/setup-web.sh: emscripten, Chromium, the libraries from Debian's
# source packages into a cache under ~/.cache), and takes the generated content from $(BUILD).
WEB_BUILD ?= build-web
WEB_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/bladeway-web
.PHONY: web serve-web test-web
web: setup
	@JOBS=$(JOBS) BLADEWAY_WEB_CACHE=$(WEB_CACHE) bash scripts/setup-web.sh
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS) --target content
	@if [ ! -f $(WEB_BUILD)/build.ninja ]; then \
		NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_WERROR=ON \
			-DBW_BUILD_BENCH=OFF -DBW_WEB_SYSROOT=$$(cat $(WEB_CACHE)/sysroot-path) \
			-DBW_WEB_HOST_BUILD=$(abspath $(BUILD)) >/dev/null; fi
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target bladeway_page bladeway
	@echo "web: the site is in $(WEB_BUILD)/site (make serve-web serves it)"

# Serves the site on http://$(HOST):$(PORT)/; HOST=0.0.0.0 lets a phone on the same network open it.
PORT ?= 8080
HOST ?= 127.0.0.1
serve-web: web
	@echo "web: serving $(WEB_BUILD)/site on http://$(HOST):$(PORT)/ (Ctrl+C stops)"
	@python3 -m http.server $(PORT) --bind $(HOST) --directory $(WEB_BUILD)/site

# The web build's tests: the unit test programs and the golden run under node, and the page in
# Chromium at a phone's size (scripts/test-web.sh; its colours and log are compared with the
# desktop program's).
test-web: web
	@cmake --build $(BUILD) -j $(JOBS) --target bladeway
	@BUILD=$(BUILD) JOBS=$(JOBS) BLADEWAY_WEB_CACHE=$(WEB_CACHE) WEB_BUILD=$(WEB_BUILD) bash scripts/test-web.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-arm64 $(WEB_BUILD)
