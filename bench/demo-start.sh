#!/usr/bin/env bash
# Times a later `scripts/run.sh --demo`, with nothing to build: from its start to the hub's main
# window mapped, on a virtual display of its own inside a private session bus. One untimed run first
# builds what is left; then ROUNDS timed runs, each ended (as Ctrl+C ends the demo) once its window
# shows. Prints the load average before each run, each time and the median.
# Usage: bench/demo-start.sh [ROUNDS] [CORES]   (defaults: 5 rounds, on every core)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --on-display ]; then
  exec tests/support/with-xvfb.sh dbus-run-session -- "$0" --on-display "$@"
fi
rounds=${2:-5}
cores=${3:-0-$(($(nproc) - 1))}

log=$(mktemp)
demo=
finish() {
  if [ -n "$demo" ]; then
    kill -TERM "$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
  fi
  demo=
}
trap 'finish; rm -f "$log"' EXIT

# Starts the demo and sets `ms` to the milliseconds until its main window is mapped.
start() {
  local began window
  began=$(date +%s%N)
  taskset -c "$cores" ./scripts/run.sh --demo >"$log" 2>&1 &
  demo=$!
  until window=$(xdotool search --onlyvisible --name '^Porvalis$' 2>/dev/null) && [ -n "$window" ]; do
    kill -0 "$demo" 2>/dev/null || { cat "$log"; echo "the demo ended before its window showed" >&2; exit 1; }
    sleep 0.05
  done
  ms=$((($(date +%s%N) - began) / 1000000))
}

echo "$(date -u '+%F %H:%M') UTC on $(nproc) cores, the demo on cores $cores"
start
finish
times=()
for round in $(seq 1 "$rounds"); do
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  start
  finish
  times+=("$ms")
  echo "run $round: $ms ms to the window (load average before: $load)"
done
echo "median: $(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p") ms"
