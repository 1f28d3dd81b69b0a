#!/usr/bin/env bash
# Installs what is missing, builds Ashgrove (Release) and runs the bundled demo level.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target ashgrove
./build/app/ashgrove play --data-dir build/demo-data --dump build/demo-dump.json "$@"
echo "state dump written to build/demo-dump.json"
