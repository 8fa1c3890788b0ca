#!/usr/bin/env bash
# Programs asked for help without a display answer it, a display that does
# not answer is named in one line (exit 1, never an abort), and bad options
# are refused with a message naming the option and what it takes (exit 2),
# never a crash, never taken in part, never stored.
# Usage: bad_options.sh FUMBLO_SIM FUMBLO_KEYBOARD FUMBLO FUMBLO_FIELD_DEMO FUMBLO_OSK
set -uo pipefail
sim=$1 keyboard=$2 app=$3 demo=$4 osk=$5
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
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
expect 0 "^Usage:" "${nodisplay[@]}" "$demo" --help
expect 1 "no display" "${nodisplay[@]}" "$keyboard" --data "$work/none"

# Displays that do not answer: an X display nobody serves, and a Wayland
# socket left behind by a compositor that is gone (a file nobody listens on).
free_x=
for n in $(seq 4000 4100); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free_x=$n; break; }
done
[ -n "$free_x" ] || fail "no free X display number to test with"
runtime=$work/runtime
mkdir -m 700 "$runtime"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wayland-stale" ||
  fail "cannot make a stale Wayland socket"
stale_x=("${nodisplay[@]}" "DISPLAY=:$free_x")
stale_wayland=("${nodisplay[@]}" "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=wayland-stale)
for program in "$keyboard" "$app"; do
  name=$(basename "$program")
  expect 1 "^$name: cannot open the X display :$free_x (DISPLAY)\$" "${stale_x[@]}" "$program" --data "$work/none"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "$name said more than one line: $(cat "$work/out")"
  expect 1 "^$name: cannot open the Wayland display wayland-stale (WAYLAND_DISPLAY)\$" "${stale_wayland[@]}" \
    "$program" --data "$work/none"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "$name said more than one line: $(cat "$work/out")"
  expect 1 "cannot open the Wayland display wayland-stale (WAYLAND_DISPLAY) nor the X display :$free_x (DISPLAY)" \
    "${stale_wayland[@]}" "DISPLAY=:$free_x" "$program" --data "$work/none"
  expect 1 "cannot open the X display :$free_x\$" "${stale_x[@]}" QT_QPA_PLATFORM=xcb "$program" --data "$work/none"
done
expect 1 "^fumblo-field-demo: cannot open the X display :$free_x (DISPLAY)" "${stale_x[@]}" "$demo"
# The phone keyboard speaks Wayland itself: it names the display too.
expect 1 "^fumblo-osk: cannot open the Wayland display wayland-stale (WAYLAND_DISPLAY)\$" "${stale_wayland[@]}" \
  "$osk" --data "$work/none"
expect 1 "^fumblo-osk: cannot open the Wayland display wayland-0 (WAYLAND_DISPLAY is not set)\$" \
  "${nodisplay[@]}" "XDG_RUNTIME_DIR=$runtime" "$osk" --data "$work/none"
[ -d "$work/none" ] && fail "a program that could not open its display made its data folder"

# With a stale Wayland socket beside an X display that answers, the window
# opens on X.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  exec 5>"$work/displayfd"
  Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 5>&-
  for _ in $(seq 1 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
  x=:$(head -n 1 "$work/displayfd")
  [ "$x" != : ] || fail "Xvfb did not start"
  "${stale_wayland[@]}" DISPLAY="$x" "$keyboard" --data "$work/onx" >"$work/onx.out" 2>&1 &
  keyboard_pid=$!
  DISPLAY=$x timeout 20 xdotool search --sync --onlyvisible --pid "$keyboard_pid" >/dev/null ||
    fail "with a stale Wayland socket the keyboard did not open its window on X: $(cat "$work/onx.out")"
  kill "$keyboard_pid"
  wait "$keyboard_pid"
  status=$?
  [ "$status" = 0 ] || fail "the keyboard on X ended with $status: $(cat "$work/onx.out")"
fi
expect 0 "" "${nodisplay[@]}" "$keyboard" --data "$work/shot" --screenshot "$work/shot.png"
[ -s "$work/shot.png" ] || fail "--screenshot without a display wrote no picture"

expect 2 "--theme takes one of" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --theme Mint --screenshot "$work/x.png"
expect 2 "--cap takes one of" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --cap square --screenshot "$work/x.png"
expect 2 "--scale takes" "${nodisplay[@]}" "$keyboard" --data "$work/theme" --scale -1 --screenshot "$work/x.png"
[ ! -e "$work/theme" ] || ! grep -rqa Mint "$work/theme" || fail "the refused theme was stored"
expect 2 "--size takes a width and a height" "${nodisplay[@]}" "$app" --data "$work/app" --size 10x10 --screenshot "$work/x.png"
expect 2 "--size takes a width and a height" "${nodisplay[@]}" "$app" --data "$work/app" --size wide --screenshot "$work/x.png"
expect 2 "--dark and --light cannot both" "${nodisplay[@]}" "$app" --data "$work/app" --dark --light --screenshot "$work/x.png"
[ ! -e "$work/x.png" ] || fail "a refused option still drew a picture"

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
