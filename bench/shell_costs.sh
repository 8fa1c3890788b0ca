#!/usr/bin/env bash
# What the keyboard window and the plugin's panel cost on an X display (Xvfb
# with openbox): CPU per tap (taps 150 ms apart; every thread's time on the
# CPU, from schedstat), peak memory while typing, with the report open
# and after it closes (the window at 1 and at 3 pixels a point), the memory
# the plugin adds to a Qt program and the time from a field's focus to the
# panel's first frame. Prints each figure beside its goal.
# Usage: bench/shell_costs.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
if [ "${2:-}" != --inside ]; then
  unset XDG_RUNTIME_DIR
  exec xvfb-run -a -s "-screen 0 1280x2700x24" bash "$0" "$build" --inside
fi
work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
# A window mapped before the window manager runs may stay unmapped: wait
# until openbox manages the screen.
for _ in $(seq 1 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb
taps=300

source bench/measure.sh
kb() { awk -v k="$2" '$1 == k ":" { print $2 }' "/proc/$1/status"; }
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
settle() { xdotool sync >/dev/null 2>&1 || true; sleep "${1:-0.5}"; }
# tap X Y: one click, down and up.
tap() { xdotool mousemove "$1" "$2" click 1; }
# cpu_ns_of_taps PID TAP_FUNCTION: CPU ns of rounds of 60 taps 150 ms apart
# (tap_at N taps the Nth key), each into a field emptied first (a long line
# makes the field's own layout and repaint the larger part of each tap).
cpu_ns_of_taps() {
  local pid=$1 at=$2 spent=0 before round i
  for ((round = 0; round < taps / 60; ++round)); do
    xdotool key ctrl+a BackSpace
    settle 0.3
    before=$(cpu_ns "$pid")
    for ((i = 0; i < 60; ++i)); do
      "$at" "$i"
      sleep 0.15
    done
    sleep 0.3
    spent=$((spent + $(cpu_ns "$pid") - before))
  done
  echo "$spent"
}

# --- the keyboard window, at 1 and 3 pixels a point ---
# At scale 3 (a phone's density) the window's own backing store is 1170 x 2532
# pixels, 11.6 MB of shared memory with the X server before anything is drawn.
window_costs() {
  local s=$1
  "$build/apps/fumblo-keyboard" --data "$work/data$s" --scale "$s" >/dev/null 2>&1 &
  local kbd=$!
  local win
  win=$(window '^Fumblo$')
  settle 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  # The keyboard is the bottom 236 points of the window.
  local top=$((Y + HEIGHT - 236 * s))
  local row1=$((top + 92 * s)) row0=$((top + 34 * s))
  window_key() { tap $((X + (40 + ($1 * 37) % 310) * s)) $(( $1 % 2 ? row0 : row1 )); }
  local spent
  spent=$(cpu_ns_of_taps $kbd window_key)
  echo "keyboard window at scale $s, CPU per tap: $(ms_per_tap "$spent" $((taps / 60 * 60))) ms (goal <= 1.5 ms)"
  echo "keyboard window at scale $s, peak RSS while typing: $(($(kb $kbd VmHWM) / 1024)) MB (goal <= 48 MB)"
  # The report: hold the mascot (right end of the space bar), slide to the report line, lift.
  xdotool mousemove $((X + 290 * s)) $((top + 208 * s)) mousedown 1
  sleep 0.9
  xdotool mousemove $((X + 200 * s)) $((top + 60 * s))
  xdotool mousemove $((X + 195 * s)) $((top + 26 * s)) mouseup 1
  settle 2
  echo "keyboard window at scale $s, peak RSS with the report open: $(($(kb $kbd VmHWM) / 1024)) MB (goal <= 80 MB)"
  # Close it: the close button at the report's top right.
  tap $((X + 360 * s)) $((Y + HEIGHT - 330 * s + 20 * s))
  settle 2
  echo "keyboard window at scale $s, RSS after the report closed: $(($(kb $kbd VmRSS) / 1024)) MB (goal < 56 MB)"
  kill $kbd; wait $kbd 2>/dev/null || true
}
window_costs 1
window_costs 3

# --- a Qt program with the plugin ---
demo() {
  QT_IM_MODULE=$1 QT_PLUGIN_PATH="$build/plugins" FUMBLO_DATA_DIR="$work/data" \
    "$build/apps/fumblo-field-demo" >/dev/null 2>&1 &
  echo $!
}
plain=$(demo none)
host=$(window 'A Qt program')
settle 1
tap_field() { xdotool mousemove --window "$1" 60 45 click 1; }
tap_field "$host"
settle 1
plain_rss=$(kb $plain VmRSS)
kill $plain; wait $plain 2>/dev/null || true
with=$(demo fumblo)
host=$(window 'A Qt program')
settle 1
start=$(date +%s%N)
tap_field "$host"
panel=$(window '^Fumblo$')
shown=$(date +%s%N)
settle 1
with_rss=$(kb $with VmRSS)
echo "plugin, memory added to a Qt program with the panel shown: $(((with_rss - plain_rss) / 1024)) MB (goal <= 15 MB)"
echo "plugin, field focus to the panel on screen: $(((shown - start) / 1000000)) ms (goal < 50 ms; includes xdotool's polling)"
eval "$(xdotool getwindowgeometry --shell "$panel")"
panel_key() { tap $((X + WIDTH * (5 + ($1 * 37) % 90) / 100)) $((Y + HEIGHT * ($1 % 2 ? 15 : 39) / 100)); }
spent=$(cpu_ns_of_taps $with panel_key)
echo "plugin panel, CPU per tap (panel and host field): $(ms_per_tap "$spent" $((taps / 60 * 60))) ms (goal <= 1.5 ms)"
kill $with; wait $with 2>/dev/null || true
