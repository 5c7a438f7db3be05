#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program ("run") or
# runs every test ("test"). Works on Debian 12 as root, or as a user with sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  portaudio19-dev libasound2-dev
  libgtest-dev libbenchmark-dev libfftw3-dev
  pulseaudio pulseaudio-utils libasound2-plugins sox
  fonts-adf-gillius fonts-liberation2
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

case "${1:-}" in
  run)
    install_missing
    build
    exec build/window/tonalux
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure --timeout 300
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
