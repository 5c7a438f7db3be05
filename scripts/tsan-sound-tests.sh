#!/usr/bin/env bash
# Builds the sound tests under ThreadSanitizer (build-tsan/) and runs them
# once against a private PulseAudio server; ThreadSanitizer's reports go to
# build-tsan/tsan.log.* and a summary is printed. Not part of the test
# command: the libraries below the capture (Qt, PortAudio, ALSA, libpulse)
# are not built for ThreadSanitizer, so its reports need reading, not
# counting.
#
#   bash scripts/tsan-sound-tests.sh [gtest filter, default all]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
filter=${1:-*}

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONALUX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
programs=(tonalux_capture_tests tonalux_capture_live_tests tonalux_capture_fault_tests tonalux_sound_stress_tests
  tonalux_server_fault_tests)
cmake --build build-tsan --target "${programs[@]}"
rm -f build-tsan/tsan.log.*

bash scripts/pulse-test-server.sh start
trap 'bash scripts/pulse-test-server.sh stop' EXIT
# Reports do not fail a test here (exitcode=0): they are listed below.
export TSAN_OPTIONS="log_path=$PWD/build-tsan/tsan.log second_deadlock_stack=1 exitcode=0" QT_QPA_PLATFORM=offscreen
# shellcheck source=scripts/test-server-lib.sh
. scripts/test-server-lib.sh
# The server script restarts the server when a test killed it.
after_test() { bash scripts/pulse-test-server.sh start >/dev/null; }
for program in "${programs[@]}"; do
  run_each_test tsan "build-tsan/tests/capture/$program" "$filter" build-tsan/last.log
done
reports=$(cat build-tsan/tsan.log.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer' || true)
echo "tsan: $reports reports in build-tsan/tsan.log.*, by where they were found:"
cat build-tsan/tsan.log.* 2>/dev/null | grep '^SUMMARY' | sed 's/ (pid=[0-9]*)//' | sort | uniq -c | sort -rn
# A report whose racing accesses are made by this program's own code: the
# first frame of an access below ThreadSanitizer's own interceptors (memcpy,
# malloc, pthread_mutex_lock, ...) is ours. Deeper frames of ours only say
# which of our calls led into a library.
ours=$(cat build-tsan/tsan.log.* 2>/dev/null | awk '
  /^WARNING: ThreadSanitizer/ { counted = 0 }
  /^  (Read|Write|Atomic|Previous)/ { access = 1; next }
  /^  [A-Z]/ { access = 0 }
  access && /^    #[0-9]+ / {
    if ($0 ~ /libsanitizer/) next
    if (!counted && $0 ~ /tonalux::|\/capture\/|\/control\//) { n++; counted = 1 }
    access = 0
  }
  END { print n + 0 }')
echo "tsan: $ours reports with this program's code in the racing accesses"
[[ $tests_failed -eq 0 ]]
