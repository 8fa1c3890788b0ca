#!/usr/bin/env bash
# The keyboard on KWin (input-method-v1), which starts it itself: real
# touches through KWin's fake input type into the GTK 4 print editor and a Qt
# Quick TextField (Qt speaks text-input-v2 to KWin), with BackSpace, the
# space bar's cursor drag and a password field that teaches nothing. After 🌐
# the panel stays down until the field is tapped again (KWin tells the
# keyboard nothing but the field's state). A phone field opens the number page.
# GTK 4 entries get a tap into their text and a move in the middle of a word,
# and a keyboard that KWin starts again (killed, or its virtual keyboard
# turned off and on) serves the focused field.
# Usage: kwin_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in kwin_wayland gtk4-print-editor dbus-daemon dbus-send sqlite3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
qml=$(command -v qml || echo /usr/lib/qt6/bin/qml)
[ -x "$qml" ] || skip "the qml runtime is not installed"

source "$(dirname "$0")/kwin_compositor.sh"
await "the keyboard KWin starts" bus GetVisible

# 1. GTK 4 (text-input-v3, bridged by KWin to the input method).
start_editor 360 300
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ
expect_doc "안녕하세요"
drive key SPACE ㄱ ㅏ ㅇ BACK
expect_doc "안녕하세요 가"
# 🌐 right after a jamo: the syllable is committed while the panel is down,
# and the field's answer does not bring it back; a tap on the text does.
drive key ㄷ ㅏ GLOBE
await "the panel to go down" visible false
expect_doc "안녕하세요 가다"
visible false || fail "the field's answer to the keyboard's own edit showed the panel"
# Below the text, where the cursor already is; tapped again as a person
# would, should a tap come before the field answered the last jamo, but
# never within the double-click time (two taps select the word).
focus_on 360 500 visible true
drive key ㄹ ㅏ
expect_doc "안녕하세요 가다라"
drive key BACK BACK BACK
expect_doc "안녕하세요 가"
drive drag SPACE 0 -30 -40 -50 -60
drive key ㄴ ㅏ
expect_doc "안녕하세나요 가"
kill "$gtk_pid"
await "the panel to hide" visible false
record() { for f in "$data"/*.sqlite; do sqlite3 "$f" "SELECT key, hex(value) FROM prefs ORDER BY key"; done; }
before=$(record)
echo "$before" | grep -q . || fail "nothing was learned from the editor"

# 2. Qt Quick (text-input-v2): a password field, then an ordinary one. Each
# program's end hides the panel, which saves.
qml_window() {
  cat >"$tmp/$1.qml" <<QML
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    visibility: Window.FullScreen
    TextField { width: parent.width; height: 60; $2
                onTextChanged: console.log("TEXT[" + text + "]") }
}
QML
  QT_QPA_PLATFORM=wayland "$qml" "$tmp/$1.qml" >"$tmp/$1.log" 2>&1 &
  qml_pid=$!
  pids+=("$qml_pid")
}
# Never twice within the double-click time: two taps select the text.
focus_field() { focus_on 360 30 visible true; }
close_qml() {
  kill "$qml_pid"
  await "the panel to hide after the Qt program" visible false
}

qml_window secret "echoMode: TextInput.Password"
focus_field
drive key ㅂ ㅣ ㅁ ㅣ ㄹ
expect_logged "$tmp/secret.log" "비밀"
close_qml
[ "$(record)" = "$before" ] || fail "typing a password changed what is stored"

qml_window plain ""
focus_field
drive key LANG
drive page english
drive key h e l l o MODE
drive page number
drive key . MODE
drive page english
expect_logged "$tmp/plain.log" "Hello."
drive key GLOBE
await "the panel to go down" visible false
focus_field
drive key a
expect_logged "$tmp/plain.log" "Hello.a"
drive key LANG
drive page hangul
close_qml
[ "$(record)" != "$before" ] || fail "typing into an ordinary Qt field stored nothing"

# 3. A field for a phone number (its purpose reaches the keyboard through
# input-method-v1) opens the number page with + * #; the next ordinary field
# has the Korean page again.
qml_window phone "inputMethodHints: Qt.ImhDialableCharactersOnly"
focus_field
drive page number
drive purpose phone
drive key + 8 2 1 0 '*' '#'
expect_logged "$tmp/phone.log" "+8210*#"
close_qml
qml_window after ""
focus_field
drive page hangul
drive purpose text
drive key ㄱ ㅏ
expect_logged "$tmp/after.log" "가"
close_qml

# 4. GTK 4 entries: a tap into the text before what was typed, and a move
# to the other entry in the middle of a word, each a moment after the last
# tap, as a person does. KWin tells the tapped cursor only with the answer
# to the next commit, which the entry types where it was tapped: the word
# goes on being composed there.
/usr/bin/python3 "$(dirname "$0")/gtk_entries.py" --fullscreen a b >"$tmp/entries.log" 2>&1 &
pids+=($!)
entry_value() { grep -a "^$1\[" "$tmp/entries.log" | tail -n 1; }
entry_holds() { [ "$(entry_value "$1")" = "$1[$2]" ]; }
expect_entry() { await "entry $1 to hold '$2' (has '$(entry_value "$1")')" entry_holds "$1" "$2"; }
tap_entry() { focus_on "$1" "$2" visible true; }
tap_entry 360 27
drive key ㅈ ㅏ ㅇ ㅊ ㅣ SPACE ㄱ ㅏ ㄹ ㅏ ㅁ --pace 150
expect_entry a "장치 가람"
drive sleep 300
drive click 19 27  # before the first character
drive sleep 300
drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ SPACE --pace 150
expect_entry a "한글 입력 장치 가람"
drive key ㄷ ㅏ ㄹ --pace 150
drive sleep 300
drive click 360 101
drive sleep 300
drive key ㄱ ㅏ ㅂ ㅅ SPACE ㅁ ㅏ ㄴ ㅎ ㄷ ㅏ --pace 150
expect_entry b "값 많다"
expect_entry a "한글 입력 달장치 가람"

# A keyboard that dies is started again by KWin; a tap on the field brings
# the new one's panel, and typing goes on.
old=$(pgrep -P "$kwin_pid" -x fumblo-osk | head -n 1)
[ -n "$old" ] || fail "no keyboard process"
kill -KILL "$old"
restarted() { local now; now=$(pgrep -P "$kwin_pid" -x fumblo-osk | head -n 1); [ -n "$now" ] && [ "$now" != "$old" ] && bus GetVisible; }
await "KWin to start the keyboard again" restarted
tap_entry 360 101
drive key SPACE ㄴ ㅏ --pace 150
expect_entry b "값 많다 나"

# KWin's virtual keyboard turned off (KWin stops the keyboard) and on
# again: a tap on the field brings the panel, one syllable per syllable.
kwin_keyboard() {
  dbus-send --session --dest=org.kde.KWin --print-reply /VirtualKeyboard org.freedesktop.DBus.Properties.Set \
    string:org.kde.kwin.VirtualKeyboard string:enabled variant:boolean:"$1" >/dev/null
}
old=$(pgrep -P "$kwin_pid" -x fumblo-osk | head -n 1)
kwin_keyboard false
stopped() { ! pgrep -P "$kwin_pid" -x fumblo-osk >/dev/null; }
await "KWin to stop the keyboard" stopped
kwin_keyboard true
await "KWin to start the keyboard again" restarted
tap_entry 360 101
drive key SPACE ㄷ ㅏ --pace 150
expect_entry b "값 많다 나 다"
echo "kwin session: ok"
