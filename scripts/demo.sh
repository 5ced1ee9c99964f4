#!/usr/bin/env bash
# Runs the demo from a build: demo.sh SITE_PROGRAM BUILT_APP [ARGUMENT...]. In a scratch folder under
# the temporary folder, the demo site program serves the site on 127.0.0.1 and starts a copy of
# Porvalis pointed at it, with the ARGUMENTs, in a scratch home. Once no Porvalis of the demo runs,
# or on Ctrl+C, SIGTERM or SIGHUP, the site ends every process the demo started (a Porvalis that
# its update relaunched and the apps it opened included); then the scratch folder goes.
set -euo pipefail
program=$1
built=$2
shift 2

demo=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/porvalis-demo.XXXXXX")")
site=
stop() {
  # The site ends what the demo started in a few seconds: nothing may cut that short.
  trap '' INT TERM HUP
  if [ -n "$site" ]; then
    kill -TERM "$site" 2>/dev/null || true
    wait "$site" 2>/dev/null || true
  fi
  rm -rf "$demo"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

# The scratch home: a fresh HOME with the XDG folders and the temporary folder inside it, where
# the demo's copy also installs its apps; the display's authority file stays reachable. Mesa finds
# its shader cache through the account's home rather than HOME, so it is named too.
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then export XAUTHORITY=$HOME/.Xauthority; fi
export HOME=$demo/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export MESA_SHADER_CACHE_DIR=$XDG_CACHE_HOME/mesa_shader_cache TMPDIR=$demo/tmp
mkdir -p "$HOME" "$TMPDIR" "$MESA_SHADER_CACHE_DIR"
# PORVALIS_DEMO_LAST_CHECK: when Porvalis last checked for its own update, so a scheduled check is due.
if [ -n "${PORVALIS_DEMO_LAST_CHECK:-}" ]; then
  id=$(sed -n '/<key>CFBundleIdentifier</{n;s/.*<string>\(.*\)<\/string>.*/\1/p;}' "$built/Contents/Info.plist")
  mkdir -p "$XDG_CONFIG_HOME/porvalis-defaults"
  printf '{"SUHasLaunchedBefore": true, "SULastCheckTime": "%s"}\n' "$PORVALIS_DEMO_LAST_CHECK" \
    >"$XDG_CONFIG_HOME/porvalis-defaults/$id.json"
fi

# In the background, so that a signal's trap runs at once rather than after the site has ended.
"$program" --run "$built" "$demo" "$@" &
site=$!
status=0
wait "$site" || status=$?
site=
exit "$status"
