#!/usr/bin/env bash
# Runs the live sound tests once against PipeWire's PulseAudio server
# (scripts/pipewire-test-server.sh: pipewire, WirePlumber and pipewire-pulse
# on a session bus of their own) instead of PulseAudio: the capture through
# the sound server's client and through PortAudio (ALSA's pulse plugin), the
# stress cases and the window's live tests. Each test in a process of its
# own, as ctest runs them; tests that restart the server restart PipeWire.
#
#   bash scripts/pipewire-sound-tests.sh [gtest filter, default all] [build dir, default build]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
filter=${1:-*}
tree=${2:-build}
export TONALUX_SERVER_SCRIPT=$PWD/scripts/pipewire-test-server.sh QT_QPA_PLATFORM=offscreen
# shellcheck source=scripts/test-server-lib.sh
. scripts/test-server-lib.sh

cmake --build "$tree" --target tonalux_capture_tests tonalux_capture_live_tests tonalux_sound_stress_tests \
  tonalux_server_fault_tests window_live_test >/dev/null
"$TONALUX_SERVER_SCRIPT" start
trap '"$TONALUX_SERVER_SCRIPT" stop' EXIT
# A failed test may have left the server down or frozen.
after_test() {
  if (($1 != 0)); then
    "$TONALUX_SERVER_SCRIPT" start >/dev/null || echo "pipewire: the server did not start again"
  fi
}
for program in tests/capture/tonalux_capture_tests tests/capture/tonalux_capture_live_tests \
  tests/capture/tonalux_sound_stress_tests tests/capture/tonalux_server_fault_tests tests/window/window_live_test; do
  run_each_test pipewire "$tree/$program" "$filter" "$tree/pipewire-last.log"
done
echo "pipewire: $tests_passed passed, $tests_failed failed"
[[ $tests_failed -eq 0 ]]
