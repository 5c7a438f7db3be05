#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
#   bash scripts/fuzz.sh [seconds per target, default 30]
#   bash scripts/fuzz.sh build      (only builds them)
# The corpus kept in tests/fuzz/corpus seeds each run; what a run finds new
# stays in build-fuzz/corpus (copy it into the repository to keep it). Any
# crash, leak or sanitizer report fails the run and leaves the input in
# build-fuzz/findings.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTONALUX_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
[ "$seconds" = build ] && exit 0

# Leaks of the codec libraries beneath the sound file reader are theirs.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# One target per core at a time, each for its full time; the results are
# read in order once all have ended.
jobs=$(nproc)
fuzz_one() {
  local fuzzer=$1 name corpus findings status=0
  name=$(basename "$fuzzer" _fuzz)
  corpus=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    -rss_limit_mb=2048 "$corpus" "tests/fuzz/corpus/$name" >"build-fuzz/$name.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/$name.status"
}
running=()
for fuzzer in build-fuzz/tests/fuzz/*_fuzz; do
  if [ ${#running[@]} -ge "$jobs" ]; then
    wait "${running[0]}" || true
    running=("${running[@]:1}")
  fi
  rm -f "build-fuzz/$(basename "$fuzzer" _fuzz).status"
  fuzz_one "$fuzzer" &
  running+=($!)
done
wait

passed=0
failed=0
for fuzzer in build-fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  log=build-fuzz/$name.log
  findings=build-fuzz/findings/$name
  if [ "$(cat "build-fuzz/$name.status" 2>/dev/null)" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAILED, see $log and $findings" >&2
    grep -E 'ERROR|runtime error|SUMMARY' "$log" | head -n 5 >&2 || true
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
