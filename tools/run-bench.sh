#!/usr/bin/env bash
# `make bench`: every benchmark program of the bin folder (the *_bench programs, Google
# Benchmark), then the render race of velotune against openmpt123 on the dense song.
# Argument: the folder that holds the programs (build/bin). Speed is reported, never asserted;
# the race exits non-zero only when a render failed or differs from the reference renders.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
status=0
for program in "$bin"/*_bench; do
  [[ -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program" || status=1
done
echo "== render_race"
"$bin/render_race" "$bin" || status=1
exit $status
