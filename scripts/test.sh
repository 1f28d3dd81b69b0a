#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them. Warnings are errors.
#   scripts/test.sh                  Debug build with g++ in build-tests/, every test (ctest)
#   scripts/test.sh --sanitize       the same with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
#   scripts/test.sh --clang-release  Release build with clang++ in build-clang/ (libraries, app, tests), every test
#   scripts/test.sh --tsan           ThreadSanitizer build of the platform and its navigation tests
#                                    (they run navigation builds on worker threads) in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# line tables only (-g1): stack traces keep their files and lines, and the debug builds
# take about a third less time and half the disk; a build for the debugger is configured apart
common=(-DASHGROVE_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1)
case "${1:-}" in
  --sanitize)
    dir=build-asan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DASHGROVE_SANITIZE=ON -DASHGROVE_BENCH=OFF "${common[@]}"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --clang-release)
    dir=build-clang
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DASHGROVE_BENCH=OFF "${common[@]}"
    ;;
  --tsan)
    dir=build-tsan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DASHGROVE_TSAN=ON -DASHGROVE_BENCH=OFF "${common[@]}"
    cmake --build "$dir" -j"$jobs" --target platform_navigation_tests
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$dir/tests/platform_navigation_tests"
    exit 0
    ;;
  "")
    dir=build-tests
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "${common[@]}"
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --clang-release | --tsan]" >&2
    exit 2
    ;;
esac
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
