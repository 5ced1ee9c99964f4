#!/usr/bin/env bash
# ctest-leak-rerun-tests.sh CTEST: drives scripts/ctest-leak-rerun.sh over real ctest runs of
# stand-in tests, each of which prints and ends at its Nth run as its case says. ctest's own logs are
# what the script reads, so these runs check it against the format it parses.
set -euo pipefail
self=$(realpath "$0")
message="LeakSanitizer has encountered a fatal error"

# A stand-in test: --stand-in RUNS NAME "BEHAVIOUR..." [ARGUMENT...]; at its Nth run it behaves as
# the Nth BEHAVIOUR (the last one once they run out): pass; fail, as a failed assertion; leak, as a
# test program whose exit check dies on its own; leak-pass, a passing test that prints the same line.
# It stands in for a whole ctest run too, which takes ARGUMENTs.
if [ "${1:-}" = --stand-in ]; then
  runs=$2 name=$3
  read -r -a behaviours <<<"$4"
  echo "$name" >>"$runs"
  run=$(grep -cxF "$name" "$runs")
  last=$((${#behaviours[@]} - 1))
  case ${behaviours[$((run - 1 < last ? run - 1 : last))]} in
  pass) echo "[  PASSED  ] 1 test." ;;
  fail) echo "Failure: Expected equality of these values" && exit 1 ;;
  leak) echo "[  PASSED  ] 1 test." && echo "==$$==$message." && exit 1 ;;
  leak-pass) echo "==$$==$message." ;;
  esac
  exit 0
fi

ctest=$1
rerun=$(dirname "$self")/../ctest-leak-rerun.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A ctest folder of stand-in tests, one "NAME BEHAVIOUR..." an argument.
standIns() {
  local dir
  dir=$(mktemp -d "$scratch/run.XXXXXX")
  : >"$dir/runs"
  for test in "$@"; do
    read -r name behaviours <<<"$test"
    printf 'add_test([=[%s]=] "%s" --stand-in "%s" "%s" "%s")\n' \
      "$name" "$self" "$dir/runs" "$name" "$behaviours" >>"$dir/CTestTestfile.cmake"
  done
  echo "$dir"
}

# Whether the script, run over `dir` with the command that follows, passed or failed as `expect`
# says, running each test as often as `runs` lists ("name:count ...", by name).
expectRun() {
  local title=$1 expect=$2 runs=$3 dir=$4
  shift 4
  local status=0
  "$rerun" "$dir" "$@" >"$dir/output" 2>&1 || status=$?
  local outcome=passed
  [ "$status" -eq 0 ] || outcome=failed
  local counted
  counted=$(LC_ALL=C sort "$dir/runs" | uniq -c | awk '{ print $2 ":" $1 }' | paste -sd' ')
  if [ "$outcome" != "$expect" ] || [ "$counted" != "$runs" ]; then
    echo "FAILED: $title: the run $outcome (expected: $expect), tests ran: ${counted:-none} (expected: ${runs:-none})"
    # Without the line itself, which would make this test's own failure look like the exit check's.
    sed "s/$message/(the exit check's fatal error)/" "$dir/output"
    failures=$((failures + 1))
  fi
}

# title | expected outcome | expected runs | the stand-in tests
cases=(
  "a passing test's line lets no failed assertion through|failed|a:1 b:1|a leak-pass|b fail pass"
  "a failed assertion beside a failed exit check fails at once|failed|a:1 b:1|a leak pass|b fail pass"
  "only the tests failed by the exit check run again, and pass|passed|Suite.Leaky:2 Suite.LeakyToo:1 SuiteXLeaky:1 other:2|Suite.Leaky leak pass|SuiteXLeaky pass|Suite.LeakyToo pass|other leak pass"
  "the tests run again must pass|failed|a:2 b:1|a leak fail|b pass"
  "a run whose tests pass passes, whatever they print|passed|a:1 b:1|a pass|b leak-pass"
)
for row in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  dir=$(standIns "${fields[@]:3}")
  expectRun "${fields[0]}" "${fields[1]}" "${fields[2]}" "$dir" "$ctest" --test-dir "$dir"
done

# An earlier run's logs decide nothing: when the run fails before ctest writes its own (the virtual
# display did not start, say), the tests that an earlier run's exit check failed do not run again.
dir=$(standIns)
mkdir -p "$dir/Testing/Temporary"
echo "1:a" >"$dir/Testing/Temporary/LastTestsFailed.log"
printf '1/1 Test: a\nOutput:\n%s\n==1==%s.\n<end of output>\n' "$(printf -- '-%.0s' {1..58})" "$message" \
  >"$dir/Testing/Temporary/LastTest.log"
expectRun "an earlier run's logs" failed "ctest:1" "$dir" "$self" --stand-in "$dir/runs" ctest "fail pass"

[ "$failures" -eq 0 ] && echo "All cases passed."
exit "$((failures > 0))"
