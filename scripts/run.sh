#!/usr/bin/env bash
# Installs what is missing, builds Porvalis.app with its helper programs (not the tests) and starts it.
# With --demo first: builds the demo site too, serves it on 127.0.0.1 and starts a copy of Porvalis
# pointed at it in a scratch home; the site stops and the scratch folder goes when Porvalis ends.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
if [ "${1:-}" != "--demo" ]; then
  cmake --build --preset app -j "$(nproc)"
  exec build/release/Porvalis.app/Contents/MacOS/Porvalis "$@"
fi
shift
cmake --build --preset demo -j "$(nproc)"

demo=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/porvalis-demo.XXXXXX")")
site=
stop() {
  if [ -n "$site" ]; then
    kill "$site" 2>/dev/null || true
    wait "$site" 2>/dev/null || true
  fi
  rm -rf "$demo"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

build/release/tests/demo/porvalis-demo-site build/release/Porvalis.app "$demo" >"$demo/site.log" 2>&1 &
site=$!
until grep -qx ready "$demo/site.log"; do
  kill -0 "$site" 2>/dev/null || { cat "$demo/site.log"; exit 1; }
  sleep 0.2
done
grep -v -x -e ready -e 'hub: .*' "$demo/site.log"
echo "Quit Porvalis (Ctrl+Q) or press Ctrl+C here to stop the demo."

hub=$demo/Porvalis.app/Contents/MacOS/Porvalis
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
  id=$(sed -n '/<key>CFBundleIdentifier</{n;s/.*<string>\(.*\)<\/string>.*/\1/p;}' "$demo/Porvalis.app/Contents/Info.plist")
  mkdir -p "$XDG_CONFIG_HOME/porvalis-defaults"
  printf '{"SUHasLaunchedBefore": true, "SULastCheckTime": "%s"}\n' "$PORVALIS_DEMO_LAST_CHECK" \
    >"$XDG_CONFIG_HOME/porvalis-defaults/$id.json"
fi
"$hub" "$@" || true
# Porvalis' own update ends this copy after starting the updated one in its place: wait for that
# one too.
runs() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$hub" ] && return 0
  done
  return 1
}
while runs; do sleep 1; done
