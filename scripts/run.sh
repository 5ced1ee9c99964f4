#!/usr/bin/env bash
# Installs what is missing, builds Porvalis.app with its helper programs (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset app -j "$(nproc)"
exec build/release/Porvalis.app/Contents/MacOS/Porvalis "$@"
