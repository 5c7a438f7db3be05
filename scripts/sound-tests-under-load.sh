#!/usr/bin/env bash
# Runs the sound tests again and again while the machine is loaded: two busy
# loops (one per core of a two-core machine) and a loop that writes a file of
# 512 MB and syncs it, over and over. The load stops when the runs end, when
# the script is interrupted, and in any case after a fixed time of its own.
#
#   bash scripts/sound-tests-under-load.sh [runs, default 20] [ctest regex] [build dir]
#
# The regex defaults to the sound tests and the window tests (named window.*), whose
# deadlines must hold on a loaded machine too; the build directory defaults to
# build/ (build it first). Prints one line per run and a closing count; the
# exit status is 0 only when every run passed. ctest gives each program of
# sound tests a server of its own, named after the build tree, so runs of two
# trees on the same machine never meet.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs=${1:-20}
regex=${2:-'Audio|Capture|Live|Rate|Stress|ServerFault|WindowCycle|Pulse|window\.'}
tree=${3:-build}
busy=${TONALUX_LOAD_BUSY:-2}
# Longest the load may outlive this script if it is killed outright.
load_limit=${TONALUX_LOAD_LIMIT:-7200}

[[ -f $tree/CTestTestfile.cmake ]] || {
  echo "no ctest tree in $tree: build it first" >&2
  exit 2
}

work=$(mktemp -d /tmp/tonalux-load.XXXXXX)
load_pids=()
ctest_pid=
stop_load() {
  [[ -n $ctest_pid ]] && kill -TERM "$ctest_pid" 2>/dev/null || true
  for pid in "${load_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${load_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  load_pids=()
  rm -rf -- "$work"
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$busy"); do
  timeout "$load_limit" bash -c 'while :; do :; done' &
  load_pids+=($!)
done
timeout "$load_limit" bash -c '
  while :; do
    dd if=/dev/zero of="$1/load" bs=1M count=512 conv=fsync status=none
    sync
    rm -f "$1/load"
  done' _ "$work" &
load_pids+=($!)

passed=0
failed=0
streak=0
best=0
for run in $(seq "$runs"); do
  log=$work/run-$run.log
  start=$SECONDS
  # In the background, so an interrupt ends the run and the load at once.
  ctest --test-dir "$tree" -R "$regex" --output-on-failure --timeout 120 >"$log" 2>&1 &
  ctest_pid=$!
  if wait "$ctest_pid"; then
    passed=$((passed + 1))
    streak=$((streak + 1))
    ((streak > best)) && best=$streak
    echo "run $run: passed ($(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1), $((SECONDS - start)) s, load $(cut -d' ' -f1 /proc/loadavg))"
  else
    failed=$((failed + 1))
    streak=0
    echo "run $run: FAILED ($((SECONDS - start)) s, load $(cut -d' ' -f1 /proc/loadavg))"
    grep -E '\(Failed\)|\(Timeout\)|Failure|Expected|Which is|actual|  [0-9]+ - ' "$log" | head -n 40 || true
    mkdir -p "$tree/load-failures"
    cp "$log" "$tree/load-failures/run-$run.log"
  fi
done
echo "under load: $passed of $runs runs passed, $failed failed, longest streak $best"
[ "$failed" -eq 0 ]
