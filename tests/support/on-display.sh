#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb), so that windows are really shown and
# shader effects draw, and no other test's window covers it or takes its pointer, keys or tray.
# It gets scratch runtime and config folders and the xcb platform. With --bus it also gets a
# session bus of its own; with --no-bus it gets none. Screenshots go where PORVALIS_SCREENSHOTS
# says; the folder is made here.
# Usage: on-display.sh [--bus | --no-bus] COMMAND ARGS...
set -euo pipefail

bus=inherit
case "${1:-}" in
  --bus) bus=own; shift ;;
  --no-bus) bus=none; shift ;;
esac

if [ -z "${PORVALIS_ON_DISPLAY:-}" ]; then
  export PORVALIS_ON_DISPLAY=1
  args=()
  [ "$bus" = own ] && args=(--bus)
  [ "$bus" = none ] && args=(--no-bus)
  exec "$(dirname "$0")/with-xvfb.sh" "$0" "${args[@]}" "$@"
fi
unset PORVALIS_ON_DISPLAY

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QUICK_BACKEND
[ -n "${PORVALIS_SCREENSHOTS:-}" ] && mkdir -p "$PORVALIS_SCREENSHOTS"

case "$bus" in
  own) dbus-run-session -- "$@" ;;
  none) env -u DBUS_SESSION_BUS_ADDRESS "$@" ;;
  *) "$@" ;;
esac
