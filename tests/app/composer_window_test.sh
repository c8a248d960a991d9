#!/usr/bin/env bash
# The composer in a real window on a virtual X display (Xvfb) at scale 2, its sound going to
# SDL's dummy output, on a first start (its own home folder):
#  - it opens the demo song and plays it; Space stops it and the window shows the golden
#    image's pixels (main_screen.png, painted headless by the same steps), every logical pixel
#    as a 2 x 2 square;
#  - Help > About, reached with the keyboard, shows about.png's pixels; Return ends it;
#  - after a change (the tempo one step up in its pop-up), Ctrl+Z undoes it (the title loses its
#    "*") and Ctrl+Shift+Z redoes it;
#  - SIGTERM runs the Exit command: a recovery copy is written and its save question is shown;
#    Escape cancels it and the composer goes on; a second SIGTERM and Return (Yes) save the song
#    (the copy goes), and the composer ends with 0 after writing its settings;
#  - the window's scale is remembered: started again without --scale, with the settings
#    saying 1, the window opens at 1.
# Usage: composer_window_test.sh VELOTUNE GOLDEN_PNG ABOUT_PNG
set -euo pipefail
velotune=$1
golden=$2
about=$3
source "$(dirname "$0")/../support/window_session.sh"
open_session

composer_home
song=$HOME/Documents/Velotune/zzzDemo.vlu
settings=$HOME/.config/velotune/settings
state=$HOME/.local/state/velotune

stopped_demo_shows "$velotune" "$golden" composer-window

# Help > About: F10 opens File, Right New's menu, Right Edit, Right Tools, Right Help; Down is
# About.
xdotool windowfocus --sync "$window" key --delay 20 F10 Right Right Right Right Down Return
expect "about: Velotune v.$("$velotune" --version | sed 's/^velotune //')"
shows_golden "$about" 240 320 composer-about
xdotool windowfocus --sync "$window" key Return
expect "about ended with 1"

# The tempo control at logical (225, 27), its pop-up's upper arrow at (220, 41), a tap outside.
xdotool mousemove --window "$window" 450 54 click 1
xdotool mousemove --window "$window" 440 82 click 1
xdotool mousemove --window "$window" 200 400 click 1
expect "title Velotune - zzzDemo*"
xdotool windowfocus --sync "$window" key ctrl+z
expect "undone, undo history at 0 of 1"
expect "title Velotune - zzzDemo"
xdotool windowfocus --sync "$window" key ctrl+shift+z
expect "redone, undo history at 1 of 1"
expect "title Velotune - zzzDemo*"

kill -TERM "$pid"
expect "asked Exit"
compgen -G "$state/*.recovery" >/dev/null || fail "no recovery copy after SIGTERM"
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
! compgen -G "$state/recovery-*" >/dev/null || fail "recovery files left after a clean end: $(ls "$state")"

grep -q '^WindowScale=2$' "$settings" || fail "the window's scale was not remembered: $(cat "$settings")"
sed -i 's/^WindowScale=.*/WindowScale=1/' "$settings"
log_matched=0
run_in_session "$velotune"
expect "playing"
find_window "Velotune - zzzDemo" 240x320
end_program "settings written"
grep -q '^WindowScale=1$' "$settings" || fail "the window's scale was not kept: $(cat "$settings")"
echo "composer window test passed"
