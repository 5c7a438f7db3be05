#!/usr/bin/env bash
# Measures what a live analysis of a 442 Hz tone costs, at the default and at
# the fastest settings, in both readings, through both captures (the sound
# server's own client and PortAudio, one after the other for each setting),
# against a private PulseAudio server; then how long a change of tone takes
# to light its key, through both captures. Each run prints, besides the
# process's share of a core, the share of its window's thread, of the
# capture's own threads and of the rest; the default settings in the
# fundamental reading run once more with the cents gauge's strobe held still
# by the measuring program, and the end gives the animation's share apart
# (the moving run's less the still one's: the window thread's, where it
# runs, and the total's, which the other threads' noise blurs) and the
# capture's share without it:

#   bash scripts/measure-live-load.sh [seconds, default 20] [clock latency in ms, default 200] [tone changes, default 20]
# Needs a built tree (bash scripts/tonalux.sh test, or cmake --build build).
#
# The test server's source is the monitor of a null sink, so it hands sound
# over at the pace of the streams played into the sink: the server's clock
# stream and the tone (queued a second ahead, so that a busy machine never
# lets it run dry). With the clock at 200 ms the source delivers at the pace
# the recording asks for, as a microphone on a sound card does. With the
# clock at 20 ms, as the sound tests have it, it delivers every 5 ms whatever
# the recording asks for, and the sound server's client thread in the program
# wakes for each of those pieces: figures for such a server, not for a sound
# card.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-20}
latency=${2:-200}
changes=${3:-20}
[[ $seconds =~ ^[1-9][0-9]*$ && $latency =~ ^[1-9][0-9]*$ && $changes =~ ^[1-9][0-9]*$ ]] ||
  { echo "usage: $0 [seconds] [clock latency in ms] [tone changes]" >&2; exit 2; }

cmake --build build --target tonalux_live_load tonalux_tone_latency >/dev/null
TONALUX_PULSE_CLOCK_MSEC=$latency bash scripts/pulse-test-server.sh start
trap 'kill $(jobs -p) 2>/dev/null || true; bash scripts/pulse-test-server.sh stop' EXIT
set -a
. "${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env"
set +a
sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((8 * seconds + 80)) sine 442 vol 0.5 |
  pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 &
sleep 1
echo "server clock at $latency ms"
results=$(mktemp)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -f "$results"; bash scripts/pulse-test-server.sh stop' EXIT
for run in "default peak" "fastest peak" "default fundamental" "fastest fundamental" "default fundamental still"; do
  for capture in pulse portaudio; do
    # shellcheck disable=SC2086 # the run's words are its arguments
    set -- $run
    build/bench/tonalux_live_load "$seconds" "$1" "$2" "$capture" ${3:+"$3"} | tee -a "$results"
  done
done
# The default settings in the fundamental reading, moving and still, per
# capture: the process's share (from the first line of each run) and the
# window thread's and the capture threads' (from the second).
awk '
  /^(sound server|PortAudio), default settings .*fundamental reading/ {
    path = /^PortAudio/ ? "PortAudio" : "sound server"
    match($0, /= [0-9.]+% of one core/); total = substr($0, RSTART + 2, RLENGTH - 15) + 0
    next
  }
  /^  threads / && total != "" {
    key = path (/held still/ ? " still" : " moving")
    match($0, /window [0-9.]+%/); W[key] = substr($0, RSTART + 7, RLENGTH - 8) + 0
    match($0, /capture [0-9.]+%/); C[key] = substr($0, RSTART + 8, RLENGTH - 9) + 0
    T[key] = total
    total = ""
  }
  function ratio(a, b) { return b > 0 ? sprintf("%.0f%%", 100 * a / b) : "-" }
  END {
    print "default settings, fundamental reading, share of one core, strobe moving (held still):"
    n = split("sound server,PortAudio", paths, ",")
    for (i = 1; i <= n; i++) {
      m = paths[i] " moving"; s = paths[i] " still"
      if (!(m in T) || !(s in T)) continue
      printf "  %s: total %.2f%% (%.2f%%), window thread %.2f%% (%.2f%%), capture threads %.2f%% (%.2f%%); the strobe animation %.2f%% on the window thread, %.2f%% of the total\n",
        paths[i], T[m], T[s], W[m], W[s], C[m], C[s], W[m] - W[s], T[m] - T[s]
    }
    if (("sound server moving" in T) && ("PortAudio moving" in T) && ("sound server still" in T) && ("PortAudio still" in T))
      printf "  sound server / PortAudio: total %s (%s), capture threads %s (%s)\n",
        ratio(T["sound server moving"], T["PortAudio moving"]), ratio(T["sound server still"], T["PortAudio still"]),
        ratio(C["sound server moving"], C["PortAudio moving"]), ratio(C["sound server still"], C["PortAudio still"])
  }' "$results"
# The tone change brings its own player.
kill $(jobs -p) 2>/dev/null || true
wait 2>/dev/null || true
for capture in pulse portaudio; do
  build/bench/tonalux_tone_latency "$changes" "$capture"
done
