#!/usr/bin/env bash
# Runs the demo from a build: demo.sh SITE_PROGRAM BUILT_APP [ARGUMENT...]. In a scratch folder under
# the temporary folder, the demo site program serves the site on 127.0.0.1 and starts a copy of
# Porvalis pointed at it, with the ARGUMENTs, in a scratch home. Once no Porvalis of the demo runs,
# or on Ctrl+C, SIGTERM or SIGHUP, the site ends every process the demo started (a Porvalis that
# its update relaunched and the apps it opened included), saying which one a mount that does not
# answer holds (<defunct> until it answers), and ends without it; then the scratch folder goes, but
# for a mount inside it, which is said.
set -euo pipefail
program=$1
built=$2
shift 2

demo=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/porvalis-demo.XXXXXX")")
site=
# Removes what lies in folder $1 but the mount points in $mounts and the folders above them: a look
# at a mount that does not answer waits for good, so none is looked at, not even with a stat.
prune() {
  local entry point inside
  for entry in "$1"/*; do
    inside=
    for point in "${mounts[@]}"; do
      [ "$entry" = "$point" ] && continue 2
      case $point in "$entry"/*) inside=1 ;; esac
    done
    if [ -n "$inside" ]; then prune "$entry"; else rm -rf -- "$entry"; fi
  done
}
remove_scratch() {
  # The mount points below the scratch folder, from /proc/self/mountinfo, which escapes a space
  # and the like in octal.
  mounts=()
  local point
  while read -r _ _ _ _ point _; do
    point=$(printf '%b' "$point")
    case $point in "$demo"/*) mounts+=("$point") ;; esac
  done </proc/self/mountinfo
  if [ ${#mounts[@]} -eq 0 ]; then
    rm -rf "$demo"
    return
  fi
  (shopt -s nullglob dotglob && prune "$demo")
  echo "The scratch folder $demo stays with the mounts inside it, which may not answer:" \
    "${mounts[*]}. Unmount them (umount -l, or fusermount3 -u -z), then remove the folder." >&2
}
stop() {
  # The site ends what the demo started in a few seconds: nothing may cut that short.
  trap '' INT TERM HUP
  if [ -n "$site" ]; then
    kill -TERM "$site" 2>/dev/null || true
    wait "$site" 2>/dev/null || true
  fi
  remove_scratch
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
