# The two commands of the README: `make run` and `make test`. Both install what they need first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
DEBUG_INFO ?= ON
GENERATOR  := -G Ninja

.PHONY: all setup configure build run test test-unit test-asan test-fuzz fuzz bench clean

all: build

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) $(GENERATOR) -DKALVEX_DEBUG_INFO=$(DEBUG_INFO)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display: starting Kalvex under xvfb-run"; xvfb-run -a $(BUILD)/src/kalvex; \
	else $(BUILD)/src/kalvex; fi

test: test-unit test-asan test-fuzz

# No retries: the simulated machine runs on simulated time in tests, so a failure is a fault.
test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test once more, through ctest, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer: every area, the end-to-end tests and the layer rules' own tests.
# The three scans of the source tree are left out: they read the same files as in the first
# pass and, run sanitized, took over two minutes of it on two cores. So are the whole-program
# shuffled runs (label "shuffled"): the first pass runs them, and here they would double it. Unoptimised, it compiles
# faster than the optimised build; the window tests draw on the offscreen platform.
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp QT_QPA_PLATFORM=offscreen

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DKALVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(ASAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE shuffled -E '^(LayerCheck|LayerSymbols|LiteralCheck)$$'

# Every file reader under libFuzzer: the seed corpus, then 30 s of new inputs per target.
test-fuzz: setup
	FUZZ_BUILD=$(FUZZ_BUILD) bash fuzz/run ci 30

# A longer run: FUZZ_SECONDS per target (make fuzz FUZZ_SECONDS=3600); see the README.
fuzz: setup
	FUZZ_BUILD=$(FUZZ_BUILD) bash fuzz/run long $(FUZZ_SECONDS)

bench: setup
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DKALVEX_BENCH=ON -DKALVEX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
