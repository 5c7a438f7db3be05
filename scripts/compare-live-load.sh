#!/usr/bin/env bash
# Two builds of the live measuring program in turns against one private
# sound server, at the default settings in the fundamental reading, strobe
# moving and held still: the way to tell a change's effect on the processor
# share from the machine's own noise, which moves a single figure by more
# than most changes do.
#
#   bash scripts/compare-live-load.sh BEFORE AFTER [seconds, default 15] [turns, default 3] [clock latency in ms, default 200]
#
# BEFORE and AFTER are tonalux_live_load programs (build/bench/tonalux_live_load
# of two trees, or a copy kept from before a change). Prints one line per run:
# the turn, which program, moving or still, and the process's, the window
# thread's and the capture threads' shares of one core.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[[ $# -ge 2 && -x $1 && -x $2 ]] ||
  { echo "usage: $0 BEFORE AFTER [seconds] [turns] [clock latency in ms]" >&2; exit 2; }
before=$1
after=$2
seconds=${3:-15}
turns=${4:-3}
latency=${5:-200}
[[ $seconds =~ ^[1-9][0-9]*$ && $turns =~ ^[1-9][0-9]*$ && $latency =~ ^[1-9][0-9]*$ ]] ||
  { echo "usage: $0 BEFORE AFTER [seconds] [turns] [clock latency in ms]" >&2; exit 2; }

TONALUX_PULSE_CLOCK_MSEC=$latency bash scripts/pulse-test-server.sh start
trap 'kill $(jobs -p) 2>/dev/null || true; bash scripts/pulse-test-server.sh stop' EXIT
set -a
. "${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env"
set +a
# Each run takes its seconds and a two-second warm-up, and a moment to start.
sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((turns * 4 * (seconds + 4) + 10)) sine 442 vol 0.5 |
  pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 2>/dev/null &
sleep 1
echo "server clock at $latency ms; turn, program, strobe: process, window thread, capture threads (% of one core)"
for turn in $(seq "$turns"); do
  for name in before after; do
    program=$before
    [[ $name == after ]] && program=$after
    for strobe in moving still; do
      words=()
      [[ $strobe == still ]] && words=(still)
      out=$("$program" "$seconds" default fundamental pulse "${words[@]}" 2>/dev/null | tr '\n' ' ')
      total=$(grep -o '= [0-9.]*% of one core' <<<"$out" | grep -o '[0-9.]*' || echo -)
      window=$(grep -o 'window [0-9.]*%' <<<"$out" | grep -o '[0-9.]*' || echo -)
      capture=$(grep -o 'capture [0-9.]*%' <<<"$out" | grep -o '[0-9.]*' || echo -)
      printf '%d %-6s %-6s: process %s, window %s, capture %s\n' "$turn" "$name" "$strobe" "$total" "$window" "$capture"
    done
  done
done
