#!/usr/bin/env bash
# `make bench`: every benchmark program of the bin folder (the *_bench programs, Google
# Benchmark), the render race of velotune against openmpt123 on the dense song, and the
# composer in a window on a virtual display (bench/composer_bench.sh).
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
echo "== composer_bench"
"$(dirname "$0")/../bench/composer_bench.sh" "$bin" || status=1
exit $status
