#!/usr/bin/env bash
# Starts a copy of a built Porvalis.app under a display server, its site session sending every
# connection to a closed local port (so the shipped catalog is shown), waits for its main window,
# takes a screenshot, presses Ctrl+Q and expects a clean exit. Usage: launch-app.sh APP_DIR SHOT_DIR
set -euo pipefail
app=$1
shots=$2

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
fi

scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
       XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

cp -a "$app" "$scratch/Porvalis.app"
printf '{"connectTo": ["::127.0.0.1:9"]}\n' >"$scratch/Porvalis.app/Contents/Resources/SiteSession.json"

"$scratch/Porvalis.app/Contents/MacOS/Porvalis" >"$scratch/out.log" 2>&1 &
pid=$!

window=
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Porvalis$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$scratch/out.log"; echo "the app exited before showing its window"; exit 1; }
  sleep 0.2
done
[ -n "$window" ] || { cat "$scratch/out.log"; echo "no window named Porvalis appeared"; exit 1; }

eval "$(xdotool getwindowgeometry --shell "$window")"
echo "main window ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -eq 940 ] && [ "$HEIGHT" -eq 660 ] || { echo "expected 940x660"; exit 1; }

sleep 0.5
mkdir -p "$shots"
import -window root "$shots/main-window.png"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  cat "$scratch/out.log"
  echo "the app did not quit on Ctrl+Q"
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=
cat "$scratch/out.log"
[ "$status" -eq 0 ] || { echo "the app exited with status $status"; exit 1; }
echo "window shown and closed cleanly"
