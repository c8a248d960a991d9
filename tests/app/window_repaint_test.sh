#!/usr/bin/env bash
# After a box, the composer's real window (Xvfb, scale 2) shows what a full repaint shows:
# File > Open (Ctrl+O) of a song file cut short, its row clicked twice in the open dialog, and
# Return on the "ends early" warning that follows; the window must then show the pixels of the
# same steps taken in a scripted session on the headless backend, the window then resized and
# back, so that all of it is painted again. Before, the closed dialog stayed on the screen with
# a piece of grid in it.
# Usage: window_repaint_test.sh VELOTUNE DEMO_FOLDER
set -euo pipefail
velotune=$1
demo=$2
source "$(dirname "$0")/../support/window_session.sh"
open_session

composer_home
songs=$HOME/Documents/Velotune
mkdir -p "$songs" "$HOME/.config/velotune"
cp "$demo"/* "$songs/"
printf 'LastSong=%s\n' "$songs/zzzDemo.vlu" >"$HOME/.config/velotune/settings"
size=$(stat -c %s "$songs/zzzDemo.vlu")
head -c $((size / 2)) "$songs/zzzDemo.vlu" >"$songs/short.vlu"
# The headless session starts from the same home, copied.
cp -a "$HOME" "$work/headless-home"

# The open dialog lists short.vlu first (logical row at y 57).
cat >"$work/script" <<SCRIPT
key space
key ctrl+o
tap 45 57
tap 45 57
key Return
resize 300 400
resize 240 320
png $work/expected.png
key Escape
SCRIPT
HOME=$work/headless-home VELOTUNE_SESSION=$work/script "$velotune" >"$work/headless.log" 2>&1 ||
  { cat "$work/headless.log" >&2; fail "the headless session failed"; }
grep -q "the song file ends early" "$work/headless.log" || fail "no warning in the headless session"

run_in_session "$velotune" --scale 2
expect "playing"
find_window "Velotune - zzzDemo" 480x640
xdotool windowfocus --sync "$window" key space
expect "stopped"
xdotool windowfocus --sync "$window" key ctrl+o
xdotool mousemove --window "$window" 90 114 click 1 click 1
expect "loaded $songs/short.vlu"
xdotool windowfocus --sync "$window" key Return
shows_golden "$work/expected.png" 240 320 composer-after-box

end_program "settings written"
echo "window repaint test passed"
