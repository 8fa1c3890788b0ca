#!/usr/bin/env bash
# A program acts on its text right after the last tap: on a headless phone
# compositor (phoc), text ending in a syllable is typed at 150 ms a tap
# into the GTK 4 print editor, and ctrl+s comes 0.3 s after the last tap.
# The file saved then is read once: it must hold the whole text, last
# syllable included. First a word, the first the field gets from a keyboard
# just started, then a sentence after it and another.
# Usage: save_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc gtk4-print-editor dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible
start_editor 180 200

# The file as it stands on the disk (the editor replaces it when it saves).
file_state() { stat -c '%i %.9Y %s' "$doc"; }
# type_then_save KEYS: types KEYS 150 ms apart, presses ctrl+s 300 ms after
# the driver answered the last tap (the driver waits, not the shell), and
# waits until the editor has written the file.
type_then_save() {
  local before
  before=$(file_state)
  printf '%s\n' "key $1 --pace 150" "sleep 300" "ctrl s" >&"${DRIVER[1]}"
  for command in keys sleep ctrl; do
    read -r -t 60 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: $command"
  done
  saved() { [ "$(file_state)" != "$before" ]; }
  await "the editor to save" saved
}
saved_text() { printf '%s' "$(cat "$doc")"; }

# A word, the first the field gets; then a sentence after it, and another.
type_then_save "ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ"
check "the file saved" "$(saved_text)" "한글"
type_then_save "SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ ㅇ ㅡ ㄹ SPACE \
ㅅ ㅣ ㅎ ㅓ ㅁ ㅎ ㅏ ㅂ ㄴ ㅣ ㄷ ㅏ"
check "the file saved" "$(saved_text)" "한글 안녕하세요 입력을 시험합니다"
type_then_save "SPACE ㅈ ㅏ ㄹ SPACE ㅂ ㅜ ㅌ ㅏ ㄱ ㄷ ㅡ ㄹ ㅣ ㅂ ㄴ ㅣ ㄷ ㅏ"
check "the file saved" "$(saved_text)" "한글 안녕하세요 입력을 시험합니다 잘 부탁드립니다"

all_right
echo "save session: ok"
