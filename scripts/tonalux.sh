#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program ("run"), runs
# every test ("test") or makes the Debian package ("package"). Works on
# Debian 12 as root, or as a user with sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

packages=(
  g++ cmake ninja-build pkg-config mold
  qt6-base-dev libgl-dev
  libsndfile1-dev libsoxr-dev aubio-tools libsox-fmt-all
  portaudio19-dev libasound2-dev libpulse-dev
  libgtest-dev libbenchmark-dev libfftw3-dev
  pulseaudio pulseaudio-utils libasound2-plugins sox jackd2
  clang libclang-rt-dev
  fonts-adf-gillius fonts-liberation2
  dpkg-dev file lintian appstream desktop-file-utils xvfb xauth x11-utils xdotool
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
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

# Runs one ctest tree, keeps its counts for the closing line.
passed=0
failed=0
run_ctest() {
  local log
  log=$(mktemp)
  local status=0
  # As many tests at a time as there are cores: the sound tests take the
  # server one at a time (a resource lock), the others run beside them.
  ctest --test-dir "$1" --output-on-failure --timeout 300 -j "$(nproc)" 2>&1 | tee "$log" || status=1
  local line
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -z "$line" ]; then
    echo "ctest in $1 ran no test" >&2
    failed=$((failed + 1))
    return
  fi
  local bad total
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$status" -eq 0 ] || [ "$bad" -gt 0 ] || failed=$((failed + 1))
}

case "${1:-}" in
  run)
    install_missing
    build
    exec build/window/tonalux
    ;;
  test)
    install_missing
    build
    # With the Debian package, checked as a user meets it (the test
    # package_check runs scripts/check-package.sh).
    run_ctest build
    # The same tests under AddressSanitizer and UndefinedBehaviorSanitizer:
    # any report fails its test.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTONALUX_SANITIZE=ON \
      -DTONALUX_BENCH=OFF >/dev/null
    cmake --build build-asan
    run_ctest build-asan
    # Everything that reads outside input, fuzzed for a bounded time.
    if bash scripts/fuzz.sh 30; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
    echo "tonalux: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
  package)
    install_missing
    build
    deb=$(make_package)
    echo "Made $deb; install it with: apt-get install ./$deb"
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
