#!/usr/bin/env bash
# Starts a copy of a built Porvalis.app under a window manager (with-openbox.sh), moves its main
# window and starts it again, twice, expecting the window where it was moved to:
#   1. the frame stands still and the hub is killed: a copy that a relaunch starts while this one
#      still runs reads the defaults before this one quits, so the frame must be there already;
#   2. the hub quits with Ctrl+Q at once after the move: the frame is written as it quits.
# Usage: on-display.sh --bus with-openbox.sh reopen-in-place.sh APP_DIR
set -euo pipefail
app=$1
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "needs a display and a session bus"; exit 2; }

. "$(dirname "$0")/scratch-hub.sh"
scratch=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT

scratch_hub "$app"
defaults=$scratch/config/porvalis-defaults/$bundle_id.json

fail() {
  cat "$scratch/out.log"
  echo "$1"
  exit 1
}

# Starts the hub and waits for its main window: `window`, at X,Y (the window manager's frame
# included) once the window manager has placed it.
start() {
  "$scratch/Porvalis.app/Contents/MacOS/Porvalis" >"$scratch/out.log" 2>&1 &
  pid=$!
  window=
  # Wide: under a sanitizer on a loaded machine the first window can take half a minute.
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^Porvalis$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the hub exited before showing its window"
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window named Porvalis appeared"
  for _ in $(seq 1 50); do
    xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    sleep 0.1
  done
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Moves the window to $1,$2 and waits until the display server has it there; sets X and Y.
move() {
  local before_x=$X before_y=$Y
  xdotool windowmove "$window" "$1" "$2"
  for _ in $(seq 1 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$X" != "$before_x" ] || [ "$Y" != "$before_y" ] && break
    sleep 0.1
  done
  [ "$X" != "$before_x" ] || [ "$Y" != "$before_y" ] || fail "the window did not move"
}

# Expects the window of a fresh start within two pixels of $1,$2.
expect_at() {
  local dx=$((X - $1)) dy=$((Y - $2))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the window opened at $X,$Y, not where it stood: $1,$2"
  echo "opened where it stood: $X,$Y"
}

# Asks the hub to quit with Ctrl+Q and expects a clean exit.
quit() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "the hub did not quit on Ctrl+Q"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the hub exited with status $status"
}

start
move 2 135
moved_x=$X moved_y=$Y
# The defaults keep the window's own area, inside the window manager's frame.
inside=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left [XY]: *\(-\?[0-9]*\)/\1/p' | tr '\n' ' ')
for _ in $(seq 1 50); do
  grep -q "\"NSWindow Frame main\": *\"$inside" "$defaults" 2>/dev/null && break
  sleep 0.1
done
grep -q "\"NSWindow Frame main\": *\"$inside" "$defaults" 2>/dev/null ||
  fail "the defaults do not hold the frame at ${inside}while the hub runs: $(cat "$defaults" 2>/dev/null)"
echo "the defaults hold the frame at ${inside}while the hub runs"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=

start
expect_at "$moved_x" "$moved_y"
move 60 200
moved_x=$X moved_y=$Y
quit

start
expect_at "$moved_x" "$moved_y"
quit
