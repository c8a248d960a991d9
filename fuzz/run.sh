#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, one after the other.
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# Each target starts from its committed seeds (fuzz/corpus/<target>) and the minimised inputs
# of faults fixed before (fuzz/regressions/<target>); what it finds new is kept in
# BUILD_DIR/fuzz-corpus/<target>, so later runs go on from there, and a crashing input is
# written to BUILD_DIR/fuzz-artifacts/. Exits non-zero when any target finds something.
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for exe in "$build"/bin/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/fuzz-artifacts"
failed=()
for t in "${targets[@]}"; do
  exe="$build/bin/fuzz_$t"
  [[ -x $exe ]] || { echo "fuzz: no target $exe" >&2; failed+=("$t"); continue; }
  mkdir -p "$build/fuzz-corpus/$t"
  seeds=("$here/corpus/$t")
  [[ -d $here/regressions/$t ]] && seeds+=("$here/regressions/$t")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/fuzz-artifacts/$t-")
  [[ -f $here/$t.dict ]] && options+=(-dict="$here/$t.dict")
  log="$build/fuzz-artifacts/$t.log"
  echo "fuzz: $t for ${seconds}s (log: $log)"
  if "$exe" "${options[@]}" "$build/fuzz-corpus/$t" "${seeds[@]}" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" | sed "s/^/fuzz: $t /"
  else
    echo "fuzz: $t FOUND A FAULT:" >&2
    grep -E -A30 '^==[0-9]+==ERROR|runtime error|^fuzz:|deadly signal|Test unit written' "$log" | head -60 >&2
    failed+=("$t")
  fi
done
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzz: faults in: ${failed[*]}" >&2
  exit 1
fi
