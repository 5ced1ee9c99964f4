#!/usr/bin/env bash
# Runs a command on a display server, starting a virtual one when there is none, so that shader
# effects draw and windows are really shown. Usage: run-on-display.sh COMMAND ARGS...
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
"$@"
