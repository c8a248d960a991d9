#!/usr/bin/env bash
# The mutation runner: a developer tool, run by hand (never in CI). It puts small faults into
# the code that guards the user's work, one at a time, and runs the tests that should catch
# each; a fault the tests let through (a surviving mutant) needs a test, or a reason why it
# cannot matter. tests/README.md describes it.
#
#   tools/mutate/mutate.sh [-b BUILD] [-l LIST] [-o REPORT] [NAME...]
#
# BUILD: a configured build folder (build); LIST: the mutants (tools/mutate/mutants.txt);
# REPORT: where the report goes as well as standard output (BUILD/mutation-report.txt); NAMEs:
# only these mutants. For each mutant the file is changed (its snippet, which must occur exactly
# once, replaced), the targets it names are built, the tests it names run (ctest -R), and the
# file is put back, whatever happens (also on Ctrl+C). At the end the targets are built again
# from the restored files. Exit status: 0 when every mutant was killed, 1 otherwise, 2 for a
# wrong command line or list.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
list=$root/tools/mutate/mutants.txt
report=
while getopts "b:l:o:" option; do
  case $option in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    l) list=$OPTARG ;;
    o) report=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD] [-l LIST] [-o REPORT] [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
report=${report:-$build/mutation-report.txt}
wanted=("$@")
jobs=$(nproc)
[[ -f $build/CMakeCache.txt ]] || { echo "mutate: $build is no configured build folder" >&2; exit 2; }
[[ -f $list ]] || { echo "mutate: no list $list" >&2; exit 2; }

# The mutants: name, file, targets, tests, snippet, replacement (parallel arrays).
names=() files=() targets=() tests=() finds=() replaces=()
parse() {
  local line state=top name= file= target= test= find= replace= number=0
  local nl=$'\n'
  while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    case $state in
      top)
        [[ -z ${line// } || $line == \#* ]] && continue
        case $line in
          "mutant "*) name=${line#mutant } file= target= test= find= replace= ;;
          "file "*) file=${line#file } ;;
          "build "*) target=${line#build } ;;
          "tests "*) test=${line#tests } ;;
          find) state=find ;;
          *) echo "mutate: $list:$number: not understood: $line" >&2; exit 2 ;;
        esac ;;
      find)
        if [[ $line == replace ]]; then state=replace; else find+=$line$nl; fi ;;
      replace)
        if [[ $line == end ]]; then
          if [[ -z $name || -z $file || -z $target || -z $test || -z $find ]]; then
            echo "mutate: $list:$number: the mutant \"$name\" lacks its name, file, build, tests or snippet" >&2
            exit 2
          fi
          names+=("$name") files+=("$file") targets+=("$target") tests+=("$test")
          finds+=("$find") replaces+=("$replace")
          state=top name= find= replace=
        else
          replace+=$line$nl
        fi ;;
    esac
  done < "$list"
  [[ $state == top ]] || { echo "mutate: $list: the last mutant has no end" >&2; exit 2; }
}
parse

# The file being changed and its original, put back whatever happens. The original goes back
# with a new time, so that the next build compiles it again.
current= saved=
restore() {
  if [[ -n $current ]]; then
    cat "$saved" > "$current"
    rm -f "$saved"
    current=
  fi
}
trap 'restore' EXIT
trap 'restore; exit 130' INT TERM

selected() {
  (( ${#wanted[@]} == 0 )) && return 0
  local w
  for w in "${wanted[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

results=()
survivors=0
# One line of the report, shown at once.
result() {
  results+=("$1")
  echo "   $1"
}
all_targets=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  selected "$name" || continue
  path=$root/${files[$i]}
  echo "== $name (${files[$i]})"
  if [[ ! -f $path ]]; then
    result "$name: NOT APPLIED (no file ${files[$i]})"; survivors=$((survivors + 1)); continue
  fi
  text=$(cat "$path"; printf x); text=${text%x}
  find=${finds[$i]} replace=${replaces[$i]}
  rest=${text//"$find"/}
  count=$(( (${#text} - ${#rest}) / ${#find} ))
  if (( count != 1 )); then
    result "$name: NOT APPLIED (the snippet occurs $count times in ${files[$i]})"; survivors=$((survivors + 1)); continue
  fi
  read -r -a these <<< "${targets[$i]}"
  all_targets+=("${these[@]}")
  saved=$(mktemp); cat "$path" > "$saved"; current=$path
  printf '%s' "${text/"$find"/"$replace"}" > "$path"
  log=$(mktemp)
  if ! cmake --build "$build" -j "$jobs" --target "${these[@]}" > "$log" 2>&1; then
    restore
    result "$name: DID NOT BUILD (see $log)"; survivors=$((survivors + 1)); continue
  fi
  known=$(cd "$build" && ctest -N -R "${tests[$i]}" | sed -n 's/^Total Tests: //p')
  if [[ ${known:-0} == 0 ]]; then
    restore
    result "$name: NO TESTS match \"${tests[$i]}\""; survivors=$((survivors + 1)); continue
  fi
  if (cd "$build" && ctest -j "$jobs" --timeout 300 -R "${tests[$i]}") > "$log" 2>&1; then
    result "$name: SURVIVED ($known tests passed)"; survivors=$((survivors + 1))
  else
    failed=$(sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+).* \([A-Za-z ]+\)$/\1/p' "$log" | tr '\n' ' ')
    result "$name: killed by ${failed:-the tests (see $log)}"
    rm -f "$log"
  fi
  restore
done

if (( ${#all_targets[@]} > 0 )); then
  echo "== the build again from the restored files"
  cmake --build "$build" -j "$jobs" --target $(printf '%s\n' "${all_targets[@]}" | sort -u) > /dev/null 2>&1 ||
    echo "mutate: the build from the restored files failed" >&2
fi
{
  echo "Mutation report ($(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null))"
  printf '%s\n' "${results[@]}"
  echo "${#results[@]} mutants, $survivors not killed"
} | tee "$report"
(( survivors == 0 ))
