#!/usr/bin/env bash
# Compiles every C and C++ file of the repository on its own, as the debug, release and ci presets
# do: no batches of files, nor a precompiled header, so a file that misses an include fails here,
# which the sanitizer presets' batches hide. Objects only, through ccache, so a file unchanged since
# a run on this machine costs a cache hit. The files' compile commands run as they are, outside
# Ninja: there each object waits for every target its program depends on to be built and linked.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=$source/build/each-file
jobs=${1:-$(nproc)}

cmake --preset each-file >/dev/null
# The presets' ccache settings, which reach only what CMake runs: a clone elsewhere then hits what
# another compiled.
export CCACHE_BASEDIR=$source CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
mapfile -t rules < <(ninja -C "$build" -t rules | grep -E '^C(XX)?_COMPILER__')
# The repository's own files, not those the build generates (moc's, resources, QML caches): the
# object, the file and the command, apart by a character that none of them holds.
ninja -C "$build" -t compdb "${rules[@]}" | jq -r --arg source "$source/" --arg build "$build/" '
  .[] | select((.file | startswith($source)) and (.file | startswith($build) | not))
      | [.directory + "/" + .output, .file, "cd " + (.directory | @sh) + " && " + .command] | join("\u001f")' \
  >"$build/each-file.commands"
# A definition whose value names a place in the checkout (a helper's path for a test) is made
# relative to it, as ccache does with the paths it knows: the objects are never linked or run.
sed -i -e "s#\\\\\"$source/#\\\\\"#g" -e "s#\\\\\"$source\\\\\"#\\\\\".\\\\\"#g" "$build/each-file.commands"

# A file that includes its own moc output ("Name.moc", last) needs it from moc, which the build
# would run for its target.
while IFS=$'\x1f' read -r object file command; do
  mkdir -p "$(dirname "$object")"
  mocked=$(sed -n 's/^#include "\([^"/]*\.moc\)"$/\1/p' "$file")
  [ -z "$mocked" ] && continue
  include=$(grep -o -- '-I[^ ]*_autogen/include' <<<"$command" | head -1)
  mkdir -p "${include#-I}"
  /usr/lib/qt6/libexec/moc "$file" -o "${include#-I}/$mocked"
done <"$build/each-file.commands"

cut -d $'\x1f' -f3 "$build/each-file.commands" | xargs -d '\n' -P "$jobs" -n 1 bash -c 'eval "$1"' compile
