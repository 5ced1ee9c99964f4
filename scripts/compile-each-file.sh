#!/usr/bin/env bash
# Checks that every C and C++ file of the repository compiles on its own, as the debug, release and
# ci presets build it: no batches of files, nor a precompiled header, so a file that misses an
# include fails here, which the sanitizer presets' batches hide. Clang only parses and checks each
# file (-fsyntax-only, preset each-file): most of a file's compile time is parsing the headers,
# which Clang does faster than GCC, and no object is made, so ccache has nothing to keep and every
# run checks every file. The files' compile commands run as they are, outside Ninja: there each
# file would wait for every target its program depends on to be built and linked.
#
# Usage: compile-each-file.sh [jobs] [batched build folder]. Given a configured build folder of a
# preset that builds in batches (build/asan), a file that build compiles as if on its own is left to
# it: one outside any batch, or first in its batch, in a target without a precompiled header.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=$source/build/each-file
jobs=${1:-$(nproc)}
batched=${2:-}

cmake --preset each-file >/dev/null
mapfile -t rules < <(ninja -C "$build" -t rules | grep -E '^C(XX)?_COMPILER__')
# The repository's own files, not those the build generates (moc's, resources, QML caches): the
# file and the command, apart by a character that neither holds. Without warnings (-w): the builds
# judge them.
ninja -C "$build" -t compdb "${rules[@]}" | jq -r --arg source "$source/" --arg build "$build/" '
  .[] | select((.file | startswith($source)) and (.file | startswith($build) | not))
      | [.file, "cd " + (.directory | @sh) + " && " + .command + " -fsyntax-only -w"]
      | join("\u001f")' \
  >"$build/each-file.commands"

if [ -n "$batched" ]; then
  mapfile -t rules < <(ninja -C "$batched" -t rules | grep -E '^C(XX)?_COMPILER__')
  ninja -C "$batched" -t compdb "${rules[@]}" |
    jq -r '.[] | select(.command | contains("cmake_pch") | not) | .file' |
    while read -r file; do
      case $file in
        */Unity/unity_*) sed -n 's/^#include "\(.*\)"$/\1/p' "$file" | head -1 ;;
        *) echo "$file" ;;
      esac
    done | sed 's/$/\x1f/' >"$build/alone-there"
  grep -v -F -f "$build/alone-there" "$build/each-file.commands" >"$build/each-file.left" || true
  mv "$build/each-file.left" "$build/each-file.commands"
fi

# The folders of the dependency files, which each check writes beside its object.
cut -d $'\x1f' -f2 "$build/each-file.commands" | grep -o -- ' -o [^ ]*' |
  sed 's#^ -o #'"$build"'/#; s#/[^/]*$##' | sort -u | xargs mkdir -p
# A file that includes its own moc output ("Name.moc", last) needs it from moc, which the build
# would run for its target.
mapfile -t mocking < <(cut -d $'\x1f' -f1 "$build/each-file.commands" |
  xargs grep -l '^#include "[^"/]*\.moc"$' || true)
for file in "${mocking[@]}"; do
  mocked=$(sed -n 's/^#include "\([^"/]*\.moc\)"$/\1/p' "$file")
  include=$(grep -F -m1 "$file"$'\x1f' "$build/each-file.commands" |
    grep -o -- '-I[^ ]*_autogen/include' | head -1)
  mkdir -p "${include#-I}"
  /usr/lib/qt6/libexec/moc "$file" -o "${include#-I}/$mocked"
done

# The first file that fails ends the check (xargs stops at an exit status of 255).
echo "Checking $(wc -l <"$build/each-file.commands") files on their own"
cut -d $'\x1f' -f2 "$build/each-file.commands" |
  xargs -d '\n' -P "$jobs" -n 1 bash -c 'eval "$1" || exit 255' check
