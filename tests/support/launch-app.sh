#!/usr/bin/env bash
# Starts a copy of a built Porvalis.app on the display and session bus it is given (see
# on-display.sh), its site session sending every connection to a closed local port (so the shipped
# catalog is shown), waits for its main window to be drawn, saves a screenshot into
# PORVALIS_SCREENSHOTS, presses Ctrl+Q and expects a clean exit: once in the light look, once with
# PORTAL (a fake desktop portal) answering dark. A screenshot of one colour fails.
# Usage: on-display.sh --bus launch-app.sh APP_DIR PORTAL
set -euo pipefail
app=$1
portal=$2
shots=${PORVALIS_SCREENSHOTS:?where the screenshots go}
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "needs a display and a session bus"; exit 2; }

. "$(dirname "$0")/scratch-hub.sh"
scratch=
pid=
portal_pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null || true
  [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT

scratch_hub "$app"
mkdir -p "$shots"

# Saves window $1 as $2 once it shows a whole frame: more than one colour, and the same in two
# grabs in a row (the first frames may still be coming in). Fails when it stays of one colour.
save_drawn() {
  local window=$1 path=$2 previous= colours=0
  for _ in $(seq 1 100); do
    import -window "$window" "ppm:$scratch/grab.ppm"
    colours=$(identify -format '%k' "$scratch/grab.ppm")
    if [ "$colours" -gt 1 ]; then
      [ -n "$previous" ] && cmp -s "$previous" "$scratch/grab.ppm" && break
      mv "$scratch/grab.ppm" "$scratch/previous.ppm"
      previous=$scratch/previous.ppm
    fi
    sleep 0.2
  done
  [ "$colours" -gt 1 ] || { cat "$scratch/out.log"; echo "the window stayed blank: one colour"; exit 1; }
  convert "${previous:-$scratch/grab.ppm}" "$path"
  echo "saved $path ($colours colours)"
}

# One run: start, screenshot as $1, Ctrl+Q, clean exit.
run() {
  local shot=$1
  "$scratch/Porvalis.app/Contents/MacOS/Porvalis" >"$scratch/out.log" 2>&1 &
  pid=$!

  local window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Porvalis$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$scratch/out.log"
      # Whether the display still answered, for a start that found none.
      xdpyinfo >/dev/null 2>&1 && echo "display $DISPLAY answers" || echo "display $DISPLAY does not answer"
      echo "the app exited before showing its window"
      exit 1
    fi
    sleep 0.2
  done
  [ -n "$window" ] || { cat "$scratch/out.log"; echo "no window named Porvalis appeared"; exit 1; }

  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "main window ${WIDTH}x${HEIGHT}"
  [ "$WIDTH" -eq 940 ] && [ "$HEIGHT" -eq 660 ] || { echo "expected 940x660"; exit 1; }

  save_drawn "$window" "$shots/$shot"

  # The scripting actions answer on the bus name, and a second launch hands over and ends, saying
  # which process runs and how to quit it.
  local apps second
  apps=$(gdbus call --session --dest "$bundle_id" --object-path / --method "$bundle_id.Intents.SuggestedApps")
  case "$apps" in *"'Orvey'"*) ;; *) echo "SuggestedApps answered: $apps"; exit 1 ;; esac
  second=$(timeout 20 "$scratch/Porvalis.app/Contents/MacOS/Porvalis" 2>&1) || { echo "$second"; echo "a second launch did not end cleanly"; exit 1; }
  case "$second" in *"already runs in this session (process $pid, "*"kill $pid"*) ;;
    *) echo "$second"; echo "a second launch did not say which Porvalis runs"; exit 1 ;; esac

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
  local status=0
  wait "$pid" || status=$?
  pid=
  cat "$scratch/out.log"
  [ "$status" -eq 0 ] || { echo "the app exited with status $status"; exit 1; }
}

run main-window-light.png

"$portal" dark >"$scratch/portal.log" 2>&1 &
portal_pid=$!
for _ in $(seq 1 50); do
  grep -q ready "$scratch/portal.log" && break
  kill -0 "$portal_pid" 2>/dev/null || { cat "$scratch/portal.log"; echo "the fake portal did not start"; exit 1; }
  sleep 0.1
done
run main-window-dark.png

echo "window shown and closed cleanly in both looks"
