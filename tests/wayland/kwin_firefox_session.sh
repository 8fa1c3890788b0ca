#!/usr/bin/env bash
# The keyboard typing into Firefox on KWin (input-method-v1): a text area
# with a new line between sentences, a contenteditable element where BACK
# inside a syllable takes its last jamo only, and a tap into another field
# in the middle of a word. Firefox fills the screen
# (kiosk), so its page's fields are at known points.
# Usage: kwin_firefox_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in kwin_wayland firefox-esr dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/kwin_compositor.sh"
source "$(dirname "$0")/firefox_helpers.sh"
await "the keyboard KWin starts" bus GetVisible

start_firefox "file://$(cd "$(dirname "$0")" && pwd)/pages/fields.html" --kiosk
order=(input0 area0 edit0 input150 area150 edit150 lines secret)
field_at() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && echo "$((page_x + 300)) $((page_y + 22 + 45 * i))"
  done
}
focused() { [ "$(grep -a '^FOCUS ' "$tmp/firefox.log" | tail -n 1)" = "FOCUS $1" ] && visible true; }
focus_field() {
  local try
  for try in 1 2 3 4 5; do
    drive click $(field_at "$1")
    for _ in $(seq 1 20); do
      focused "$1" && break 2
      sleep 0.1
    done
  done
  focused "$1" || fail "timed out waiting for the panel for $1"
  # A person looks at the field before typing: Firefox drops a composition
  # begun within moments of a field taking the focus.
  drive sleep 1000
}
holds() { [ "$(page_value "$1")" = "$1[$2]" ]; }
expect_field() { await "$1 to hold '$2' (has '$(page_value "$1")')" holds "$1" "$2"; }

focus_field lines
drive key ㅁ ㅏ ㅇ ㅜ ㅅ ㅡ ㄹ ㅡ ㄹ SPACE ㄴ ㅜ ㄹ ㅡ ㅅ ㅔ ㅇ ㅛ RETURN \
  ㅈ ㅗ ㅈ ㅣ ㄱ ㅇ ㅔ ㅅ ㅓ SPACE ㅇ ㅣ ㄹ ㅎ ㅐ ㅇ ㅛ RETURN \
  ㅎ ㅗ ㅏ ㅁ ㅕ ㄴ ㅇ ㅡ ㅣ SPACE ㄱ ㅡ ㄹ ㅈ ㅏ --pace 150
expect_field lines '마우스를 누르세요\n조직에서 일해요\n화면의 글자'

focus_field edit0
drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㄱ ㅏ ㅇ BACK SPACE ㄴ ㅏ ㅇ BACK --pace 150
expect_field edit0 "한글 가 나"

# A tap into another field in the middle of a word, a moment after the
# last tap: each field has only its own jamo.
drive key SPACE ㄷ ㅏ --pace 150
drive sleep 300
focus_field input0
drive key ㄹ ㅏ SPACE ㅁ ㅏ --pace 150
expect_field input0 "라 마"
expect_field edit0 "한글 가 나 다"

# 🌐 sends the panel down; a tap on the field brings it back.
drive key GLOBE
await "the panel to go down" visible false
drive sleep 300
drive click $(field_at input0)
await "the panel after a tap on the field" visible true
drive key SPACE ㅂ ㅏ --pace 150
expect_field input0 "라 마 바"
echo "kwin firefox session: ok"
