#!/usr/bin/env bash
# What the pitch curve window costs a live analysis at the default settings:
# the measuring program runs in turns with the window closed, open, and open
# with its spectrogram, against one private sound server playing a tone, and
# prints each run's share of one core (the process's, the window thread's
# and the capture threads'), then the closed window's median share and the
# median of each turn's difference to its closed run. Taking turns in one
# run is what tells the window's cost from the machine's own noise.
#
#   bash scripts/measure-curve-load.sh [seconds, default 15] [turns, default 5] [clock latency in ms, default 200]
#
# Needs a built tree (cmake --build build). TONALUX_SERVER_SCRIPT names
# another private server's script (scripts/pipewire-test-server.sh for
# PipeWire); the PulseAudio one by default.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-15}
turns=${2:-5}
latency=${3:-200}
[[ $seconds =~ ^[1-9][0-9]*$ && $turns =~ ^[1-9][0-9]*$ && $latency =~ ^[1-9][0-9]*$ ]] ||
  { echo "usage: $0 [seconds] [turns] [clock latency in ms]" >&2; exit 2; }

server=${TONALUX_SERVER_SCRIPT:-scripts/pulse-test-server.sh}
cmake --build build --target tonalux_live_load >/dev/null
TONALUX_PULSE_CLOCK_MSEC=$latency bash "$server" start
trap 'kill $(jobs -p) 2>/dev/null || true; bash "$server" stop' EXIT
set -a
. "${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env"
set +a
sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((turns * 3 * (seconds + 4) + 10)) sine 442 vol 0.5 |
  pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 2>/dev/null &
sleep 1
results=$(mktemp)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -f "$results"; bash "$server" stop' EXIT
echo "server clock at $latency ms; turn, window: process, window thread, capture threads (% of one core)"
for turn in $(seq "$turns"); do
  for curve in closed curve spectrogram; do
    words=(moving)
    [[ $curve != closed ]] && words+=("$curve")
    out=$(build/bench/tonalux_live_load "$seconds" default peak pulse "${words[@]}" 2>/dev/null | tr '\n' ' ')
    total=$(grep -o '= [0-9.]*% of one core' <<<"$out" | grep -o '[0-9.]*' || echo -)
    window=$(grep -o 'window [0-9.]*%' <<<"$out" | grep -o '[0-9.]*' || echo -)
    capture=$(grep -o 'capture [0-9.]*%' <<<"$out" | grep -o '[0-9.]*' || echo -)
    printf '%d %-11s: process %s, window %s, capture %s\n' "$turn" "$curve" "$total" "$window" "$capture" | tee -a "$results"
  done
done
# Each turn's difference to its own closed run, and their medians.
awk '
  {
    kind = $2; sub(/:$/, "", kind)
    match($0, /process [0-9.]+/); value = substr($0, RSTART + 8, RLENGTH - 8)
    share[$1, kind] = value; turns = $1
  }
  function median(list,   a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  END {
    for (t = 1; t <= turns; t++) {
      closed = closed " " share[t, "closed"]
      curve = curve " " (share[t, "curve"] - share[t, "closed"])
      spectrogram = spectrogram " " (share[t, "spectrogram"] - share[t, "closed"])
    }
    printf "median over %d turns: closed %.2f%% of one core; curve open %+.2f, with its spectrogram %+.2f\n",
      turns, median(closed), median(curve), median(spectrogram)
  }' "$results"
