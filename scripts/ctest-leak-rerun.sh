#!/usr/bin/env bash
# ctest-leak-rerun.sh BUILD_DIR COMMAND...: runs COMMAND, a ctest run over BUILD_DIR, and fails as
# it does, but for one case. Under load LeakSanitizer's exit check sometimes dies on its own ("has
# encountered a fatal error"), in a test program or in a program a test starts, which says nothing
# of the code: when every failed test's own output says so, those tests alone run once more
# (COMMAND with -R) and must pass. Any other failed test fails the run at once, whatever the
# passing tests printed.
set -euo pipefail
build=$1
shift
logs=$build/Testing/Temporary
message="LeakSanitizer has encountered a fatal error"

# What an earlier run left must not decide this one.
rm -f "$logs/LastTest.log" "$logs/LastTestsFailed.log"
"$@" && exit 0
[ -s "$logs/LastTestsFailed.log" ] || exit 1

failed=$(cut -d: -f2- "$logs/LastTestsFailed.log" | sort -u)
# LastTest.log holds one section per test, each whole, its output between "Output:" and its
# dashes and "<end of output>": the names of the tests whose own output has the message.
shown=$(awk -v message="$message" '
  !output && /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, " Test: ") + 7); next }
  !output && $0 == "Output:" { output = 1; getline; next }
  output && $0 == "<end of output>" { output = 0; next }
  output && index($0, message) { print name }
' "$logs/LastTest.log" | sort -u)
others=$(comm -23 <(printf '%s\n' "$failed") <(printf '%s\n' "$shown"))
if [ -n "$others" ]; then
  printf 'Failed without LeakSanitizer failing on its own: %s\n' "$(paste -sd' ' <<<"$others")"
  exit 1
fi

echo "LeakSanitizer failed on its own in $(paste -sd' ' <<<"$failed"); running them once more"
pattern=$(sed 's/[][\.|$(){}?+*^]/\\&/g' <<<"$failed" | paste -sd'|')
"$@" -R "^($pattern)\$"
