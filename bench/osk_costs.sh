#!/usr/bin/env bash
# What fumblo-osk costs on a headless phone compositor (phoc, 360 × 720
# points at scale 2) typing into the GTK 4 print editor: time from a field's
# activation to the panel's first frame, memory idle and with the report
# open, and CPU per tap. Prints each figure beside its goal.
# Usage: bench/osk_costs.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
driver=$build/tests/fumblo-wl-driver
osk=$build/apps/fumblo-osk
for tool in phoc gtk4-print-editor dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "osk_costs: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
source tests/wayland/phone_compositor.sh
export GDK_BACKEND=wayland GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
mb() { awk -v k="$2" '$1 == k ":" { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
row() { printf '%-52s %10s   goal %s\n' "$1" "$2" "$3"; }

"$osk" --data "$tmp/data" --light --trace 2>"$tmp/osk.log" &
osk_pid=$!
pids+=("$osk_pid")
await "the keyboard" bus GetVisible

# Activations: the editor starts, its field takes the focus, the editor ends.
for round in 1 2 3; do
  : >"$tmp/doc$round.txt"
  gtk4-print-editor "$tmp/doc$round.txt" >/dev/null 2>&1 &
  editor=$!
  focus() { drive click 180 200; visible true; }
  await "the panel" focus
  if [ "$round" -lt 3 ]; then
    kill "$editor"
    wait "$editor" 2>/dev/null
    await "the panel to hide" visible false
  fi
done
first_frames=$(grep -o 'first frame [0-9.]* ms' "$tmp/osk.log" | awk '{ print $3 }' | tr '\n' ' ')
sleep 1
idle=$(mb "$osk_pid" VmRSS)

# Taps on letter keys, typed into the editor.
taps=480
keys="ㅂ ㅈ ㄷ ㄱ ㅅ ㅛ ㅕ ㅑ ㅐ ㅔ ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ ㅋ ㅌ ㅊ ㅍ ㅠ"
before=$(cpu_ticks "$osk_pid")
for ((i = 0; i < taps / 24; ++i)); do drive key $keys; done
after=$(cpu_ticks "$osk_pid")
per_tap=$(awk -v t="$((after - before))" -v n="$taps" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz * 1000 / n }')
typing=$(mb "$osk_pid" VmRSS)
drive ctrl s
sleep 0.5
typed=$(tr -d '\n' <"$tmp/doc3.txt" | wc -m)

# The report screen inside the panel: hold the mascot, tap the 📊 pill.
drive press 253 208
drive sleep 800
drive release
drive tap 237 22
drive sleep 1500
report=$(mb "$osk_pid" VmRSS)

echo "fumblo-osk on headless phoc (360 × 720 points at scale 2), GTK 4 print editor"
row "field activation to the panel's first frame (ms)" "$first_frames" "≤ 50 each"
row "RSS idle, panel shown (MB)" "$idle" "≤ 40"
row "RSS after $taps taps (MB)" "$typing" "≤ 40"
row "RSS with the report open (MB)" "$report" "(no goal; measured)"
row "CPU per tap (ms; the editor got $typed characters)" "$per_tap" "≤ 1"
