#!/usr/bin/env bash
# The Wayland keyboard typing into LibreOffice Writer (its GTK 3 plugin) on
# a headless phone compositor (phoc): five sentences in one paragraph, at
# 150 ms a tap. Writer tells the keyboard only the sentence around the
# cursor, not the whole text. The user saves (ctrl+s) 0.3 s after the last
# tap; the text file saved then is read once and must hold exactly what was
# typed.
# Usage: libreoffice_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc soffice dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
[ -n "$(ls /usr/lib/libreoffice/program/libvclplug_gtk3lo.so 2>/dev/null)" ] ||
  skip "LibreOffice's GTK 3 plugin is not installed (scripts/setup --test installs it)"

source "$(dirname "$0")/phone_compositor.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible

# A fresh profile that saves a text file as text without asking, and shows
# no tip on start.
mkdir -p "$tmp/office/user"
cat >"$tmp/office/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU
doc=$tmp/doc.txt
: >"$doc"
seen=$(activations)
SAL_USE_VCLPLUGIN=gtk3 soffice "-env:UserInstallation=file://$tmp/office" --norestore --nologo --writer "$doc" \
  >"$tmp/office.log" 2>&1 &
office_pid=$!
pids+=("$office_pid")
# Writer opens the document with the cursor in it: the keyboard gets the field.
ready() { [ "$(activations)" -gt "$seen" ] && visible true; }
for _ in $(seq 1 600); do ready && break; sleep 0.1; done
ready || fail "Writer did not open the document"

# type_sentence KEYS: KEYS and a full stop (from the number page), 150 ms a
# tap throughout.
type_sentence() {
  drive key "$@" MODE --pace 150
  drive page number
  drive sleep 150
  drive key . MODE --pace 150
  drive page hangul
  drive sleep 150
}
type_sentence ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ
type_sentence SPACE ㅇ ㅗ ㄴ ㅡ ㄹ ㅇ ㅡ ㄴ SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ ㅇ ㅡ ㄹ SPACE \
  ㅅ ㅣ ㅎ ㅓ ㅁ ㅎ ㅏ ㅂ ㄴ ㅣ ㄷ ㅏ
type_sentence SPACE ㄴ ㅐ ㅇ ㅣ ㄹ SPACE ㄷ ㅏ ㅅ ㅣ SPACE ㅁ ㅏ ㄴ ㄴ ㅏ ㅇ ㅛ
type_sentence SPACE ㄱ ㅗ ㅁ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ SPACE ㅊ ㅣ ㄴ ㄱ ㅜ
type_sentence SPACE ㅈ ㅏ ㄹ SPACE ㅈ ㅣ ㄴ ㅐ ㅇ ㅛ
want="안녕하세요. 오늘은 한글 입력을 시험합니다. 내일 다시 만나요. 고맙습니다 친구. 잘 지내요."

# ctrl+s 0.3 s after the last tap (the driver's sleep 150 above and 150
# more), then the file once Writer has written it.
file_state() { stat -c '%i %.9Y %s' "$doc"; }
before=$(file_state)
drive sleep 150
drive ctrl s
written() {
  local now
  now=$(file_state)
  [ "$now" != "$before" ] && sleep 0.2 && [ "$(file_state)" = "$now" ]
}
for _ in $(seq 1 100); do written && break; sleep 0.1; done
written || fail "Writer did not save the document"
# (Writer's text files start with a byte order mark.)
got=$(printf '%s' "$(sed '1s/^\xEF\xBB\xBF//' "$doc")")
check "the file Writer saved" "$got" "$want"
all_right
echo "libreoffice session: ok"
