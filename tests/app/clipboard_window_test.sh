#!/usr/bin/env bash
# Copy and paste between two composers through the desktop's clipboard, in real windows on a
# virtual X display (Xvfb), at scale 1, each with its own home (two users' composers, so that
# neither hands its song to the other), their sound to SDL's dummy output:
#  - the first opens a song with three notes in pattern 1, opens the pattern, selects the 3 x 2
#    cells round them with Shift held while dragging, and copies them (Ctrl+C);
#  - the second opens an empty song, opens pattern 1, taps the cell at step 5 of track 4 with
#    the pen and pastes (Ctrl+V): the clipboard's text comes from the first composer through
#    the X selection; Ctrl+S saves it;
#  - velotune info --json of the second song shows the three notes, moved to the cursor cell,
#    with their pitch and volume.
# Usage: clipboard_window_test.sh VELOTUNE
set -euo pipefail
velotune=$1
source "$(dirname "$0")/../support/window_session.sh"
open_session

unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR XDG_STATE_HOME VELOTUNE_SESSION SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy VELOTUNE_TRANSCRIPT=1

declare -A pids matched
# start NAME SONG_JSON: the composer NAME with its own home and runtime folder, opening the song.
start() {
  local name=$1 home=$work/$1
  mkdir -p "$home/Documents/Velotune" && mkdir -m 700 "$home/run"
  "$velotune" build - -o "$home/Documents/Velotune/$name.vlu" <<<"$2"
  HOME=$home XDG_RUNTIME_DIR=$home/run "$velotune" --scale 1 "$home/Documents/Velotune/$name.vlu" \
    >"$work/$name.log" 2>"$work/$name.err" &
  pids[$name]=$!
  matched[$name]=0
}
# see NAME LINE: waits for the composer NAME to print LINE.
see() {
  log_matched=${matched[$1]}
  expect_line "$work/$1.log" "${pids[$1]}" "$2" || {
    cat "$work/$1.log" "$work/$1.err" >&2
    fail "$1: $expect_error"
  }
  matched[$1]=$log_matched
}
# see_either NAME LINE1 LINE2: waits for the composer NAME to print one of the lines; $seen is
# the one it printed.
see_either() {
  local log=$work/$1.log at _
  seen=
  for _ in $(seq "$wait_rounds"); do
    at=$(awk -v from="${matched[$1]}" -v a="$2" -v b="$3" 'NR > from && ($0 == a || $0 == b) { print NR; exit }' "$log")
    if [[ -n $at ]]; then
      seen=$(sed -n "${at}p" "$log")
      matched[$1]=$at
      return 0
    fi
    kill -0 "${pids[$1]}" 2>/dev/null || fail "$1 ended before \"$2\""
    sleep 0.1
  done
  cat "$work/$1.log" "$work/$1.err" >&2
  fail "$1: neither \"$2\" nor \"$3\""
}
# click WINDOW X Y: the left button at a logical point of the window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Cell (column, row) of the grid below the control bar: 12 pixels each, the labels 48 wide.
cellX() { echo $((54 + 12 * $1)); }
cellY() { echo $((54 + 12 * $1)); }
# Opens pattern 1: the view selector's "Song" (if the pattern is in view), then its label.
openPattern() {
  click "$1" 20 8
  click "$1" 24 54
}

start first '{"patterns": [{"pattern": 0, "notes": [
  {"track": 0, "step": 0, "pitch": 2.0, "volume": 1.0, "length": 0},
  {"track": 0, "step": 2, "pitch": 1.0, "volume": 0.5, "length": 512},
  {"track": 1, "step": 1, "pitch": 0.5, "volume": 1.2, "length": 0}]}]}'
see first "playing"
first=$(xdotool search --sync --name '^Velotune - first$' | head -1)
xdotool windowfocus --sync "$first"
openPattern "$first"
xdotool mousemove --window "$first" "$(cellX 0)" "$(cellY 0)" keydown shift mousedown 1 \
  mousemove --window "$first" "$(cellX 1)" "$(cellY 1)" mousemove --window "$first" "$(cellX 2)" "$(cellY 1)" \
  mouseup 1 keyup shift
xdotool key --window "$first" ctrl+c
see first "copied 3 x 2 cells"

start second '{"tempo": 120.0}'
see second "playing"
second=$(xdotool search --sync --name '^Velotune - second$' | head -1)
xdotool windowfocus --sync "$second"
openPattern "$second"
click "$second" "$(cellX 4)" "$(cellY 3)"
# The paste asks the first composer for the text. SDL waits a second for the answer and then
# takes the clipboard itself, empty; a busy machine can starve the first that long. Then the
# second says so in a box, which Return closes, the first copies again and the paste is tried
# again.
for attempt in 1 2 3 4 5; do
  xdotool key --window "$second" ctrl+v
  see_either second "pasted 3 x 2 cells at 4, 3" "nothing to paste: the clipboard is empty"
  [[ $seen == "pasted 3 x 2 cells at 4, 3" ]] && break
  (( attempt < 5 )) || fail "the paste never got the first composer's cells"
  xdotool key --window "$second" Return
  xdotool windowfocus --sync "$first"
  xdotool key --window "$first" ctrl+c
  see first "copied 3 x 2 cells"
  xdotool windowfocus --sync "$second"
done
xdotool key --window "$second" ctrl+s
see second "saved $work/second/Documents/Velotune/second.vlu"

for name in first second; do
  kill -TERM "${pids[$name]}"
done
# The first has no changes and ends at once; the second was saved.
for name in first second; do
  see "$name" "settings written"
  wait "${pids[$name]}" || fail "$name did not end with 0"
done
pid=

# The notes, one a line as info --json writes them.
notes=$("$velotune" info --json "$work/second/Documents/Velotune/second.vlu" | grep '"step":' | sed 's/^ *//; s/,$//')
expected='{"track": 3, "step": 4, "pitch": 2.0, "volume": 1.0, "length": 0}
{"track": 3, "step": 6, "pitch": 1.0, "volume": 0.5, "length": 512}
{"track": 4, "step": 5, "pitch": 0.5, "volume": 1.2, "length": 0}'
[[ $notes == "$expected" ]] || fail "the pasted notes are: $notes"
echo "clipboard window test passed"
