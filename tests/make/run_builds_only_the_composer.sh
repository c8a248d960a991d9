#!/usr/bin/env bash
# `make run` builds only what it runs, the velotune program, and none of the tests and
# benchmarks that `make` and `make test` build: on a fresh machine those took minutes before
# the window opened.
#
# The project's Makefile is run on a probe project with a velotune target and another target of
# the default build that fails; the dependency installer and the demo runner are stand-ins.
# Argument: the Makefile.
set -euo pipefail
makefile=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$makefile" "$work/Makefile"
mkdir -p "$work/tools"
printf '#!/bin/sh\nexit 0\n' > "$work/tools/install-deps.sh"
printf '#!/bin/sh\necho "demo run with $1"\n' > "$work/tools/run-demo.sh"
chmod +x "$work/tools/install-deps.sh" "$work/tools/run-demo.sh"
cat > "$work/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.25)
project(run_probe NONE)
add_custom_target(velotune ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/velotune-built)
add_custom_target(the_tests ALL COMMAND ${CMAKE_COMMAND} -E false)
PROBE

if ! make -C "$work" run >"$work/run.log" 2>&1; then
  echo "FAIL: make run built more than the composer (a failing target of the default build stopped it):"
  cat "$work/run.log"
  exit 1
fi
if [[ ! -f $work/build/velotune-built ]]; then
  echo "FAIL: make run did not build the velotune target:"
  cat "$work/run.log"
  exit 1
fi
if ! grep -q "demo run with build/bin" "$work/run.log"; then
  echo "FAIL: make run did not run the demo:"
  cat "$work/run.log"
  exit 1
fi
# The rest is make's (and make test's): there the failing target fails the build.
if make -C "$work" all >"$work/all.log" 2>&1; then
  echo "FAIL: the probe's failing target did not fail make (the probe proves nothing)"
  exit 1
fi
echo "PASS: make run builds only the composer"
