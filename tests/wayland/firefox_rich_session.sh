#!/usr/bin/env bash
# The Wayland keyboard typing into the fields of web pages that do more than
# hold text, in Firefox ESR on a headless phone compositor (phoc): a rich
# editor (contenteditable) that holds markup, where Korean typed after a
# bold word must compose; and a chat field that the page empties when Enter
# sends its text, where each message sent must be exactly what was typed,
# the one after the first included.
# Usage: firefox_rich_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc firefox-esr dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

here=$(cd "$(dirname "$0")" && pwd)
source "$here/phone_compositor.sh"
source "$here/firefox_helpers.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible
seen=$(activations)
start_firefox "file://$here/pages/rich.html"

# A field is ready for taps once the page says it has the focus and the
# keyboard has been given one more field since the tap.
focused() { [ "$(grep -a '^FOCUS ' "$tmp/firefox.log" | tail -n 1)" = "FOCUS $1" ] && [ "$(activations)" -gt "$2" ] && visible true; }

# 1. The rich editor, focused by the page with the caret at its end, after a
# bold word and a space that shows only once text follows it. Firefox drops
# that space when text is inserted there (as for a hardware keyboard's
# keys); whether it keeps it for a composition is its own affair, so the
# text is the sentence right after the bold word, with or without it. The
# sentence ends in a space: it is complete once the browser has what was
# typed.
await "the panel for the rich editor" focused rich "$seen"
# A person looks at the page before typing: Firefox drops a composition
# begun within moments of the page focusing its editor itself (in about
# half the runs the first syllable never reached the page).
drive sleep 1000
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㅂ ㅏ ㄴ ㄱ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ SPACE --pace 150
rich_ok() { [ "$(page_value rich)" = "rich[굵게안녕하세요 반갑습니다 ]" ] || [ "$(page_value rich)" = "rich[굵게 안녕하세요 반갑습니다 ]" ]; }
for _ in $(seq 1 50); do rich_ok && break; sleep 0.1; done
if rich_ok; then
  echo "ok: the rich editor"
else
  check "the rich editor" "$(page_value rich)" "rich[굵게안녕하세요 반갑습니다 ]"
fi

# 2. The chat field: what Enter sends is read when it is sent.
seen=$(activations)
focus_on $((page_x + 300)) $((page_y + 67)) focused chat "$seen"
sent() { grep -ac '^SENT\[' "$tmp/firefox.log"; }
message() { grep -ao '^SENT\[.*\]' "$tmp/firefox.log" | sed -n "$1p"; }
send() {  # send N KEYS...: types KEYS and Return, and waits for message N
  local n=$1
  shift
  drive key "$@" RETURN --pace 150
  for _ in $(seq 1 50); do [ "$(sent)" -ge "$n" ] && return 0; sleep 0.1; done
  echo "WRONG: Return did not send message $n"
  wrong+=("Return did not send message $n")
}
send 1 ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ
check "the first message" "$(message 1)" "SENT[안녕]"
send 2 ㄷ ㅜ ㄹ SHIFT ㅈ ㅐ SPACE ㅅ ㅔ ㅅ SHIFT ㅈ ㅐ
check "the second message" "$(message 2)" "SENT[둘째 셋째]"
send 3 ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ ㅇ ㅡ ㄹ SPACE ㅅ ㅣ ㅎ ㅓ ㅁ ㅎ ㅏ ㅂ ㄴ ㅣ ㄷ ㅏ
check "the third message" "$(message 3)" "SENT[한글 입력을 시험합니다]"

all_right
echo "firefox rich session: ok"
