#!/usr/bin/env bash
# The composer as a user runs it: the real velotune binary in a window on a virtual display
# (Xvfb), its sound going to SDL's dummy output, on the demo song. Reports
#  - the time from the program's start to its first sound buffer of the song queued ("playing"
#    after "loaded" in its transcript), best and median of RUNS starts, and against it the time
#    velotune info takes to read the same song (a start without window or sound);
#  - the processor time the running composer takes over 10 s, as a share of one core, while
#    the demo plays and after Space has stopped it (goals: under 5 % and under 1 %), its MIDI
#    input on (the default); stopped once more with its MIDI port on a private JACK server,
#    where jackd is installed;
#  - its peak resident memory with the demo (VmHWM).
# Usage: composer_bench.sh BIN_FOLDER [RUNS]. Nothing is asserted; the figures are printed.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/support/xvfb.sh"
need_tools Xvfb xdotool

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"

export HOME=$work/home XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy VELOTUNE_TRANSCRIPT=1
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR VELOTUNE_SESSION SDL_VIDEODRIVER
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
song=$HOME/Documents/Velotune/zzzDemo.vlu
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits (a minute at most) for a line in the log, polled.
wait_for() {
  local _
  for _ in $(seq 6000); do
    grep -qxF "$1" "$work/log" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "velotune ended before \"$1\"" >&2; cat "$work/log" "$work/err" >&2; exit 1; }
    sleep 0.01
  done
  echo "no \"$1\" within a minute" >&2
  exit 1
}
start() {
  "$bin/velotune" >"$work/log" 2>"$work/err" &
  pid=$!
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
share() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'; }

# The first start copies the demo into the songs folder; the starts measured are the later ones.
start
wait_for "playing"
stop

startup=()
peer=()
for _ in $(seq "$runs"); do
  t0=$(now_ms)
  start
  wait_for "loaded $song"
  wait_for "playing"
  startup+=($(($(now_ms) - t0)))
  stop
  t0=$(now_ms)
  "$bin/velotune" info "$song" >/dev/null
  peer+=($(($(now_ms) - t0)))
done
best=$(printf '%s\n' "${startup[@]}" | sort -n | head -1)
mid=$(printf '%s\n' "${startup[@]}" | median)
peer_best=$(printf '%s\n' "${peer[@]}" | sort -n | head -1)
peer_mid=$(printf '%s\n' "${peer[@]}" | median)
echo "start to the first buffer of the song: best $best ms, median $mid ms ($runs starts)"
echo "velotune info of the same song:        best $peer_best ms, median $peer_mid ms"
awk -v a="$mid" -v b="$peer_mid" 'BEGIN { if (b > 0) printf "ratio (median):                        %.1f\n", a / b }'

seconds=10
start
wait_for "playing"
window=$(xdotool search --sync --name '^Velotune - zzzDemo$' | head -1)
sleep 1
t=$(cpu_ticks)
sleep "$seconds"
playing=$(($(cpu_ticks) - t))
xdotool windowfocus --sync "$window" key space
wait_for "stopped"
sleep 1
t=$(cpu_ticks)
sleep "$seconds"
stopped=$(($(cpu_ticks) - t))
peak=$(awk '/VmHWM/ { print $2, $3 }' "/proc/$pid/status")
stop
echo "processor time over ${seconds} s, playing: $(share "$playing" "$seconds") of one core (goal under 5 %)"
echo "processor time over ${seconds} s, stopped: $(share "$stopped" "$seconds") of one core (goal under 1 %)"
echo "  (MIDI input on, no JACK server: the composer looks for one every second)"
echo "peak resident memory with the demo:     $peak"

# Stopped again, with MIDI input on a JACK port: a private JACK server (dummy driver, no
# real-time scheduling, 256-frame periods at 44100 Hz: 172 process cycles a second).
if command -v jackd >/dev/null; then
  export JACK_DEFAULT_SERVER=velotune-bench-$$
  jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$work/jackd.log" 2>&1 &
  jack=$!
  start
  wait_for "playing"
  for _ in $(seq 60); do
    grep -qxF "MIDI input on JACK port velotune:midi_in" "$work/log" && break
    sleep 1
  done
  if grep -qxF "MIDI input on JACK port velotune:midi_in" "$work/log"; then
    window=$(xdotool search --sync --name '^Velotune - zzzDemo$' | head -1)
    xdotool windowfocus --sync "$window" key space
    wait_for "stopped"
    sleep 1
    t=$(cpu_ticks)
    sleep "$seconds"
    joined=$(($(cpu_ticks) - t))
    echo "processor time over ${seconds} s, stopped, MIDI input on JACK port velotune:midi_in: $(share "$joined" "$seconds") of one core (goal under 1 %)"
  else
    echo "the composer did not join the private JACK server: $(cat "$work/jackd.log")"
  fi
  stop
  kill "$jack" 2>/dev/null || true
  wait "$jack" 2>/dev/null || true
  unset JACK_DEFAULT_SERVER
else
  echo "no jackd: the idle share with a JACK MIDI port is not measured"
fi
