#!/usr/bin/env bash
# The Wayland keyboard on a headless phone compositor (phoc) with fields of
# our own that break what a keyboard might rely on (fumblo-hostile-field),
# and a real program given taps far faster than it answers them: taps back
# to back into the GTK 4 print editor; a field that enables and disables its
# input method thousands of times as fast as the compositor takes it; a
# field that stops answering while edits wait for it and then loses the
# focus to a GTK 4 entry, which must get only what is typed into it; and the
# keyboard, stopped while a field floods the compositor, is dropped and
# connects again.
# Usage: hostile_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER FUMBLO_HOSTILE_FIELD
set -uo pipefail
osk=$1 driver=$2 hostile=$3

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc gtk4-print-editor dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"

source "$(dirname "$0")/phone_compositor.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
osk_pid=$!
pids+=("$osk_pid")
await "the keyboard's bus name" bus GetVisible
alive() { kill -0 "$osk_pid" 2>/dev/null || fail "the keyboard ended"; }

# 1. Taps back to back, far faster than a program answers them (the GTK 4
# print editor): the rewrites wait in order behind each BackSpace, and the
# text comes out exactly as typed, also from a keyboard slower than the
# taps (loaded, or under the sanitizers), which sends many edits before it
# reads the field's first answers.
start_editor 180 200
keys="ㅂ ㅈ ㄷ ㄱ ㅅ ㅛ ㅕ ㅑ ㅐ ㅔ ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ ㅋ ㅌ ㅊ ㅍ ㅠ"
expected=
rounds=24
[ -n "${FUMBLO_SLOW_KEYBOARD:-}" ] && rounds=8
for _ in $(seq 1 "$rounds"); do
  drive key $keys SPACE
  expected+="ㅂㅈㄷㄱ쇼ㅕㅑㅐㅔㅁㄴㅇㄹ호ㅓㅏㅣㅋㅌㅊ퓨 "
done
expect_doc "$expected"
kill "$gtk_pid"
await "the panel to hide after the editor" visible false

# 2. An activation storm from one field, as fast as the compositor takes its
# requests: the keyboard stays connected, sees every activation and types
# into the field once the storm is over. (On a machine loaded beyond what
# its reader keeps up with, the compositor drops it: then it must have
# connected again, which step 4 makes sure of.) A keyboard slowed down
# several times by the sanitizers gets a tenth of the storm.
cycles=2000
[ -n "${FUMBLO_SLOW_KEYBOARD:-}" ] && cycles=200
seen=$(activations)
mkfifo "$tmp/storm.in"
exec 4<>"$tmp/storm.in"
"$hostile" storm "$cycles" <"$tmp/storm.in" >"$tmp/storm.log" 2>&1 &
storm_pid=$!
pids+=("$storm_pid")
reconnects() { grep -c "connecting again" "$tmp/osk.log"; }
storm_over() {
  grep -q DONE "$tmp/storm.log" && { [ "$(activations)" -gt "$((seen + cycles))" ] || [ "$(reconnects)" -gt 0 ]; }
}
for _ in $(seq 1 1200); do
  storm_over && break
  alive
  sleep 0.1
done
storm_over || fail "the storm did not end ($(($(activations) - seen)) activations seen)"
await "the panel after the storm" visible true
drive key ㄱ ㅏ
expect_logged "$tmp/storm.log" 가
echo close >&4
await "the panel to hide after the storm" visible false
kill "$storm_pid"
alive

# 3. A field that answers its first edits (so that the keyboard takes it at
# its word and rewrites syllables it committed) and then falls silent: every
# BackSpace of a rewrite waits for an answer that never comes, so edits pile
# up. Its window goes, the focus moves to a GTK 4 entry below: what was
# meant for the silent field reaches no other, and the entry holds exactly
# what is typed into it.
/usr/bin/python3 "$(dirname "$0")/two_entries.py" >"$tmp/entries.log" 2>&1 &
pids+=("$!")
focused_a() { [ "$(grep -c '^FOCUS A' "$tmp/entries.log")" -ge "$1" ] && [ "$(activations)" -gt "$2" ] && visible true; }
seen=$(activations)
await "the GTK entry to take the focus" focused_a 1 "$seen"
mkfifo "$tmp/mute.in"
exec 5<>"$tmp/mute.in"
seen=$(activations)
"$hostile" mute 6 <"$tmp/mute.in" >"$tmp/mute.log" 2>&1 &
pids+=("$!")
field_ready() { grep -q ENTER "$tmp/mute.log" && [ "$(activations)" -gt "$seen" ]; }
await "the silent field to take the focus" field_ready
for _ in $(seq 1 20); do drive key ㄱ ㅏ; done
await "the silent field to have its first syllables" grep -q '^TEXT\[가가가' "$tmp/mute.log"
focus_moves=$(grep -c '^FOCUS A' "$tmp/entries.log")
seen=$(activations)
echo close >&5
await "the GTK entry to take the focus back" focused_a "$((focus_moves + 1))" "$seen"
drive key ㄴ ㅏ SPACE
await "the GTK entry to hold what was typed into it (has $(grep -o '^A\[.*\]' "$tmp/entries.log" | tail -n 1))" \
  grep -qx 'A\[나 \]' "$tmp/entries.log"
others=$(grep '^A\[' "$tmp/entries.log" | grep -vx 'A\[\]\|A\[ㄴ\]\|A\[나\]\|A\[나 \]')
[ -z "$others" ] || fail "the GTK entry received what was typed into the silent field: $(echo "$others" | tr '\n' ' ')"
exec 5>&-
alive

# 4. A keyboard held up (a phone that swaps, say) while a field floods the
# compositor is dropped by it, as its events can no longer be delivered: it
# connects again at once and types into the field as before.
# (Far more than the compositor can hold for a stopped client, however
# slow the keyboard is.)
dropped=$(reconnects)
kill -STOP "$osk_pid"
"$hostile" storm 5000 </dev/null >"$tmp/flood.log" 2>&1 &
pids+=("$!")
await "the flood to end" grep -q DONE "$tmp/flood.log"
kill -CONT "$osk_pid"
connected_again() { [ "$(reconnects)" -gt "$dropped" ]; }
await "the keyboard to connect again" connected_again
grep -q "the compositor closed the connection" "$tmp/osk.log" || fail "the keyboard connected again without being dropped"
await "the panel after connecting again" visible true
drive key ㄱ ㅏ
expect_logged "$tmp/flood.log" 가
alive
echo PASS
