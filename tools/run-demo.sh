#!/usr/bin/env bash
# `make run`: plays the demo song, or renders it to a WAV file in the build folder and says
# where. Argument: the folder that holds the velotune program (build/bin).
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
song="$root/data/demo/zzzDemo.vlu"
wav="$(dirname "$bin")/zzzDemo.wav"
velotune="$bin/velotune"

# Playing: once velotune has a "play" command, the demo is played through the sound device.
# Where there is no sound device it says so, and the demo is rendered to a file instead.
if "$velotune" play --help >/dev/null 2>&1; then
  if "$velotune" play "$song"; then
    exit 0
  fi
  echo "Could not play the demo; rendering it to a file instead." >&2
fi

# Rendering: velotune render exits with 3 when samples are missing (the WAV is written anyway).
status=0
"$velotune" render "$song" -o "$wav" || status=$?
if [[ $status -ne 0 && $status -ne 3 ]]; then
  exit "$status"
fi
echo "The demo song is rendered to $wav"
exit "$status"
