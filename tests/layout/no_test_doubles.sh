#!/usr/bin/env bash
# The test doubles (tests/support/) are in no installed keyboard, app or
# plugin: none of their code is linked in. The simulator, which is built
# with them, shows that the symbols would be seen if they were there.
# Usage: no_test_doubles.sh SIMULATOR PROGRAM...
set -uo pipefail
doubles='fumblo::(ManualQueue|MemoryTextDocument|MemoryPreferences|RecordingFeedback|NameSetResources|HeadlessKeyboard)::'
sim=$1
shift
nm -C "$sim" | grep -Ec "$doubles" >/dev/null || { echo "no double's symbol found in $sim: the check cannot see them"; exit 1; }
status=0
for program in "$@"; do
  found=$(nm -C "$program" | grep -Eo "$doubles" | sort -u | tr '\n' ' ')
  if [ -n "$found" ]; then
    echo "$program links test doubles: $found"
    status=1
  fi
done
[ "$status" = 0 ] && echo "no test double in: $*"
exit $status
