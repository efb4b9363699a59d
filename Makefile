# Two commands set a newcomer up: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
DEBUG_DIR   := build/debug
RELEASE_DIR := build/release
ASAN_DIR    := build/asan
FUZZ_DIR    := build/fuzz
# Clang: GCC 12 destroys the temporaries of a suspended co_await twice when a routine is stopped.
CONFIGURE    = cmake -S . -G Ninja -Wno-dev -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: deps play test bench bench-baseline sanitize fuzz install package clean web web-serve web-test

deps:
	@tools/install-deps.sh

$(RELEASE_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release

$(DEBUG_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug

$(ASAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DUNICORN_SANITIZE=ON

play: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target unicorn-run -j $(JOBS)
	$(RELEASE_DIR)/app/unicorn-run $(ARGS)

test: deps $(DEBUG_DIR)/build.ninja
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	ctest --test-dir $(DEBUG_DIR) --output-on-failure -j $(JOBS)

sanitize: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Every benchmark program, its results kept as JSON and compared with the baseline under
# bench/baseline/ (Google Benchmark's compare tool): a case using more than BENCH_TOLERANCE more CPU
# time fails.
# `make bench-baseline` takes the last results as the new baseline.
BENCH_RESULTS   := $(RELEASE_DIR)/bench-results
BENCH_TOLERANCE ?= 0.3
bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@mkdir -p $(BENCH_RESULTS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do n=$$(basename $$b); echo "== $$n"; \
	  UNICORN_SCREEN=1920x1080x24 tools/with-display.sh $$b \
	    --benchmark_out=$(abspath $(BENCH_RESULTS))/$$n.json --benchmark_out_format=json || exit 1; done
	@failed=0; for r in $(BENCH_RESULTS)/*.json; do base=bench/baseline/$$(basename $$r); \
	  [ -f $$base ] || { echo "== no baseline for $$(basename $$r)"; continue; }; \
	  echo "== $$(basename $$r .json) against its baseline"; \
	  tools/bench_check.py compare $$base $$r $(BENCH_TOLERANCE) || failed=1; done; exit $$failed

bench-baseline:
	@mkdir -p bench/baseline && cp $(BENCH_RESULTS)/*.json bench/baseline/ && ls bench/baseline

# Installs the release build under PREFIX (default /usr/local): the program, its content, a menu
# entry and an icon. `make package` makes a Debian package of the same in build/release.
PREFIX ?= /usr/local
install: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target unicorn-run -j $(JOBS)
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

package: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target unicorn-run -j $(JOBS)
	cd $(RELEASE_DIR) && cpack -G DEB

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 300),
# FUZZ_PARALLEL (default 3) at a time; tools/run-fuzz.sh prints executions, coverage and crashes.
FUZZ_SECONDS ?= 300
FUZZ_PARALLEL ?= 3
FUZZ_TARGETS := promo_descriptor video picture remote_config addresses notifications stored_strings content scenario
fuzz:
	@tools/install-deps.sh --fuzz
	$(CONFIGURE) -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DUNICORN_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -j $(JOBS)
	tools/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# The browser build (build/web/): Debian's emscripten, the libraries built once from Debian's
# source packages into build/web-deps/ (at most 4 jobs), then the game, built for size. `make web-serve` serves it
# on 127.0.0.1:WEB_PORT; `make web-test` plays it in headless Chromium against the native program.
WEB_DIR  := build/web-cmake
WEB_JOBS ?= 4
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs
web:
	@tools/install-deps.sh --web
	JOBS=$(WEB_JOBS) tools/web/build-deps.sh
	@cmake -S . -B $(WEB_DIR) -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	cmake --build $(WEB_DIR) -j $(WEB_JOBS)

web-serve: web
	tools/web/serve.py build/web $(WEB_PORT)

web-test: web $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target unicorn-run -j $(JOBS)
	tools/web/web-test.sh $(RELEASE_DIR)/app/unicorn-run build/web

clean:
	rm -rf build
