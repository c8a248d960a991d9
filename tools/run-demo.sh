#!/usr/bin/env bash
# `make run`: opens the composer on the demo song. Without a display it says so and plays the
# demo through the sound card instead, or renders it to a WAV file in the build folder and says
# where. Argument: the folder that holds the velotune program (build/bin).
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "$bin")
velotune="$bin/velotune"

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  # A copy of the demo in the build folder, so that what is saved there never changes the
  # source tree's; made once, kept with the user's changes afterwards.
  mkdir -p "$build/demo"
  cp -n "$root"/data/demo/* "$build/demo/"
  exec "$velotune" "$build/demo/zzzDemo.vlu"
fi

echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the composer's window" >&2
echo "cannot open; the demo song is played instead." >&2
song="$root/data/demo/zzzDemo.vlu"
wav="$build/zzzDemo.wav"

# Where there is no sound device play says so, and the demo is rendered to a file instead.
if "$velotune" play "$song"; then
  exit 0
fi
echo "Could not play the demo; rendering it to a file instead." >&2

# Rendering: velotune render exits with 3 when samples are missing (the WAV is written anyway).
status=0
"$velotune" render "$song" -o "$wav" || status=$?
if [[ $status -ne 0 && $status -ne 3 ]]; then
  exit "$status"
fi
echo "The demo song is rendered to $wav"
exit "$status"
