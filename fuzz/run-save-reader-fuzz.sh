#!/bin/sh
# Fuzzes the save file reader for SECONDS seconds with libFuzzer (clang from Debian).
#   fuzz/run-save-reader-fuzz.sh SECONDS
# Builds build-fuzz/ (override with ASHGROVE_FUZZ_BUILD), starts from the seed corpus
# (fuzz/corpus) and the regression corpus (fuzz/regressions); inputs it finds go to
# build-fuzz/fuzz-corpus, failing inputs to build-fuzz/fuzz-artifacts. A failing input,
# once fixed, belongs in fuzz/regressions: the tests replay that folder.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASHGROVE_FUZZ_BUILD:-$root/build-fuzz}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DASHGROVE_FUZZ=ON -DASHGROVE_TESTS=OFF -DASHGROVE_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader -j"$(nproc)"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts"
exec "$build/fuzz/fuzz_save_reader" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1 \
    "$build/fuzz-corpus" "$root/fuzz/corpus" "$root/fuzz/regressions"
