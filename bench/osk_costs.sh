#!/usr/bin/env bash
# What fumblo-osk costs on a headless phone compositor (phoc, 360 × 720
# points at scale 2) typing into the GTK 4 print editor: time from a field's
# activation to the panel's first frame, and from the process's start to it
# when a field has the focus as the keyboard starts, memory idle and with the
# report open, and CPU per tap at a fast typist's pace (150 ms apart; every
# thread's time on the CPU, from schedstat), with the typed text checked
# exactly. Prints each figure beside its goal.
# Usage: bench/osk_costs.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
driver=$build/tests/fumblo-wl-driver
osk=$build/apps/fumblo-osk
sim=$build/apps/fumblo-sim
for tool in phoc gtk4-print-editor dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "osk_costs: $tool is missing (scripts/setup --test installs it)" >&2; exit 1; }
done
source tests/wayland/phone_compositor.sh
source bench/measure.sh
export GDK_BACKEND=wayland GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none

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
frames=($(grep -o 'first frame [0-9.]* ms' "$tmp/osk.log" | awk '{ print $3 }'))
[ "${#frames[@]}" -eq 3 ] || fail "expected three first frames, got: ${frames[*]}"
sleep 1
idle=$(mb "$osk_pid" VmRSS)

# Taps on every letter key and the space bar, 150 ms apart, typed into the
# editor; the text must come out exactly as the jamo compose. Typed twice:
# with the phone's feedback service playing every key-down (the keyboard
# asks the bus to start it), then with the service gone (silent keys).
pace=150
rounds=10
keys="ㅂ ㅈ ㄷ ㄱ ㅅ ㅛ ㅕ ㅑ ㅐ ㅔ ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ ㅋ ㅌ ㅊ ㅍ ㅠ"
taps=$((rounds * 25))
word=$(echo "$keys" | "$sim" compose)
expected=
typed=0
# type_rounds: types the rounds; sets per_tap (CPU ms per tap) and checks the text.
type_rounds() {
  local before after i
  before=$(cpu_ns "$osk_pid")
  for ((i = 0; i < rounds; ++i)); do drive key $keys SPACE --pace "$pace"; done
  after=$(cpu_ns "$osk_pid")
  per_tap=$(ms_per_tap "$((after - before))" "$taps")
  typed=$((typed + taps))
  expected+=$(for ((i = 0; i < rounds; ++i)); do printf '%s ' "$word"; done)
  await "the editor to hold exactly the taps typed (has '$(cat "$tmp/doc3.txt")')" holds_typed
}
holds_typed() { drive ctrl s; [ "$(cat "$tmp/doc3.txt")" = "$expected" ]; }
feedback_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.sigxcpu.Feedback 2>/dev/null | awk '/uint32/ { print $2 }'
}
# One round first, not measured: the pressed caps and previews are drawn
# once and kept, so neither measured run pays for that.
drive key $keys SPACE --pace "$pace"
expected="$word "
typed=25
asked=n/a
per_tap_feedback=n/a
if [ -n "$(feedback_pid)" ]; then
  dbus-monitor --session "type='method_call',member='TriggerFeedback'" >"$tmp/monitor.log" 2>&1 &
  pids+=("$!")
  await "the bus monitor" grep -q NameLost "$tmp/monitor.log"
  type_rounds
  per_tap_feedback=$per_tap
  sleep 0.5
  asked=$(grep -c 'member=TriggerFeedback' "$tmp/monitor.log")
  kill "$(feedback_pid)"
  await "the keyboard to hear the feedback service go" grep -q "keys are silent" "$tmp/osk.log"
fi
type_rounds
typing=$(mb "$osk_pid" VmRSS)

# The report screen inside the panel: hold the mascot, tap the 📊 pill.
drive press 253 208
drive sleep 800
drive release
drive tap 237 22
drive sleep 1500
report=$(mb "$osk_pid" VmRSS)

# Started while a field has the focus (as at a session's start): the user
# waits from the process's start, not from the activation it then gets.
kill "$osk_pid"
wait "$osk_pid" 2>/dev/null
osk_gone() { ! bus GetVisible >/dev/null 2>&1; }
await "fumblo-osk to end" osk_gone
drive click 180 200
started=$EPOCHREALTIME
WAYLAND_DEBUG=client "$osk" --data "$tmp/data" --light 2>"$tmp/osk-start.log" &
osk_pid=$!
pids+=("$osk_pid")
has_frame() { [ -n "$(first_frame_ms "$tmp/osk-start.log" "$started")" ]; }
await "the first frame after a start" has_frame
start_frame=$(first_frame_ms "$tmp/osk-start.log" "$started")

echo "fumblo-osk on headless phoc (360 × 720 points at scale 2), GTK 4 print editor"
row "first show after start: activation to first frame (ms)" "${frames[0]}" "≤ 50"
row "shown again: activation to first frame (ms)" "${frames[1]} ${frames[2]}" "≤ 30 each"
row "started with a field focused: process start to first frame (ms)" "$start_frame" "≤ 50"
row "RSS idle, panel shown (MB)" "$idle" "≤ 40"
row "RSS after $typed taps (MB)" "$typing" "≤ 40"
row "RSS with the report open (MB)" "$report" "(no goal; measured)"
row "CPU per tap at $pace ms apart, feedback on (ms)" "$per_tap_feedback" "≤ 1 (text exact)"
row "feedback events asked for those $taps taps" "$asked" "= $taps"
row "CPU per tap at $pace ms apart, silent keys (ms)" "$per_tap" "≤ 1 (text exact)"
