# Sourced by the tests that show a program's window on a virtual display of their own:
#   open_session                 a work folder ($work) and Xvfb, the pointer parked at 0,0;
#                                at exit the program and Xvfb are ended, the folder removed
#   run_in_session PROGRAM ARG...  starts the program, its stdout in $work/log ($pid)
#   expect LINE                  waits for the program to print LINE, else fails
#   find_window TITLE SIZE       sets $window to the program's window; fails unless its
#                                size on the screen is SIZE (e.g. 480x640)
#   compare_window GOLDEN W H NAME  the window's top-left W x H logical pixels, shown at scale
#                                2, against the golden image's; fails on a difference (the
#                                shown and difference images are kept as NAME-*.png, golden.sh)
#   shows_golden GOLDEN W H NAME  as compare_window, but looks again until the window shows the
#                                golden image (what it shows changes as the program draws)
#   end_program LINE...          SIGTERM, then waits for each LINE; fails unless it exits 0
#   stopped_demo_shows VELOTUNE GOLDEN NAME  the composer at scale 2 opens the demo song ($song)
#                                and plays it; Space stops it, and the window must show the
#                                golden image (shows_golden)
#   composer_home                a home ($HOME) and runtime folder of the composer's own in
#                                $work, none of the machine's XDG folders, sound to SDL's
#                                dummy output, the transcript on
#   fail MESSAGE                 ends the test with the program's output
support=$(dirname "${BASH_SOURCE[0]}")
source "$support/xvfb.sh"
source "$support/golden.sh"
source "$support/expect_line.sh"

work=
pid=

close_session() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  stop_xvfb
  [[ -n $work ]] && rm -rf "$work"
}

fail() {
  echo "FAILED: $*" >&2
  echo "--- what the program said:" >&2
  cat "$work/log" >&2 || true
  echo "--- stderr:" >&2
  cat "$work/err" >&2 || true
  exit 1
}

open_session() {
  need_tools Xvfb xdotool import convert compare
  work=$(mktemp -d)
  trap close_session EXIT
  start_xvfb "$work"
  # The pointer away from where the window will open, so that no move arrives by itself.
  xdotool mousemove 0 0
}

run_in_session() {
  "$@" >"$work/log" 2>"$work/err" &
  pid=$!
}

expect() { expect_line "$work/log" "$pid" "$1" || fail "$expect_error"; }

find_window() {
  window=$(xdotool search --sync --name "^$1\$" | head -1)
  [[ $(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }') == "$2" ]] ||
    fail "the window is not $2"
}

# The window's top-left w x h logical pixels and the golden image's, both at scale 2.
capture_window() {
  local golden=$1 w=$2 h=$3 name=$4
  import -window "$window" "$work/$name.png"
  convert "$golden" -crop "${w}x${h}+0+0" +repage -scale 200% "$work/expected-$name.png"
  convert "$work/$name.png" -crop "$((w * 2))x$((h * 2))+0+0" +repage "$work/shown-$name.png"
}

compare_window() {
  local name=$4
  capture_window "$@"
  compare_with_golden "$work/expected-$name.png" "$work/shown-$name.png" "$name" ||
    fail "$name: the window differs from the golden image"
}

shows_golden() {
  local name=$4 _
  for _ in $(seq "$wait_rounds"); do
    capture_window "$@"
    [[ $(compare -metric AE "$work/expected-$name.png" "$work/shown-$name.png" null: 2>&1) == 0 ]] &&
      return 0
    sleep 0.1
  done
  compare_window "$@"
}

end_program() {
  kill -TERM "$pid"
  local line
  for line in "$@"; do
    expect "$line"
  done
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || fail "exit status $status after SIGTERM"
}

composer_home() {
  export HOME=$work/home
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR XDG_STATE_HOME VELOTUNE_SESSION SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy VELOTUNE_TRANSCRIPT=1
}

stopped_demo_shows() {
  local velotune=$1 golden=$2 name=$3
  run_in_session "$velotune" --scale 2
  expect "loaded $song"
  expect "playing"
  find_window "Velotune - zzzDemo" 480x640
  xdotool windowfocus --sync "$window" key space
  expect "stopped"
  shows_golden "$golden" 240 320 "$name"
}
