#!/usr/bin/env bash
# `make` run before the dependencies are installed: its configure step fails and leaves a
# half-configured build folder (a cache, no Makefile). Once the dependencies are there, the
# next `make` must configure again, not take the folder as configured.
#
# The project's Makefile is run on a probe project whose configure fails while a file named
# missing-dependency exists. Argument: the Makefile.
set -euo pipefail
makefile=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$makefile" "$work/Makefile"
cat > "$work/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.25)
project(configure_probe NONE)
if(EXISTS ${CMAKE_SOURCE_DIR}/missing-dependency)
  message(FATAL_ERROR "a dependency is missing")
endif()
PROBE

touch "$work/missing-dependency"
if make -C "$work" configure >"$work/first.log" 2>&1; then
  echo "FAIL: the configure succeeded with the dependency missing"
  exit 1
fi
[[ -f $work/build/CMakeCache.txt ]] || echo "note: the failed configure left no cache; the case is not the one to test"

rm "$work/missing-dependency"
if ! make -C "$work" configure >"$work/second.log" 2>&1; then
  echo "FAIL: the configure failed again once the dependency was there:"
  cat "$work/second.log"
  exit 1
fi
if [[ ! -f $work/build/Makefile ]]; then
  echo "FAIL: after the dependency came, make did not configure again (no build/Makefile):"
  cat "$work/second.log"
  exit 1
fi
# Configured, it is not configured again.
make -C "$work" configure >"$work/third.log" 2>&1
if grep -q "Configuring" "$work/third.log"; then
  echo "FAIL: a configured folder was configured again"
  exit 1
fi
echo "PASS: the configure step recovers after a configure that failed"
