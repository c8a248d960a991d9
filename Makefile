# The two commands of the README: `make run` and `make test`. Plain `make` builds into build/.
# `make run` builds only what it runs: the velotune program (its data are links into data/,
# made when the build folder is configured). `make test` builds everything, runs the tests,
# fuzzes each reader for a minute, and ends with the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (its last line is ctest's summary).
BUILD      := build
ASAN_BUILD := build-asan
# Fuzzing (clang, libFuzzer): `make fuzz` runs each target FUZZ_SECONDS; `make test` 60 s each.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 600
JOBS       := $(shell nproc)
CMAKE_GEN  := -G "Unix Makefiles"

.PHONY: all deps configure run test bench fuzz fuzz-build clean

# Configures a build folder unless it holds a build system already. A configure that failed
# (run before the dependencies were installed) leaves a cache but no Makefile: it is run
# again from a fresh cache, so that nothing it found missing stays missing.
configure_in = @test -f $(1)/Makefile || { rm -f $(1)/CMakeCache.txt; $(2) cmake -S . -B $(1) $(CMAKE_GEN) $(3); }

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	$(call configure_in,$(BUILD),,-DCMAKE_BUILD_TYPE=RelWithDebInfo)

deps:
	@tools/install-deps.sh

run: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target velotune
	tools/run-demo.sh $(BUILD)/bin

test: deps
	$(MAKE) --no-print-directory all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) 60
	$(call configure_in,$(ASAN_BUILD),,-DCMAKE_BUILD_TYPE=Debug -DVELOTUNE_SANITIZE=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp ctest --output-on-failure -j $(JOBS) -LE no-sanitizer

bench: deps all
	tools/run-bench.sh $(BUILD)/bin

fuzz-build:
	$(call configure_in,$(FUZZ_BUILD),CC=clang CXX=clang++,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOTUNE_FUZZ=ON)
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

fuzz: deps fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
