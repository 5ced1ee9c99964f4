#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the headless modules under ASan+UBSan and
# TSan, the fuzz targets briefly, then the whole project with window tests on a virtual display and
# a private D-Bus.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

for preset in asan tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -L headless -j "$jobs"
done

# The readers of outside text under libFuzzer, briefly.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
xvfb-run -a -s '-screen 0 1280x800x24' dbus-run-session -- ctest --preset ci -j "$jobs"
