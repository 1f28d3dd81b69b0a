#!/usr/bin/env bash
# Builds a profile-guided Release `ashgrove` (g++ only) in BUILD_DIR (default build-pgo):
#   1. an instrumented build (ASHGROVE_PGO=GENERATE),
#   2. training runs that write its profile: the demo game played out, an hour of level 1
#      with its script, ten minutes of level 2, and a save shown as JSON and written back,
#   3. the same build folder built again from that profile (ASHGROVE_PGO=USE).
# The runs of the trained binary are the same, bit for bit, as those of a plain build:
# the script checks that on the hour of level 1 against a plain Release build of the same
# sources when PLAIN_BUILD (a build folder with app/ashgrove) is given.
#   scripts/build-pgo.sh [BUILD_DIR]      then BUILD_DIR/app/ashgrove
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-pgo}
mkdir -p "$build"
build=$(cd "$build" && pwd)
profile=$build/pgo-profile
jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/ashgrove-pgo-XXXXXX")
trap 'rm -rf "$work"' EXIT

configure() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DASHGROVE_TESTS=OFF -DASHGROVE_BENCH=OFF \
        -DASHGROVE_PGO="$1" -DASHGROVE_PGO_DIR="$profile" > "$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
}

echo "== instrumented build"
rm -rf "$profile"
configure GENERATE
cmake --build "$build" -j"$jobs" --target ashgrove

echo "== training runs"
bin=$build/app/ashgrove
data=$root/data/demo
"$bin" play --quiet --data-dir "$work/play" > /dev/null
"$bin" run "$data/level1.scene.json" --script "$data/level1.script.json" --seconds 3600 --quiet \
    --data-dir "$work/l1" > /dev/null
"$bin" run "$data/level2.scene.json" --seconds 600 --quiet --data-dir "$work/l2" > /dev/null
"$bin" save show "$work/l1/SavedData" > "$work/save.json"
"$bin" save write "$work/save.json" "$work/SavedData.again" > /dev/null
ls "$profile"/*.gcda > /dev/null 2>&1 || { echo "build-pgo: the training runs wrote no profile into $profile" >&2; exit 1; }

echo "== build from the profile"
configure USE
# every object is compiled again with the profile (the instrumented ones must not stay)
cmake --build "$build" -j"$jobs" --target ashgrove --clean-first

if [ -n "${PLAIN_BUILD:-}" ]; then
    echo "== the same run, bit for bit, as $PLAIN_BUILD/app/ashgrove"
    for which in plain pgo; do
        b=$bin
        [ "$which" = plain ] && b=$PLAIN_BUILD/app/ashgrove
        rm -rf "$work/cmp"
        "$b" run "$data/level1.scene.json" --script "$data/level1.script.json" --seconds 3600 --quiet \
            --data-dir "$work/cmp" --dump "$work/dump.$which" > /dev/null
    done
    cmp "$work/dump.plain" "$work/dump.pgo"
    echo "dumps identical"
fi
echo "profile-guided build: $bin"
