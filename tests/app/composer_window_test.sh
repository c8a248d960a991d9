#!/usr/bin/env bash
# The composer in a real window on a virtual X display (Xvfb) at scale 2, its sound going to
# SDL's dummy output, on a first start (its own home folder):
#  - it opens the demo song and plays it; Space stops it and the window shows the golden
#    image's pixels (main_screen.png, painted headless by the same steps), every logical pixel
#    as a 2 x 2 square;
#  - after a change (the tempo one step up in its pop-up), SIGTERM runs the Exit command: its
#    save question is shown; Escape cancels it and the composer goes on; a second SIGTERM and
#    Return (Yes) save the song, and the composer ends with 0 after writing its settings.
# Usage: composer_window_test.sh VELOTUNE GOLDEN_PNG
set -euo pipefail
velotune=$1
golden=$2
source "$(dirname "$0")/../support/window_session.sh"
open_session

composer_home
song=$HOME/Documents/Velotune/zzzDemo.vlu

stopped_demo_shows "$velotune" "$golden" composer-window

# The tempo control at logical (225, 27), its pop-up's upper arrow at (220, 41), a tap outside.
xdotool mousemove --window "$window" 450 54 click 1
xdotool mousemove --window "$window" 440 82 click 1
xdotool mousemove --window "$window" 200 400 click 1
expect "title Velotune - zzzDemo*"

kill -TERM "$pid"
expect "asked Exit"
xdotool windowfocus --sync "$window" key Escape
kill -TERM "$pid"
expect "asked Exit"
xdotool windowfocus --sync "$window" key Return
expect "saved $song"
expect "settings written"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
saved=$("$velotune" info "$song")
grep -q '^Tempo: *121.0 BPM$' <<<"$saved" || fail "the song was not saved with its new tempo: $saved"
echo "composer window test passed"
