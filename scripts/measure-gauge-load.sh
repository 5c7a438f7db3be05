#!/usr/bin/env bash
# Measures what the deviation gauge's moving strobe costs at the default
# settings, against a private PulseAudio server: a 442 Hz tone (LA 3 eight
# cents sharp, the stripes move) against a 4410 Hz one (above the keyboard,
# "---": the strobe stands still and the gauge is blank), each twice, in turns,
# in one run, so that both meet the same load of the machine:
#   bash scripts/measure-gauge-load.sh [seconds a turn, default 30] [clock latency in ms, default 200]
# Needs a built tree (cmake --build build). The sound server's clock is as in
# scripts/measure-live-load.sh: at 200 ms its source delivers at the pace the
# recording asks for, as a sound card's does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-30}
latency=${2:-200}
[[ $seconds =~ ^[1-9][0-9]*$ && $latency =~ ^[1-9][0-9]*$ ]] ||
  { echo "usage: $0 [seconds] [clock latency in ms]" >&2; exit 2; }

cmake --build build --target tonalux_live_load >/dev/null
TONALUX_PULSE_CLOCK_MSEC=$latency bash scripts/pulse-test-server.sh start
trap 'kill $(jobs -p) 2>/dev/null || true; bash scripts/pulse-test-server.sh stop' EXIT
set -a
. "${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env"
set +a
echo "server clock at $latency ms"
for turn in 1 2; do
  for tone in 442 4410; do
    sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((seconds + 10)) sine $tone vol 0.5 |
      pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 &
    player=$!
    sleep 1
    echo "turn $turn, tone $tone Hz"
    build/bench/tonalux_live_load "$seconds" default
    kill "$player"
    wait "$player" 2>/dev/null || true
  done
done
