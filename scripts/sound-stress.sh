#!/usr/bin/env bash
# The sound stress cases at full length against a private PulseAudio server:
# 50 cycles of analyse, kill the server, restart it (resident memory and open
# files compared with the first cycle), the recording moved to another
# source, the sources removed, the server paused for a second at a time.
#
#   bash scripts/sound-stress.sh [cycles, default 50] [build dir, default build]
#
# Prints the lines starting with "stress:" and gtest's verdict. The test
# command runs the same cases with 3 cycles. Set TONALUX_PULSE_DIR to keep the
# server apart from another one on the same machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cycles=${1:-50}
tree=${2:-build}

cmake --build "$tree" --target tonalux_sound_stress_tests tonalux_server_fault_tests >/dev/null
bash scripts/pulse-test-server.sh start
trap 'bash scripts/pulse-test-server.sh stop' EXIT
status=0
for program in tonalux_sound_stress_tests tonalux_server_fault_tests; do
  set +e
  TONALUX_STRESS_CYCLES=$cycles QT_QPA_PLATFORM=offscreen \
    "$tree/tests/capture/$program" 2>&1 |
    grep -E '^stress:|^\[ *(OK|FAILED|PASSED) *\]|Failure|Expected|Which is|actual'
  codes=("${PIPESTATUS[@]}")
  set -e
  [ "${codes[0]}" -eq 0 ] || status=1
done
exit "$status"
