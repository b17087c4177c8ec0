# The two commands every user needs:
#   make play   sets up, builds and starts the game
#   make test   sets up, builds and runs every test
PRESET ?= release
# Tests build unoptimised: a clean build is much quicker and the tests time nothing. `make test-asan`
# runs the same suite under the address and undefined-behaviour sanitizers.
TEST_PRESET ?= debug
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=
TIDY_JOBS ?= 4

.PHONY: all deps configure build play test test-soak test-plain test-asan test-tsan bench check-content format tidy clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the game itself: a player need not wait for the optimised tests and benchmarks to compile.
play: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target holdout
	./$(BUILD)/holdout $(ARGS)

# Soak tests (the scripted player over many seeds) take minutes: `make test-soak` runs them.
test:
	@$(MAKE) --no-print-directory build PRESET=$(TEST_PRESET)
	ctest --preset $(TEST_PRESET) -j $(JOBS) -LE soak

test-soak:
	@$(MAKE) --no-print-directory build PRESET=$(TEST_PRESET)
	ctest --preset $(TEST_PRESET) -j $(JOBS) -L soak

test-plain:
	@$(MAKE) --no-print-directory test TEST_PRESET=debug

test-asan:
	@$(MAKE) --no-print-directory test TEST_PRESET=asan

test-tsan:
	@$(MAKE) --no-print-directory test TEST_PRESET=tsan

bench: build
	@for b in $(BUILD)/bench/*Bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

check-content: build
	./$(BUILD)/holdout --check-content

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# clang-tidy with the repo's .clang-tidy over the sources changed against main, committed or not;
# `make tidy ALL=1` checks every source. Any finding fails it.
tidy: deps
	@bash scripts/tidy $(if $(ALL),--all) $(TIDY_JOBS)

clean:
	rm -rf build
