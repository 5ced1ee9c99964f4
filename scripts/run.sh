#!/usr/bin/env bash
# Installs what is missing, builds Porvalis.app with its helper programs (not the tests) and starts it.
# With --demo first: builds the demo site too and runs the demo (scripts/demo.sh): the site on
# 127.0.0.1 and a copy of Porvalis pointed at it in a scratch home, until Porvalis quits or Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Configures only a build folder not configured yet, or after the presets changed: the build step
# configures again by itself when a CMakeLists.txt changes. A first run says what it does before
# each long step, as configuring prints nothing for about a minute; later runs stay quiet.
first=
[ -f build/release/build.ninja ] || first=1
say() { [ -z "$first" ] || echo "$@"; }
if [ -n "$first" ] || [ CMakePresets.json -nt build/release/CMakeCache.txt ]; then
  say "Configuring the release build in build/release (about a minute the first time)..."
  cmake --preset release >/dev/null
fi
if [ "${1:-}" != "--demo" ]; then
  say "Building Porvalis.app (the first time takes long: up to an hour on six cores)..."
  cmake --build --preset app -j "$(nproc)"
  exec build/release/Porvalis.app/Contents/MacOS/Porvalis "$@"
fi
shift
say "Building Porvalis.app and the demo site (the first time takes long: up to an hour on six cores)..."
cmake --build --preset demo -j "$(nproc)"
exec ./scripts/demo.sh build/release/tests/demo/porvalis-demo-site build/release/Porvalis.app "$@"
