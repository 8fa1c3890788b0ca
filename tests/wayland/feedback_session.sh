#!/usr/bin/env bash
# Key feedback on a headless phone: the Wayland keyboard plays its haptics and
# clicks through the phone's feedback service (feedbackd) on the session bus,
# watched here with dbus-monitor. feedbackd runs without a haptic device; the
# events it is asked to play are what is checked: one per key-down, sent
# while the finger is still down, the space-bar drag's steps, the hold's
# strong one, and typing that goes on while the service is gone or stopped.
# Usage: feedback_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
feedbackd=/usr/libexec/feedbackd
for tool in phoc gtk4-print-editor dbus-daemon dbus-send dbus-monitor "$feedbackd"; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

# The feedback service's process, as the bus knows it.
service_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.sigxcpu.Feedback 2>/dev/null | awk '/uint32/ {print $2}'
}
service_there() { [ -n "$(service_pid)" ]; }
# The events asked of the service so far, one name per line ("quiet" after
# the name when the event asks to be played at most as the quiet profile).
events() {
  awk '/member=TriggerFeedback/ {call = 1; n = 0; next}
       call && /string "/ {n++; if (n == 2) {match($0, /"[^"]*"/); name = substr($0, RSTART + 1, RLENGTH - 2)}}
       call && /string "profile"/ {quiet = 1}
       call && /int32/ {print name (quiet ? " quiet" : ""); call = 0; quiet = 0}' "$tmp/monitor.log"
}
event_count() { events | wc -l; }
has_events() { [ "$(event_count)" -ge "$1" ]; }
said() { grep -c "$1" "$tmp/osk.log"; }

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=("$!")
await "the keyboard's bus name" bus GetVisible
# The keyboard asks the bus to start the service, as on a phone.
await "the feedback service, started by the bus for the keyboard" service_there
dbus-monitor --session "type='method_call',interface='org.sigxcpu.Feedback'" >"$tmp/monitor.log" 2>&1 &
pids+=("$!")
await "the bus monitor" grep -q NameLost "$tmp/monitor.log"
start_editor 180 200
before=$(event_count)

# 1. Each key-down plays "button-pressed" (the profile decides sound and
# vibration), sent while the finger is still on the key.
n=$before
for key in ㅎ ㅏ ㄴ; do
  drive hold "$key"
  drive sleep 150
  n=$((n + 1))
  [ "$(event_count)" -eq "$n" ] || fail "the key-down of $key asked for $(($(event_count) - n + 1)) events before the finger lifted"
  drive release
done
drive key ㄱ ㅡ ㄹ --pace 150
expect_doc "한글"
await "an event per tap" has_events $((before + 6))
[ "$(events | tail -n 6 | sort -u)" = "button-pressed" ] || fail "taps asked for: $(events | tail -n 6 | tr '\n' ' ')"
[ "$(event_count)" -eq $((before + 6)) ] || fail "6 taps asked for $(($(event_count) - before)) events"

# 2. Holding space: the strong one, vibration only, and no space typed.
n=$(event_count)
drive hold SPACE
drive sleep 600
drive release
await "the hold's event" has_events $((n + 2))
[ "$(events | tail -n 2 | tr '\n' ,)" = "button-pressed,window-close quiet," ] ||
  fail "a held space asked for: $(events | tail -n +$((n + 1)) | tr '\n' ,)"
expect_doc "한글"

# 3. The space-bar drag: the key-down, the strong one when the cursor track
# arms, then a faint one per step (vibration only). Each 40-point sample
# after arming steps the cursor.
n=$(event_count)
drive drag SPACE -40 -80 -120 -160
await "the drag's events" has_events $((n + 5))
drag=$(events | tail -n +$((n + 1)) | tr '\n' ,)
[[ "$drag" =~ ^button-pressed,window-close\ quiet,(button-released\ quiet,){3,}$ ]] || fail "the drag asked for: $drag"
drive key ㅁ
expect_doc "ㅁ한글"

# 4. The service goes away: said once, the keys type on silently; it comes
# back: said once, and the keys play again.
kill "$(service_pid)"
await "the keyboard to hear the service go" grep -q "keys are silent" "$tmp/osk.log"
n=$(event_count)
drive key ㅏ ㄹ --pace 150
expect_doc "말한글"
[ "$(said "keys are silent")" -eq 1 ] || fail "the keyboard said $(said "keys are silent") times that keys are silent"
[ "$(event_count)" -eq "$n" ] || fail "events were asked of a service that is gone"
"$feedbackd" >"$tmp/feedbackd.log" 2>&1 &
pids+=("$!")
await "the keyboard to hear the service return" grep -q "feedback service is back" "$tmp/osk.log"
drive key ㄷ ㅏ --pace 150
await "events again" has_events $((n + 2))
expect_doc "말다한글"

# 5. A service that stops answering (stopped, not gone) delays no tap: the
# keys type exactly, and each key-down's event still goes out at once (the
# keyboard waits for no answer).
stopped=$(service_pid)
kill -STOP "$stopped"
n=$(event_count)
drive key ㄹ ㅏ ㄹ ㅏ ㄹ ㅏ ㄹ ㅏ ㄹ ㅏ ㄹ ㅏ ㄹ ㅏ --pace 100
expect_doc "말다라라라라라라라한글"
await "every key-down's event, sent to the stopped service" has_events $((n + 14))
kill -CONT "$stopped"
echo "PASS: $(event_count) feedback events asked, in order"
