#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the whole project under ASan+UBSan with the
# window tests on a virtual display and a private D-Bus, the tests that start threads under TSan,
# then the fuzz targets briefly. Every test has a time limit (the test presets), so a hang fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
asan_tests() { tests/support/with-xvfb.sh dbus-run-session -- ctest --preset asan "$@"; }
if ! asan_tests -j "$jobs"; then
  # Under load LeakSanitizer's exit check sometimes dies on its own ("has encountered a fatal
  # error"), in a test program or in a program a test starts, which says nothing of the code: only
  # then do the failed tests run once more, and must pass.
  grep -q "LeakSanitizer has encountered a fatal error" build/asan/Testing/Temporary/LastTest.log || exit 1
  echo "LeakSanitizer failed on its own in a failed test; running the failed tests again"
  asan_tests --rerun-failed
fi

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# The readers of outside text under libFuzzer, briefly.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
