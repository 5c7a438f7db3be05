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

cmake --build "$tree" --target tonalux_capture_tests tonalux_sound_stress_tests window_live_test >/dev/null
"$TONALUX_SERVER_SCRIPT" start
trap '"$TONALUX_SERVER_SCRIPT" stop' EXIT
passed=0
failed=0
for program in tests/capture/tonalux_capture_tests tests/capture/tonalux_sound_stress_tests tests/window/window_live_test; do
  for test in $("$tree/$program" --gtest_list_tests --gtest_filter="$filter" |
      awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
    if "$tree/$program" --gtest_filter="$test" >"$tree/pipewire-last.log" 2>&1; then
      echo "pipewire: $test passed"
      passed=$((passed + 1))
    else
      echo "pipewire: $test FAILED"
      grep -E 'Failure|Expected|Which is|actual' "$tree/pipewire-last.log" | head -n 10 || true
      failed=$((failed + 1))
      # A failed test may have left the server down or frozen.
      "$TONALUX_SERVER_SCRIPT" start >/dev/null || echo "pipewire: the server did not start again"
    fi
  done
done
echo "pipewire: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
