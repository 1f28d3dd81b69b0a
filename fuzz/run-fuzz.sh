#!/bin/sh
# Fuzzes one target with libFuzzer (clang from Debian):
#   fuzz/run-fuzz.sh save|scene SECONDS [libFuzzer options, e.g. -runs=1000000 -jobs=3 -workers=3]
# save: the save file reader (seeds fuzz/corpus, fuzz/regressions); scene: the scene
# loader on scene files, designer data and run scripts (fuzz/scene-corpus,
# fuzz/scene-regressions). Builds build-fuzz/ (override with ASHGROVE_FUZZ_BUILD); inputs
# it finds go to build-fuzz/fuzz-corpus-TARGET, failing ones to build-fuzz/fuzz-artifacts.
# A failing input, once fixed, belongs in the regression folder: the tests replay it.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 save|scene SECONDS [libFuzzer options]" >&2
    exit 2
fi
which=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASHGROVE_FUZZ_BUILD:-$root/build-fuzz}
case $which in
    save) target=fuzz_save_reader seeds="$root/fuzz/corpus $root/fuzz/regressions" max_len=65536 ;;
    scene) target=fuzz_scene_loader seeds="$root/fuzz/scene-corpus $root/fuzz/scene-regressions" max_len=131072 ;;
    *) echo "$0: no target $which (save or scene)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DASHGROVE_FUZZ=ON -DASHGROVE_TESTS=OFF -DASHGROVE_BENCH=OFF >/dev/null
cmake --build "$build" --target "$target" -j"$(nproc)"
mkdir -p "$build/fuzz-corpus-$which" "$build/fuzz-artifacts"
# shellcheck disable=SC2086
exec "$build/fuzz/$target" -max_total_time="$seconds" -max_len=$max_len -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1 "$@" \
    "$build/fuzz-corpus-$which" $seeds
