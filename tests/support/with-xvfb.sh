#!/usr/bin/env bash
# Runs a command with DISPLAY on a virtual X server (Xvfb) of its own, 1280x800 in 24-bit colour,
# and ends the server after it. The server picks its display number itself (-displayfd): the first
# whose lock and every listening socket it can hold. `xvfb-run -a` guesses a free number from the
# lock files in /tmp, and a test started beside another could end up on a display whose socket
# answered for another server. The server does not reset when its last client leaves (-noreset): a
# test's short-lived client (xdotool polling for a window) would otherwise leave it resetting just
# as the program under test connects, which then finds no display.
# Usage: with-xvfb.sh COMMAND ARGS...
set -euo pipefail

scratch=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server reads every cookie in its file whatever display it names; clients look theirs up by
# display, so the client's file gets the cookie again once the number is known.
cookie=$(mcookie)
xauth -q -f "$scratch/server" add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -auth "$scratch/server" \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server=$!
# The number is written with a line end once the server takes connections.
named() { [ "$(wc -l <"$scratch/display")" -ge 1 ]; }
for _ in $(seq 1 100); do
  named && break
  kill -0 "$server" 2>/dev/null || { cat "$scratch/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
named || { cat "$scratch/xvfb.log"; echo "Xvfb did not name its display" >&2; exit 1; }

export DISPLAY=:$(head -n 1 "$scratch/display")
export XAUTHORITY=$scratch/client
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" 2>/dev/null
status=0
"$@" || status=$?
exit "$status"
