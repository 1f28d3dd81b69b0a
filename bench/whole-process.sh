#!/bin/bash
# Whole-process timings, each command run RUNS times (default 5), min and median of the
# wall-clock time and the peak resident size (from /usr/bin/time -v when it is there):
#   - `ashgrove save show` of a generated save file of about 15 MB, against Mono reading
#     the same file with the platform's binary formatter and printing it as JSON
#     (tests/nrbf/mono/SaveMirror.exe show), and `ashgrove save write` of that JSON;
#   - the hour-long demo run (`ashgrove run data/demo/level1.scene.json --script
#     data/demo/level1.script.json --seconds 3600`).
#   bench/whole-process.sh [BUILD_DIR] [RUNS]     (default build-rel, a Release build;
#   ASHGROVE_BIN=path/to/ashgrove times another binary with the same Mono mirror)
# The save file is written by Mono (Samples.Big with 27,000 producers, 2700 craft items
# and 1350 survivors: 14.9 MB), so Mono is needed; without it only the demo run is timed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-rel}" && pwd)
runs=${2:-5}
ashgrove=${ASHGROVE_BIN:-$build/app/ashgrove}  # ASHGROVE_BIN: time another binary (an older build)
mirror=$build/tests/nrbf/mono
work=$(mktemp -d "${TMPDIR:-/tmp}/ashgrove-whole-XXXXXX")
trap 'rm -rf "$work"' EXIT

# runs "$@" $runs times; prints "min median peak-RSS". $fresh, when set, is a folder
# removed before each run (outside the timed part), so every run starts alike.
fresh=
timed() {
    local times=() rss=0 t0 t1 r
    for ((i = 0; i < runs; i++)); do
        [ -z "$fresh" ] || rm -rf "$fresh"
        if [ -x /usr/bin/time ]; then
            t0=$(date +%s%N)
            /usr/bin/time -f "%M" -o "$work/rss" "$@" > "$work/out" 2> "$work/err" || { cat "$work/err" >&2; return 1; }
            t1=$(date +%s%N)
            r=$(tail -1 "$work/rss")
            ((r > rss)) && rss=$r
        else
            t0=$(date +%s%N)
            "$@" > "$work/out" 2> "$work/err" || { cat "$work/err" >&2; return 1; }
            t1=$(date +%s%N)
        fi
        times+=($(((t1 - t0) / 1000000)))
    done
    local sorted=($(printf '%s\n' "${times[@]}" | sort -n))
    echo "${sorted[0]} ${sorted[$((runs / 2))]} $rss"
}

report() {  # name min median rss
    printf '%-34s min %8.3f s   median %8.3f s   peak RSS %7.1f MB\n' "$1" "$(echo "$2/1000" | bc -l)" \
        "$(echo "$3/1000" | bc -l)" "$(echo "$4/1024" | bc -l)"
}

echo "machine: $(nproc) cores; $runs runs each; $(date -u +%FT%TZ)"
cd "$root"
# a fresh data folder each run: the run saves at its end, and a second run in the same folder
# would go on from that save (a longer game) instead of starting the level
fresh=$work/data
read -r dmin dmed drss < <(timed "$ashgrove" run data/demo/level1.scene.json --script data/demo/level1.script.json \
    --seconds 3600 --quiet --data-dir "$work/data")
fresh=
report "demo run, 3600 s simulated" "$dmin" "$dmed" "$drss"
printf '%-34s %.0fx real time (min)\n' "" "$(echo "3600000/$dmin" | bc -l)"

if ! command -v mono > /dev/null || [ ! -f "$mirror/SaveMirror.exe" ]; then
    echo "mono or $mirror/SaveMirror.exe missing: save timings skipped"
    exit 0
fi
mono "$mirror/SaveMirror.exe" big 27000 2700 1350 "$work/SavedData"
bytes=$(stat -c %s "$work/SavedData")
echo "save file: $bytes bytes"
read -r smin smed srss < <(timed "$ashgrove" save show "$work/SavedData")
cp "$work/out" "$work/save.json"
report "ashgrove save show" "$smin" "$smed" "$srss"
read -r wmin wmed wrss < <(timed "$ashgrove" save write "$work/save.json" "$work/Written")
report "ashgrove save write" "$wmin" "$wmed" "$wrss"
read -r mmin mmed mrss < <(timed mono "$mirror/SaveMirror.exe" show "$work/SavedData")
report "mono read and print" "$mmin" "$mmed" "$mrss"
printf 'save show: %.1fx faster than mono (medians), peak RSS %.2fx the file\n' \
    "$(echo "$mmed/$smed" | bc -l)" "$(echo "$srss*1024/$bytes" | bc -l)"
printf 'save write: %.2fx the time of save show (medians)\n' "$(echo "$wmed/$smed" | bc -l)"
