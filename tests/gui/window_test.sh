#!/usr/bin/env bash
# The test scene in a real window on a virtual X display (Xvfb):
#  - the window shows the golden image, every logical pixel as a 2 x 2 square;
#  - the stylus (left and right button, a drag out of the window while captured), keys,
#    a resize and the timer arrive as the window's messages, in order;
#  - after the resize the new logical size is painted the same way;
#  - SIGTERM closes the window and the program ends with 0.
# Usage: window_test.sh GUI_SCENE GOLDEN_PNG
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
  echo "--- what the window received:" >&2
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
# The pointer away from where the window will open, so that no move arrives by itself.
xdotool mousemove 0 0

"$scene" --scale 2 >"$work/log" 2>"$work/err" &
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

# Compares the window's client area with the golden image cut to w x h logical pixels.
compare_window() {
  local w=$1 h=$2 name=$3 differ
  import -window "$window" "$work/$name.png"
  convert "$golden" -crop "${w}x${h}+0+0" +repage -scale 200% "$work/expected-$name.png"
  convert "$work/$name.png" -crop "$((w * 2))x$((h * 2))+0+0" +repage "$work/shown-$name.png"
  differ=$(compare -metric AE "$work/expected-$name.png" "$work/shown-$name.png" null: 2>&1) || true
  [[ $differ == 0 ]] || fail "$name: $differ pixels differ from the golden image"
}

expect "size 240 320"
expect "painted"
window=$(xdotool search --sync --name '^Velotune drawing test$' | head -1)
[[ $(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }') == 480x640 ]] ||
  fail "the window is not 480x640 at scale 2"
compare_window 240 320 first
expect "timer"

eval "$(xdotool getwindowgeometry --shell "$window")"
# A drag that leaves the window to the left and above: the window holds the capture, so the
# move and the release still come, as 16-bit unsigned coordinates.
xdotool mousemove --window "$window" 21 31 mousedown 1 mousemove --window "$window" 41 61 \
  mousemove $((X - 10)) $((Y - 4)) mouseup 1
expect "down 0 10 15"
expect "move 20 30"
expect "move 65531 65534"
expect "up 0 65531 65534"
# Without the capture a click outside the window does not reach it; the right button does.
xdotool click 1 mousemove --window "$window" 101 51 click 3
expect "down 1 50 25"
expect "up 1 50 25"
if grep -q '^down 0 65531' "$work/log"; then fail "a click outside the window reached it"; fi

xdotool windowfocus --sync "$window" key Left Escape a
expect "key 37"
expect "key 27"
expect "key 65"

xdotool windowsize "$window" 600 400
expect "size 300 200"
expect "painted"
compare_window 240 200 resized

kill -TERM "$pid"
expect "close"
expect "destroy"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
echo "window test passed"
