#!/usr/bin/env bash
# Programs asked for help without a display answer it, and bad options are
# refused with a message naming the option and what it takes (exit 2),
# never a crash, never taken in part, never stored.
# Usage: bad_options.sh FUMBLO_SIM FUMBLO_KEYBOARD FUMBLO
set -uo pipefail
sim=$1 keyboard=$2 app=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "bad_options: $*" >&2; exit 1; }

# expect STATUS PATTERN COMMAND...: the command ends with STATUS and says PATTERN.
expect() {
  local status=$1 pattern=$2
  shift 2
  "$@" >"$work/out" 2>&1 </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$* exited $got, not $status: $(head -c 400 "$work/out")"
  [ -z "$pattern" ] || grep -q -- "$pattern" "$work/out" || fail "$* did not say '$pattern': $(head -c 400 "$work/out")"
}

# Qt's --help ends the program from inside Qt with its objects alive: under
# the sanitizers only what the exit status and the messages say is judged.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0")
expect 0 "^Usage:" "${nodisplay[@]}" "$keyboard" --help
expect 0 "^Usage:" "${nodisplay[@]}" "$app" --help
expect 1 "no display" "${nodisplay[@]}" "$keyboard" --data "$work/none"
expect 0 "" "${nodisplay[@]}" "$keyboard" --data "$work/shot" --screenshot "$work/shot.png"
[ -s "$work/shot.png" ] || fail "--screenshot without a display wrote no picture"

expect 2 "--theme takes one of" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --theme Mint --screenshot "$work/x.png"
expect 2 "--cap takes one of" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --cap square --screenshot "$work/x.png"
expect 2 "--scale takes" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --scale -1 --screenshot "$work/x.png"
[ ! -e "$work/theme" ] || ! grep -rqa Mint "$work/theme" || fail "the refused theme was stored"

: >"$work/empty.txt"
printf '  \n\n \n' >"$work/blank.txt"
expect 2 "--text .* has nothing to type" "$sim" typist --text "$work/empty.txt"
expect 2 "--text .* has nothing to type" "$sim" typist --text "$work/blank.txt"
expect 2 "--taps takes a positive whole number, not 'abc'" "$sim" typist --taps abc
expect 2 "--taps takes a positive whole number, not '5x'" "$sim" typist --taps 5x
expect 2 "--spread takes" "$sim" typist --spread -1
expect 2 "--size takes two positive sizes" "$sim" replay - --size -5 x
expect 2 "is a folder" "$sim" replay "$work"
echo "bad_options: ok"
