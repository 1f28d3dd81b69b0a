#!/usr/bin/env bash
# Installs what is missing, builds Ashgrove (Release) and plays the bundled demo game
# from a new game (the data folder of the last demo is removed first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target ashgrove
rm -rf build/demo-data
./build/app/ashgrove play --data-dir build/demo-data --dump build/demo-dump.json "$@"
echo "state dump written to build/demo-dump.json"
