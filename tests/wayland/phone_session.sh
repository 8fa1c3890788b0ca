#!/usr/bin/env bash
# The Wayland keyboard on a headless phone compositor (phoc), typing into
# programs nobody here wrote: the GTK 4 print editor (input-method protocol),
# GTK 4 and GTK 3 password fields, GTK 4 entries that move the focus (a full one, and
# a storm of moves), and a Qt Quick TextField (plain keys).
# Usage: phone_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER [SCREENSHOT_DIR]
set -uo pipefail
osk=$1 driver=$2 shots=${3:-}

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc gtk4-print-editor dbus-daemon dbus-send sqlite3 grim gsettings; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
qml=$(command -v qml || echo /usr/lib/qt6/bin/qml)
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null || skip "GTK 3 for Python is not installed"
[ -x "$qml" ] || skip "the qml runtime is not installed"

source "$(dirname "$0")/phone_compositor.sh"

# The desktop's light or dark style, as the settings portal tells it.
export XDG_CURRENT_DESKTOP=GNOME
gsettings set org.gnome.desktop.interface color-scheme default
# A GNOME desktop keeps the on-screen keyboard switch, off unless turned on.
gsettings set org.gnome.desktop.a11y.applications screen-keyboard-enabled true

data=$tmp/data
"$osk" --data "$data" --trace >"$tmp/osk.log" 2>&1 &
osk_pid=$!
pids+=("$osk_pid")
await "the keyboard's bus name" bus GetVisible
# 1. GTK 4: the input-method protocol, with the field's surrounding text.
start_editor 180 200
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ
expect_doc "안녕하세요"
type_hello() {
  drive key SPACE LANG
  drive page english
  drive key SHIFT h e l l o MODE
  drive page number
  drive key . MODE
  drive page english
  drive key LANG
  drive page hangul
}
type_hello
expect_doc "안녕하세요 Hello."
# BACK inside a syllable takes its last jamo only.
drive key SPACE ㄱ ㅏ ㅇ BACK
expect_doc "안녕하세요 Hello. 가"
# The space bar's cursor drag: armed after 28 points, then a character per 8
# points of smoothed travel (three here); typing lands at the moved cursor.
drive drag SPACE 0 -30 -40 -50 -60
drive key ㄴ ㅏ
expect_doc "안녕하세요 Hello나. 가"
[ -n "$shots" ] && grim "$shots/osk-gtk.png"
# A program that falls behind: the editor stops for 1.5 s while taps arrive
# 100 ms apart, then catches up and holds exactly the text typed.
kill -STOP "$gtk_pid"
(sleep 1.5; kill -CONT "$gtk_pid") &
drive key SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE \
  ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ --pace 100
wait $!
expect_doc "안녕하세요 Hello나 한글 안녕 한글 안녕 한글 안녕 한글. 가"
# After all those taps the panel shows exactly what it draws anew: what a
# reused buffer takes over from the last frame holds no stale pixels.
panel_shot() { grim -g "0,500 360x220" "$1"; }
settled() {
  panel_shot "$tmp/typed.png"
  cmp -s "$tmp/typed.png" "$tmp/settled.png"
  local same=$?
  mv "$tmp/typed.png" "$tmp/settled.png"
  return "$same"
}
await "the panel to settle after typing" settled
bus SetVisible boolean:false >/dev/null
await "the panel to hide before it is drawn anew" visible false
bus SetVisible boolean:true >/dev/null
drawn_anew() { panel_shot "$tmp/anew.png" && cmp -s "$tmp/settled.png" "$tmp/anew.png"; }
await "the panel drawn anew to match the panel after typing" drawn_anew

# The panel follows the desktop's style as it changes (through the portal).
panel_pixel() { grim -g "1,490 1x1" -t ppm - | tail -c 3 | od -An -tu1 | tr -s ' '; }
light=$(panel_pixel)
panel_is_light() { [ "$(panel_pixel)" = "$light" ]; }
panel_is_dark() { ! panel_is_light; }
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
await "the panel to turn dark" panel_is_dark
gsettings set org.gnome.desktop.interface color-scheme default
# A GNOME desktop keeps the on-screen keyboard switch, off unless turned on.
gsettings set org.gnome.desktop.a11y.applications screen-keyboard-enabled true
await "the panel to turn light again" panel_is_light

# The theme menu by touch: hold the space bar's mascot, pick a chip.
open_menu() { drive press 253 208; drive sleep 800; drive release; }
open_menu
[ -n "$shots" ] && grim "$shots/osk-theme-menu.png"
drive tap 114 84  # the second chip, 블랙
stored_theme() { sqlite3 "$data/group.app.fumblo.sqlite" "SELECT value FROM prefs WHERE key = 'fe.theme'"; }
theme_is_oled() { stored_theme | grep -q oled; }
await "the chosen theme to be stored" theme_is_oled
if [ -n "$shots" ]; then
  # The report screen inside the panel, opened and closed by touch.
  open_menu
  drive tap 237 22
  drive sleep 1000
  grim "$shots/osk-report.png"
  drive panel 330
  drive tap 300 28
  drive panel 236
fi

# Closing the program deactivates the field: the panel hides and the
# learning is saved.
kill "$gtk_pid"
await "the panel to hide" visible false
sqlite3 "$data"/*.sqlite .dump >/dev/null 2>&1 || true
record() { for f in "$data"/*.sqlite; do sqlite3 "$f" "SELECT key, hex(value) FROM prefs ORDER BY key"; done; }
before=$(record)
echo "$before" | grep -q . || fail "nothing was learned from the editor"

# 2. Password fields, GTK 4's and a GTK 3 entry that only hides its text
# (its masked text is the only sign that it is private): Korean composes
# there, and nothing is learned.
for gtk in 4 3; do
  /usr/bin/python3 "$(dirname "$0")/password_entry.py" "$gtk" >"$tmp/password$gtk.log" 2>&1 &
  password_pid=$!
  pids+=("$password_pid")
  focus_password() { drive click 180 27; visible true; }
  await "the panel for the GTK $gtk password field" focus_password
  drive key ㅂ ㅣ ㅁ ㅣ ㄹ
  await "the GTK $gtk password field to hold 비밀 (has $(grep -o 'P\[.*\]' "$tmp/password$gtk.log" | tail -n 1))" \
    grep -qx 'P\[비밀\]' "$tmp/password$gtk.log"
  kill "$password_pid"
  await "the panel to hide after the GTK $gtk password" visible false
  [ "$(record)" = "$before" ] || fail "typing a GTK $gtk password changed what is stored"
done

# 2b. Fields in one window: the focus moves between them and back, the panel
# stays up, and each field gets only its own text. A full field refuses
# what is typed and keeps its own text (nothing is deleted for a jamo that
# never landed).
seen=$(activations)
/usr/bin/python3 "$(dirname "$0")/two_entries.py" >"$tmp/entries.log" 2>&1 &
entries_pid=$!
pids+=("$entries_pid")
entry_at() { case $1 in A) echo "180 27" ;; B) echo "180 101" ;; C) echo "180 175" ;; esac; }
holds() { [ "$(grep -o "^$1\[.*\]" "$tmp/entries.log" | tail -n 1)" = "$1[$2]" ]; }
expect_entry() { await "entry $1 to hold '$2' (has '$(grep -o "^$1\[.*\]" "$tmp/entries.log" | tail -n 1)')" holds "$1" "$2"; }
last_focus_is() { [ "$(grep '^FOCUS ' "$tmp/entries.log" | tail -n 1)" = "FOCUS $1" ]; }
entry_ready() { last_focus_is "$1" && [ "$(activations)" -gt "$2" ] && visible true; }
focus_entry() {
  local seen
  seen=$(activations)
  drive click $(entry_at "$1")
  await "entry $1 to take the focus" entry_ready "$1" "$seen"
}
await "the first entry to take the focus" entry_ready A "$seen"
drive key ㄱ ㅏ
expect_entry A 가
# Each letter is awaited in its entry before the focus moves on: a letter
# the keyboard still shows as preedit (it does so in a field it does not yet
# trust to answer in time) is dropped by GTK 4 when the focus leaves.
typed_b=
typed_a=가
for round in 1 2 3; do
  for name in B A; do
    focus_entry "$name"
    drive key ㅏ
    if [ "$name" = B ]; then typed_b+=ㅏ; expect_entry B "$typed_b"; else typed_a+=ㅏ; expect_entry A "$typed_a"; fi
    visible true || fail "the panel hid when the focus moved to entry $name (round $round)"
  done
done
focus_entry C
drive key ㄱ ㅏ ㄴ ㅏ
# A person reaches the next field 0.3 s after the last tap at the soonest: a
# commit the keyboard sends as the focus moves lands in whichever field has
# it by then (the compositor ties it to no field), so nothing can make a
# move within moments of a tap safe.
drive sleep 300
focus_entry A
drive key ㅏ
expect_entry A 가ㅏㅏㅏㅏ
grep -q '^C\[' "$tmp/entries.log" && fail "the full entry changed: $(grep '^C\[' "$tmp/entries.log" | tr '\n' ' ')"
kill "$entries_pid"
await "the panel to hide after the entries" visible false

# 2c. An activation storm: two entries take the focus from each other 2,000
# times as fast as GTK can. The keyboard keeps up (the compositor drops a
# client that falls behind), stays connected and types into the entry that
# ends with the focus. A keyboard slowed down several times by the
# sanitizers gets a tenth of the storm.
moves=2000
[ -n "${FUMBLO_SLOW_KEYBOARD:-}" ] && moves=200
seen=$(activations)
/usr/bin/python3 "$(dirname "$0")/focus_storm.py" "$moves" >"$tmp/storm.log" 2>&1 &
storm_pid=$!
pids+=("$storm_pid")
storm_over() { grep -q DONE "$tmp/storm.log" && [ "$(activations)" -ge "$((seen + moves))" ]; }
for _ in $(seq 1 1200); do
  storm_over && break
  kill -0 "$osk_pid" 2>/dev/null || fail "the keyboard ended in an activation storm"
  sleep 0.1
done
storm_over || fail "the storm did not end ($(($(activations) - seen)) activations seen)"
await "the panel after the storm" visible true
drive key ㄷ ㅏ ㄹ ㄱ ㅇ ㅣ SPACE ㄱ ㅏ ㅂ ㅅ ㅇ ㅣ --pace 150
await "the storm's entry to hold 닭이 값이 (has $(grep -a '^A\[' "$tmp/storm.log" | tail -n 1))" \
  grep -q '^A\[닭이 값이\]' "$tmp/storm.log"
kill "$storm_pid"
await "the panel to hide after the storm" visible false

# 3. The shell shows and hides the panel over the bus.
bus SetVisible boolean:true >/dev/null
await "SetVisible true" visible true
bus SetVisible boolean:false >/dev/null
await "SetVisible false" visible false

# 4. Qt Quick (no text-input protocol in this Qt): plain keys.
cat >"$tmp/Field.qml" <<'QML'
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    visible: true
    onActiveChanged: if (active) console.log("ACTIVE")
    TextField { width: parent.width; focus: true; onTextChanged: console.log("TEXT[" + text + "]") }
}
QML
QT_QPA_PLATFORM=wayland "$qml" "$tmp/Field.qml" >"$tmp/qml.log" 2>&1 &
pids+=($!)
# Keys go to the window with the keyboard focus: wait until it is the Qt one.
await "the Qt window to take the keyboard" grep -q ACTIVE "$tmp/qml.log"
drive click 180 20
bus SetVisible boolean:true >/dev/null
await "the panel for the Qt field" visible true
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ
expect_logged "$tmp/qml.log" "안녕하세요"
type_hello
expect_logged "$tmp/qml.log" "안녕하세요 Hello."

# 5. Only one input method per seat: a second one says so and ends.
"$osk" --data "$tmp/data2" >"$tmp/second.log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a second keyboard on the seat exited with 0"
grep -q "another input method already holds this seat" "$tmp/second.log" || fail "the second keyboard said: $(cat "$tmp/second.log")"

# 6. SIGTERM (how session managers and KWin stop a keyboard) right after
# taps: the keyboard saves what it learned and exits 0.
taps() {
  sqlite3 "$data/app.fumblo.keyboard.sqlite" "SELECT CAST(value AS TEXT) FROM prefs WHERE key = 'fumblo.learn.v1'" |
    grep -o '"taps":[0-9]*' | cut -d: -f2
}
# Hidden, the keyboard saves at once: what was typed so far is stored.
bus SetVisible boolean:false >/dev/null
await "the panel to hide before the taps" visible false
taps_before=$(taps)
bus SetVisible boolean:true >/dev/null
await "the panel for the taps" visible true
drive key ㄱ ㅏ ㄴ ㅏ ㄷ ㅏ ㄹ ㅏ ㅁ ㅏ SPACE
expect_logged "$tmp/qml.log" "안녕하세요 Hello.가나다라마 "
kill -TERM "$osk_pid"
wait "$osk_pid"
status=$?
[ "$status" -eq 0 ] || fail "the keyboard exited with $status on SIGTERM"
[ "$(taps)" -eq $((taps_before + 10)) ] || fail "SIGTERM after 10 taps: $taps_before taps stored before, $(taps) after"

# 7. The compositor goes away: the keyboard saves and exits 0, and its last
# line says the compositor closed the connection. With its data disk full
# (where this machine lets the test mount one), the last save is tried once
# more and one line says what could not be kept.
last_data=$data
mkdir "$tmp/full"
if mount -t tmpfs -o size=200k tmpfs "$tmp/full" 2>/dev/null; then
  last_data=$tmp/full/data
  mkdir "$last_data"
  dd if=/dev/zero of="$tmp/full/filler" bs=4k 2>/dev/null
fi
"$osk" --data "$last_data" --trace >"$tmp/osk.log" 2>&1 &
osk_pid=$!
pids+=("$osk_pid")
await "the keyboard's bus name again" bus GetVisible
bus SetVisible boolean:true >/dev/null
await "the panel on a full disk" visible true
drive key ㄱ ㅏ ㄴ ㅏ ㄷ ㅏ ㄹ ㅏ ㅁ ㅏ SPACE
expect_logged "$tmp/qml.log" "안녕하세요 Hello.가나다라마 가나다라마 "
kill "$phoc_pid"
wait "$osk_pid"
status=$?
mountpoint -q "$tmp/full" && umount "$tmp/full"
[ "$status" -eq 0 ] || fail "the keyboard exited with $status when the compositor ended"
last=$(tail -n 1 "$tmp/osk.log")
case $last in
  *"the compositor closed the connection"*) ;;
  *) fail "when the compositor ended the keyboard's last line was: $last" ;;
esac
grep -q "WAYLAND_DISPLAY" "$tmp/osk.log" && fail "the keyboard blamed WAYLAND_DISPLAY for an ended compositor"
if [ "$last_data" != "$data" ]; then
  lost="what the last 10 taps taught could not be saved in $last_data and is lost"
  [ "$(grep -c "$lost" "$tmp/osk.log")" = 1 ] || fail "on a full disk the keyboard did not say once: $lost"
fi
echo "phone session: ok"
