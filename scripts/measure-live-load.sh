#!/usr/bin/env bash
# Measures what a live analysis of a 442 Hz tone costs, at the default and at
# the fastest settings, in both readings, against a private PulseAudio server:
#   bash scripts/measure-live-load.sh [seconds, default 20]
# Needs a built tree (bash scripts/tonalux.sh test, or cmake --build build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-20}

cmake --build build --target tonalux_live_load >/dev/null
bash scripts/pulse-test-server.sh start
trap 'kill $(jobs -p) 2>/dev/null || true; bash scripts/pulse-test-server.sh stop' EXIT
set -a
. "${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env"
set +a
sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((4 * seconds + 40)) sine 442 vol 0.5 |
  pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 &
sleep 1
build/bench/tonalux_live_load "$seconds" default
build/bench/tonalux_live_load "$seconds" fastest
build/bench/tonalux_live_load "$seconds" default fundamental
build/bench/tonalux_live_load "$seconds" fastest fundamental
