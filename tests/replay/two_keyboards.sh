#!/usr/bin/env bash
# Two keyboards in two processes share one data folder, fed line by line and
# interleaved as two programs with the keyboard would be: what each learns
# ends up in the stored record, and a reset asked for by the app is not undone
# by the keyboard that missed it.
set -euo pipefail
sim=$1
work=$(mktemp -d)
trap 'exec 3>&- 4>&- 5>&- 6>&- 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export TZ=UTC

# start NAME DIR: a replay process reading NAME.in, writing NAME.out.
start() {
  mkfifo "$work/$1.in" "$work/$1.out"
  "$sim" replay - --data "$2" --now 2026-03-01T09:00:00 <"$work/$1.in" >"$work/$1.out" &
}
# ask FD_IN FD_OUT LINE...: sends the lines, then a print, and waits for its answer.
ask() {
  local in=$1 out=$2 answer
  shift 2
  printf '%s\n' "$@" print >&"$in"
  IFS= read -r -t 30 answer <&"$out" || { echo "a keyboard stopped answering" >&2; exit 1; }
}
# learned DIR: the stored record, read by a third keyboard.
learned() { printf 'appear\nstate\n' | "$sim" replay - --data "$1" --now 2026-03-01T09:00:00; }
field() { grep -o "\"$1\":[0-9]*" <<<"$2" | head -n 1 | cut -d: -f2; }
fail() { echo "two_keyboards: $*" >&2; exit 1; }

a_keys=("key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE" "key ㄱ ㅏ BACK BACK ㅅ ㅓ SPACE")
b_keys=("key ㅂ ㅏ ㄷ ㅏ SPACE" "key ㅁ BACK ㅂ ㅗ SPACE")

# Each keyboard alone, for the expected sums.
for who in a b; do
  mkdir "$work/alone-$who"
  keys=("${a_keys[@]}")
  [ "$who" = b ] && keys=("${b_keys[@]}")
  printf '%s\n' appear "${keys[@]}" disappear | "$sim" replay - --data "$work/alone-$who" >/dev/null
done
taps_a=$(field taps "$(learned "$work/alone-a")")
taps_b=$(field taps "$(learned "$work/alone-b")")
[ "$taps_a" -gt 0 ] && [ "$taps_b" -gt 0 ] || fail "no taps counted alone ($taps_a, $taps_b)"

# Both at once on one folder, interleaved.
shared=$work/shared
mkdir "$shared"
start a "$shared"
start b "$shared"
exec 3>"$work/a.in" 4<"$work/a.out" 5>"$work/b.in" 6<"$work/b.out"
ask 3 4 appear "${a_keys[0]}" "wait 1.5"
ask 5 6 appear "${b_keys[0]}" "wait 1.5"
ask 3 4 "${a_keys[1]}" "wait 1.5"
ask 5 6 "${b_keys[1]}" disappear
ask 3 4 disappear
record=$(learned "$shared")
[ "$(field taps "$record")" = $((taps_a + taps_b)) ] ||
  fail "taps $(field taps "$record"), expected $taps_a + $taps_b: $record"
for pair in 'ㄱ>ㅅ' 'ㅏ>ㅓ' 'ㅁ>ㅂ'; do
  [ "$(field "$pair" "$record")" = 1 ] || fail "confusion $pair missing: $record"
done
for key in 'ㅅ' 'ㅓ' 'ㅂ' 'ㅎ'; do
  grep -q "\"$key\":{\"dx\"" <<<"$record" || fail "offset of $key missing: $record"
done

# The app asks for a reset; keyboard B is shown next and carries it out;
# keyboard A, loaded all along, learns on and saves: the reset stands.
ask 3 4 appear "${a_keys[0]}"
printf 'app-reset\n' | "$sim" replay - --data "$shared" >/dev/null
ask 5 6 appear
ask 3 4 "${a_keys[1]}" disappear
record=$(learned "$shared")
[ "$(field taps "$record")" -lt "$taps_a" ] || fail "learning from before the reset came back: $record"
for pair in 'ㄱ>ㅅ' 'ㅁ>ㅂ'; do
  [ -z "$(field "$pair" "$record")" ] || fail "confusion $pair survived the reset: $record"
done
exec 3>&- 5>&-
echo "two_keyboards: ok"
