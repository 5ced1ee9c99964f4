#!/usr/bin/env bash
# Installs what is missing, checks that every file compiles on its own, then builds and runs every
# test: the whole project under ASan+UBSan with the window tests on a virtual display and a private
# D-Bus, the tests that start threads under TSan, then the fuzz targets briefly. Every test has a
# time limit (the test presets), so a hang fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# A file that misses an include, which the batches of files below hide, fails here first.
cmake --preset asan >/dev/null
scripts/compile-each-file.sh "$jobs" build/asan

cmake --build --preset asan -j "$jobs"
# A failed test whose own output shows LeakSanitizer's exit check dying on its own runs once more.
scripts/ctest-leak-rerun.sh build/asan \
  tests/support/with-xvfb.sh dbus-run-session -- ctest --preset asan -j "$jobs"

# The tests that start threads, under TSan. It is also CI's one GCC build, optimized as the release
# build is (-O2, asserts kept) and with warnings as errors: GCC gives some warnings only when it
# optimizes (-Wmaybe-uninitialized, -Wdangling-pointer, -Warray-bounds), and this build shows them for
# the libraries and the threads' tests it compiles anyway, where a build of its own would compile
# every file once more. Every preset here treats warnings as errors.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# The readers of outside text under libFuzzer, briefly.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
