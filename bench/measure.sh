#!/usr/bin/env bash
# Runs every benchmark of one optimised build side by side, pinned to the given cores, with the
# machine's load average before each, then counts the catalog decoder's instructions against the
# bare parse's with Valgrind's callgrind. The window benchmarks run on a virtual display of their
# own inside a private session bus.
# Usage: bench/measure.sh [BUILD_DIR] [CORES]   (defaults: build/bench and 2-7)
# Build first: cmake --preset release -B build/bench -DPORVALIS_BENCH=ON && cmake --build build/bench
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/bench}
cores=${2:-2-7}
programs="$build/bench"

load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }
step() {
  echo
  echo "== $* ($(date -u +%H:%M:%S) UTC)"
  load
}

echo "$(date -u +%F) on $(nproc) cores, benchmarks on cores $cores, build $build"
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

for program in CatalogDecodeBench UnpackerBench InstallerBench; do
  step "$program"
  taskset -c "$cores" "$programs/$program"
done

windows() {
  "$root/tests/support/with-xvfb.sh" dbus-run-session -- taskset -c "$cores" "$programs/$1" "${@:2}"
}
step "HubWindowBench 25"
windows HubWindowBench 25
step "GridScrollBench"
windows GridScrollBench
step "HubWindowBench --memory 3"
windows HubWindowBench --memory 3
load

# Instructions of five bare parses against five decodes of the same catalog.
step "instructions (callgrind)"
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    --toggle-collect="*$1*" "$programs/CatalogDecodeBench" --instructions 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
parses=$(count fiveParses)
decodes=$(count fiveDecodes)
echo "five parses: $parses instructions; five decodes: $decodes instructions"
awk -v d="$decodes" -v p="$parses" 'BEGIN { printf "decode / bare parse instructions: %.3f\n", d / p }'
