#!/usr/bin/env bash
# The shell's parts in a real window on a virtual X display (Xvfb), at scale 2:
#  - each state of the test scene (shell_scene.h) shows the golden image's pixels, every
#    logical pixel a 2 x 2 square: the edit control, the File menu opened by a mouse click, the
#    message box, the dialog with every kind of control and the save dialog, the last three
#    reached with the keyboard (F10, arrows, Return);
#  - the 10 ms timer keeps ticking while the message box is up;
#  - the box's answer, the dialog's result and the save dialog's choice (the typed name with
#    the type's extension added) reach the program;
#  - SIGTERM closes the window and the program ends with 0.
# On a mismatch the picture shown and a difference image are left in the current folder.
# Usage: shell_window_test.sh SHELL_SCENE GOLDEN_FOLDER
set -euo pipefail
scene=$1
golden=$2

for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; tools/install-deps.sh installs it (xvfb, xdotool, imagemagick)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb=
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- what the window heard:" >&2
  cat "$work/log" >&2 || true
  echo "--- stderr:" >&2
  cat "$work/err" >&2 || true
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
xdotool mousemove 0 0

mkdir "$work/base"
"$scene" --scale 2 "$work/base" >"$work/log" 2>"$work/err" &
pid=$!

# Waits until `line` appears in the log after the lines already matched.
matched=0
expect() {
  local line=$1 at
  for _ in $(seq 100); do
    at=$(awk -v from="$matched" -v want="$line" 'NR > from && $0 == want { print NR; exit }' "$work/log")
    if [[ -n $at ]]; then
      matched=$at
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$line\""
    sleep 0.1
  done
  fail "no \"$line\" after line $matched"
}

# Waits until the window shows the golden image of a state (what it shows changes as the
# program draws, so it is looked at again until it matches or ten seconds have passed).
shows() {
  local state=$1 differ=
  convert "$golden/$state.png" -scale 200% "$work/expected-$state.png"
  for _ in $(seq 100); do
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop 480x640+0+0 +repage "$work/shown-$state.png"
    differ=$(compare -metric AE "$work/expected-$state.png" "$work/shown-$state.png" null: 2>&1) || true
    [[ $differ == 0 ]] && return 0
    sleep 0.1
  done
  cp "$work/shown-$state.png" "shell-window-$state-actual.png"
  compare "$work/expected-$state.png" "$work/shown-$state.png" "shell-window-$state-difference.png" 2>/dev/null || true
  fail "$state: $differ pixels differ from the golden image (shell-window-$state-actual.png, shell-window-$state-difference.png)"
}

keys() {
  xdotool windowfocus --sync "$window" key --delay 20 "$@"
}

expect "size 240 320"
window=$(xdotool search --sync --name '^Velotune shell test$' | head -1)
shows edit

# File, clicked: logical (10, 307) on the strip.
xdotool mousemove --window "$window" 20 614 click 1
shows menu
keys Escape

# Tools > Message box...: F10 opens File (New highlighted), Right opens New's menu, Right
# moves on to Tools.
keys F10 Right Right Down Down Return
expect "box"
shows box
# The timer ticks on while the box is up.
expect "ticks $(( ( $(awk '/^ticks /{n=$2} END{print n+0}' "$work/log") / 50 + 1) * 50 ))"
keys Return
expect "answer 6"

keys F10 Right Right Down Return
expect "command 1021"
shows dialog
keys Escape
expect "dialog 2 rate 2 stereo 0 latency 200 name Kick"

keys F10 Down Down Return
expect "command 1002"
shows file
xdotool windowfocus --sync "$window" type --delay 20 song
keys Return
expect "chose $work/base/velotune-shell-scene-with-a-long-name/Songs/song.vlu 1"

kill -TERM "$pid"
expect "close"
expect "destroy"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
echo "shell window test passed"
