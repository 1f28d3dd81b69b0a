#!/usr/bin/env bash
# Installs the Debian packages Ashgrove builds and tests with (only those missing).
set -euo pipefail
# build: cmake g++ make, pkg-config (finds libsndfile); libraries the CMake files find
# (libcurl and stb for the web seam);
# tests: GoogleTest/GoogleMock, Mono as the save file's reference peer; benchmarks: Google
# Benchmark; demo sounds: sox (scripts/make-demo-sounds.sh); CI's Release build and the
# fuzzer: clang with its runtime libraries (g++'s ThreadSanitizer runtime comes with g++)
packages=(
  cmake g++ make pkg-config python3
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librecast-dev libbullet-dev libtweeny-dev
  libcurl4-openssl-dev libstb-dev
  libsndfile1-dev sox
  mono-runtime mono-mcs
  clang libclang-rt-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
