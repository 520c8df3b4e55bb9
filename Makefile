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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-arm64
