#!/usr/bin/env bash
# The same 42,000 keystrokes typed into a field holding 100,000 characters
# before the cursor and into one holding 1: what each keystroke costs must
# not grow with the text before it. Prints both and the ratio beside the goal.
# Usage: bench/long_field.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${1:-build}/apps/fumblo-sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys=(ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE BACK BACK ㅇ)
{
  for ((i = 0; i < 42000; ++i)); do echo "key ${keys[i % ${#keys[@]}]}"; done
  echo print
} >"$work/keys"
long=$(printf '가나다라마바사 %.0s' $(seq 1 12500))
printf 'appear\nhost x\n' >"$work/short.head"
printf 'appear\nhost %s\n' "${long:0:100000}" >"$work/long.head"
seconds() { /usr/bin/time -f %e "$sim" replay "$1" 2>&1 >/dev/null | tail -n 1; }
for field in short long; do
  cat "$work/$field.head" <(echo print) >"$work/$field.setup"
  cat "$work/$field.head" "$work/keys" >"$work/$field.typed"
  best=""
  for _ in 1 2 3; do  # the best of three runs
    t=$(awk -v a="$(seconds "$work/$field.typed")" -v b="$(seconds "$work/$field.setup")" 'BEGIN { print a - b }')
    best=$(awk -v t="$t" -v b="${best:-1e9}" 'BEGIN { print (t < b ? t : b) }')
  done
  declare "time_$field=$best"
done
awk -v s="$time_short" -v l="$time_long" 'BEGIN {
  printf "per keystroke after 1 character:       %6.1f us\n", s / 42000 * 1e6
  printf "per keystroke after 100,000 characters: %6.1f us\n", l / 42000 * 1e6
  printf "ratio %.2f (goal: at most 1.20)\n", (s > 0 ? l / s : 0)
}'
