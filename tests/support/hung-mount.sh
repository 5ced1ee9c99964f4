#!/usr/bin/env bash
# A folder that does not answer, as a network mount whose server went away, for trying the hub by
# hand (the server and its behaviour: HungMountServer.cpp):
#   hung-mount.sh start DIR [SOURCE]  mounts on DIR (made when missing): its root lists nothing, or
#                                     with SOURCE shows a read-only copy of SOURCE that answers
#                                     until `hang`; below its root nothing answers
#   hung-mount.sh hang DIR            from now on nothing below DIR's root answers
#   hung-mount.sh waiter DIR          starts a process whose first argument lies in DIR (`cat
#                                     DIR/notes.txt`), waiting there until the mount stops (for a
#                                     copy: once it hangs)
#   hung-mount.sh held DIR            the requests held so far, one a line
#   hung-mount.sh stop DIR            ends the server, which ends every wait below DIR, and lifts the
#                                     mount
# The server is the one built in build/<preset>/tests/support, or $PORVALIS_HUNG_MOUNT. Nothing here
# looks below DIR's root, so no command waits on the mount.
set -euo pipefail

usage() {
  sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -ge 2 ] || usage
command=$1
# Resolved through its parent: DIR itself may be a mount that no longer answers at all.
dir=$(cd "$(dirname "$2")" && pwd -P)/$(basename "$2")
state=${XDG_RUNTIME_DIR:-/tmp}/porvalis-hung-mount/$(printf '%s' "$dir" | tr '/' '_')
pid=$(cat "$state/pid" 2>/dev/null || true)

server() {
  if [ -n "${PORVALIS_HUNG_MOUNT:-}" ]; then echo "$PORVALIS_HUNG_MOUNT"; return; fi
  local root
  root=$(cd "$(dirname "$0")/../.." && pwd)
  for preset in release asan debug ci; do
    if [ -x "$root/build/$preset/tests/support/porvalis-hung-mount" ]; then
      echo "$root/build/$preset/tests/support/porvalis-hung-mount"
      return
    fi
  done
  echo "no porvalis-hung-mount built: build a preset first, or set PORVALIS_HUNG_MOUNT" >&2
  exit 1
}

# Waits up to 10 s for the server to print `line`.
await() {
  for _ in $(seq 1 100); do
    grep -qx "$1" "$state/log" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$state/log" >&2
  echo "the server did not say \"$1\"" >&2
  exit 1
}

case $command in
  start)
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then echo "already mounted on $dir (server $pid)" >&2; exit 1; fi
    mkdir -p "$dir" "$state"
    : >"$state/held"
    arguments=(--held-log "$state/held")
    [ $# -ge 3 ] && arguments+=(--mirror "$(cd "$3" && pwd -P)")
    setsid "$(server)" "${arguments[@]}" "$dir" </dev/null >"$state/log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/pid"
    await ready
    echo "mounted on $dir (server $pid)"
    ;;
  hang)
    [ -n "$pid" ] || { echo "nothing mounted on $dir" >&2; exit 1; }
    kill -USR1 "$pid"
    await hung
    echo "$dir no longer answers below its root"
    ;;
  waiter)
    setsid cat "$dir/notes.txt" </dev/null >/dev/null 2>&1 &
    echo "waiting in $dir: process $!"
    ;;
  held)
    cat "$state/held"
    ;;
  stop)
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    umount -l "$dir" 2>/dev/null || fusermount3 -u -z -q "$dir" 2>/dev/null || true
    rm -rf "$state"
    echo "stopped $dir"
    ;;
  *) usage ;;
esac
