#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program ("run"), runs
# every test ("test") or makes the Debian package ("package"). Works on
# Debian 12 as root, or as a user with sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

# What the builds need, then what only the tests, the sanitizer build and the
# package check need: the test command installs the second list while the
# optimised build runs. The sanitizers name a report's functions with llvm's
# llvm-symbolizer (package llvm), which clang alone does not bring: without
# it the leak check's suppressions, which match function names, match
# nothing.
build_packages=(
  g++ cmake ninja-build pkg-config mold
  qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools
  libsndfile1-dev libsoxr-dev
  portaudio19-dev libasound2-dev libpulse-dev
  libgtest-dev libbenchmark-dev libfftw3-dev
)
test_packages=(
  aubio-tools libsox-fmt-all
  pulseaudio pulseaudio-utils libasound2-plugins sox jackd2
  clang libclang-rt-dev llvm
  fonts-adf-gillius fonts-liberation2
  dpkg-dev file lintian appstream desktop-file-utils xvfb xauth x11-utils xdotool
)

# Installs those of the packages named that are missing.
updated=0
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if [ "$updated" -eq 0 ]; then
    "${sudo[@]}" apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build
}

# Makes build/package/tonalux_<version>_<arch>.deb from the build in build/
# and prints its path.
make_package() {
  rm -f build/package/tonalux_*.deb
  cpack --config build/CPackConfig.cmake -B build/package >/dev/null
  local debs=(build/package/tonalux_*.deb)
  [ -f "${debs[0]}" ] || { echo "no package made" >&2; return 1; }
  echo "${debs[0]}"
}

# The number of tests a ctest log says it ran, from its last summary line;
# empty when it has none.
tests_in_log() {
  sed -nE 's/.* tests failed out of ([0-9]+).*/\1/p' "$1" | tail -n 1
}

# Runs some of one ctest tree's tests into a log and appends their counts,
# "passed failed", to the counts file:
#   run_ctest <tree> <log> <ctest options...>
counts=
run_ctest() {
  local tree=$1 log=$2
  shift 2
  local status=0
  ctest --test-dir "$tree" --output-on-failure --timeout 300 "$@" >"$log" 2>&1 || status=1
  local bad=0 total
  total=$(tests_in_log "$log")
  if [ -z "$total" ]; then
    echo "ctest in $tree ($*) ran no test" >>"$log"
    total=0
    bad=1
  else
    bad=$(sed -nE 's/.* ([0-9]+) tests failed out of [0-9]+.*/\1/p' "$log" | tail -n 1)
    [ "$status" -eq 0 ] || [ "$bad" -gt 0 ] || bad=1
  fi
  echo "$((total - bad)) $bad" >>"$counts"
}

# Where a program runs a whole suite in one ctest test (gtest-suites/ in
# the tree), its cases are counted one by one: each suite that passed adds
# its cases but the one its ctest test counted already.
count_suite_cases() {
  local tree=$1 xml extra=0 tests
  for xml in "$tree"/gtest-suites/*.xml; do
    [ -e "$xml" ] || continue
    grep -Eq '<testsuites [^>]*failures="0"[^>]*errors="0"' "$xml" || continue
    tests=$(sed -nE 's/.*<testsuites tests="([0-9]+)".*/\1/p' "$xml" | head -n 1)
    extra=$((extra + ${tests:-1} - 1))
  done
  echo "$extra 0" >>"$counts"
}

# Every test of one tree: the sound tests, which mostly wait on their
# servers (one server per program, so up to one test per program at a time),
# beside the others, as many at a time as there are cores.
run_tree() {
  local tree=$1
  rm -rf "$tree/gtest-suites"
  # The cases of each program are listed once, here: two ctest runs that
  # listed them at once would write the same lists together, and one could
  # read a list half written and leave cases out. Every test listed must
  # then have run, in one run or the other.
  local listed
  listed=$(ctest --test-dir "$tree" -N 2>&1 | sed -nE 's/^Total Tests: ([0-9]+)$/\1/p')
  run_ctest "$tree" "$tree/ctest-sound.log" -L sound -j 8 &
  local sound=$!
  run_ctest "$tree" "$tree/ctest-other.log" -LE sound -j "$(nproc)"
  wait "$sound"
  local ran other sound_ran
  other=$(tests_in_log "$tree/ctest-other.log")
  sound_ran=$(tests_in_log "$tree/ctest-sound.log")
  ran=$((${other:-0} + ${sound_ran:-0}))
  if [ "${listed:-0}" -eq 0 ] || [ "$ran" -ne "$listed" ]; then
    echo "$tree: ${listed:-no} tests listed, $ran run" | tee -a "$tree/ctest-other.log" >&2
    echo "0 1" >>"$counts"
  fi
  count_suite_cases "$tree"
  cat "$tree/ctest-other.log" "$tree/ctest-sound.log"
}

# A step timed for the closing lines.
timings=()
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$name: $((SECONDS - start)) s")
}

case "${1:-}" in
  run)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    exec build/window/tonalux
    ;;
  test)
    timed "install" install_missing "${build_packages[@]}"
    counts=$(mktemp)
    install_log=$(mktemp)
    trap 'rm -f "$counts" "$install_log"' EXIT
    # dpkg keeps one core busy at most: on a machine that lacks them, the
    # tests' packages install on the other while the optimised build runs.
    (start=$SECONDS
     install_missing "${test_packages[@]}"
     echo "the tests' packages installed in $((SECONDS - start)) s") >"$install_log" 2>&1 &
    test_install=$!
    timed "optimised build" build
    install_status=0
    wait "$test_install" || install_status=$?
    cat "$install_log"
    timings+=("$(tail -n 1 "$install_log") (beside the build)")
    [ "$install_status" -eq 0 ] || { echo "installing the tests' packages failed" >&2; exit 1; }
    # The tests of the optimised build, with the Debian package checked as a
    # user meets it (the test package_check), while the same tests build under
    # AddressSanitizer and UndefinedBehaviorSanitizer with clang, at a lower
    # priority so the tests keep the processor they ask for.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTONALUX_SANITIZE=ON \
      -DTONALUX_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    start=$SECONDS
    nice -n 10 cmake --build build-asan >build-asan-build.log 2>&1 &
    asan_build=$!
    # The fuzzing targets build meanwhile too, so that their runs need not
    # wait for a build of their own after the sanitizer build;
    # they run once the sanitizer build is done (the file "go" says so),
    # beside its tests: everything that reads outside input, fuzzed for a
    # bounded time.
    fuzz_start=$SECONDS
    go=$(mktemp -u)
    trap 'rm -f "$counts" "$install_log" "$go"' EXIT
    (status=1
     if nice -n 10 bash scripts/fuzz.sh build; then
       while [ ! -e "$go" ] && kill -0 $$ 2>/dev/null; do sleep 1; done
       [ -e "$go" ] && nice -n 10 bash scripts/fuzz.sh 30 && status=0
     fi
     [ "$status" -eq 0 ] && echo "1 0" >>"$counts" || echo "0 1" >>"$counts") >build-fuzz.log 2>&1 &
    fuzz=$!
    timed "optimised tests" run_tree build
    asan_status=0
    wait "$asan_build" || asan_status=$?
    timings+=("sanitizer build (beside the tests): $((SECONDS - start)) s")
    cat build-asan-build.log
    [ "$asan_status" -eq 0 ] || { echo "the sanitizer build failed" >&2; exit 1; }
    # The sanitizer build's tests (any report fails its test), with the
    # fuzzing beside them.
    touch "$go"
    timed "sanitizer tests" run_tree build-asan
    wait "$fuzz"
    timings+=("fuzzing, its build included (beside the tests): $((SECONDS - fuzz_start)) s")
    cat build-fuzz.log
    passed=0
    failed=0
    while read -r p f; do
      passed=$((passed + p))
      failed=$((failed + f))
    done <"$counts"
    printf '%s\n' "${timings[@]}"
    echo "tonalux: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
  package)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    deb=$(make_package)
    echo "Made $deb; install it with: apt-get install ./$deb"
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
