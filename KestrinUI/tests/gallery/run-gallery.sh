#!/usr/bin/env bash
# Runs the gallery on a display server, starting a virtual one when there is none, so that shader
# effects draw. Usage: run-gallery.sh GALLERY SHOT_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
# One thread draws: each entry's window is made, drawn, grabbed and closed in turn.
export QSG_RENDER_LOOP=basic
exec "$1" "$2"
