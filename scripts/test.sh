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

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# The readers of outside text under libFuzzer, briefly.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
