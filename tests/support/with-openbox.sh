#!/usr/bin/env bash
# Runs a command under the openbox window manager on the current display (on-display.sh gives one
# of its own), with openbox's default configuration, focus-stealing prevention included, and stops
# the window manager after it. The command starts once openbox has named itself on the root window.
# Usage: with-openbox.sh COMMAND ARGS...
set -euo pipefail

scratch=$(mktemp -d)
wm=
cleanup() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

XDG_CONFIG_HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm=$!
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 1 100); do
  managing && break
  kill -0 "$wm" 2>/dev/null || { cat "$scratch/openbox.log"; echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
managing || { cat "$scratch/openbox.log"; echo "openbox did not take the display" >&2; exit 1; }

status=0
"$@" || status=$?
exit "$status"
