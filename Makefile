# The two commands of the README: `make run` and `make test`. Plain `make` builds into build/.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       := $(shell nproc)
CMAKE_GEN  := -G "Unix Makefiles"

.PHONY: all deps configure run test test-plain test-asan bench fuzz clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@tools/install-deps.sh

run: deps all
	tools/run-demo.sh $(BUILD)/bin

test: deps
	$(MAKE) --no-print-directory all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELOTUNE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE no-sanitizer

bench: deps all
	tools/run-bench.sh $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
