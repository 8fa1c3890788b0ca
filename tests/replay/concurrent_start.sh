#!/usr/bin/env bash
# Keyboards start in pairs at the same moment on a folder with no data yet
# (programs opening at login): each one's learning must be stored, none may
# end up keeping it in memory because the other was still making the new
# file a WAL database (SQLite then answers "locked" without waiting). The
# clash is a matter of timing: it showed in about one pair of 100 before
# the store tried again, so this runs 150 pairs.
set -euo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keyboards=2
for round in $(seq 1 150); do
  data=$work/$round
  mkdir "$data"
  for _ in $(seq 1 "$keyboards"); do
    printf 'appear\nkey ㄱ ㅏ\ndisappear\n' | "$sim" replay - --data "$data" >/dev/null &
  done
  wait
  taps=$(printf 'appear\nstate\n' | "$sim" replay - --data "$data" | grep -o '"taps":[0-9]*' | head -n 1)
  [ "$taps" = "\"taps\":$keyboards" ] || { echo "round $round: stored $taps of $keyboards keyboards' taps" >&2; exit 1; }
done
echo "concurrent_start: ok"
