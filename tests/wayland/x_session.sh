#!/usr/bin/env bash
# The keyboard's plain keys in programs that speak no text-input protocol,
# under Xwayland on a headless phone compositor (phoc): xterm gets lone jamo
# as the very characters typed (not conjoining jamo), and Chromium on X11
# gets Korean and English exactly, with none of the keys opening anything
# (a key code that means Alt, Home or a menu would); emoji arrive whole.
# Usage: x_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc Xwayland xterm chromium dbus-daemon dbus-send ss; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

phoc_xwayland=true
source "$(dirname "$0")/phone_compositor.sh"
# The X display phoc serves.
x_socket() { ss -xlp | grep "pid=$phoc_pid," | grep -o '/tmp/.X11-unix/X[0-9]*' | head -n 1; }
await "phoc's X display" x_socket
export DISPLAY=":$(x_socket | grep -o '[0-9]*$')"
export LC_ALL=C.UTF-8

"$osk" --data "$tmp/data" >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible

# 1. xterm: what is typed on a line goes to a file.
xterm -geometry 40x10+0+0 -e sh -c "cat >'$tmp/xterm.txt'" >"$tmp/xterm.log" 2>&1 &
xterm_pid=$!
pids+=("$xterm_pid")
# The shell's redirection makes the file once xterm runs it in its window.
await "xterm's window" test -e "$tmp/xterm.txt"
drive click 100 60
bus SetVisible boolean:true >/dev/null
await "the panel" visible true
xterm_holds() { [ "$(cat "$tmp/xterm.txt" 2>/dev/null)" = "$1" ]; }
drive key ㅋ ㅋ ㅋ SPACE ㅠ ㅠ RETURN
await "xterm to write the line (has '$(cat "$tmp/xterm.txt" 2>/dev/null)')" xterm_holds "ㅋㅋㅋ ㅠㅠ"
[ "$(od -An -tx1 "$tmp/xterm.txt" | tr -d ' \n')" = "e3858be3858be3858b20e385a0e385a00a" ] ||
  fail "xterm got other characters: $(od -An -tx1 "$tmp/xterm.txt")"
kill "$xterm_pid"

# 2. Chromium on X11: a page's text area reports its value on the console.
# start_chromium NAME OPTIONS...: a fresh profile, the page, its text area
# tapped; Chromium's output in $tmp/chromium-NAME.log.
start_chromium() {
  log="$tmp/chromium-$1.log"
  shift
  rm -rf "$tmp/chromium"
  chromium "$@" --no-sandbox --no-first-run --no-default-browser-check --disable-gpu \
    --user-data-dir="$tmp/chromium" --enable-logging=stderr --v=0 --window-position=0,0 --window-size=360,400 \
    --app="file://$(cd "$(dirname "$0")" && pwd)/pages/typing.html${page_query:-}" >"$log" 2>&1 &
  chromium_pid=$!
  pids+=("$chromium_pid")
  for _ in $(seq 1 600); do grep -q '"READY"' "$log" 2>/dev/null && break; sleep 0.1; done
  grep -q '"READY"' "$log" || fail "Chromium did not load the page"
  drive click 180 100
  # A person looks at the page before typing: a browser may drop a
  # composition begun within moments of its page appearing.
  drive sleep 1000
}
start_chromium x11 --ozone-platform=x11
value() { grep -ao '"V\[.*\]"' "$log" | tail -n 1; }
holds() { [ "$(value)" = "\"V[$1]\"" ]; }
expect_page() { await "the page to hold '$1' (has $(value))" holds "$1"; }
drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㄱ ㅏ ㅇ BACK SPACE LANG
drive page english
drive key h e l l o LANG
drive page hangul
drive key SPACE ㅂ ㅏ ㄴ ㄱ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ
expect_page "한글 안녕하세요 가 hello 반갑습니다"
# Nothing opened: the page is still the only window's one text area, and
# Chromium never left it (a menu or a new tab would take the keys).
drive key SPACE ㅋ
expect_page "한글 안녕하세요 가 hello 반갑습니다 ㅋ"
kill "$chromium_pid"
wait "$chromium_pid" 2>/dev/null

# A full field refuses what comes: the syllable typed into it is never
# rewritten with a BackSpace that would delete the field's own last one. Read
# when a person would next act, a moment after the last tap.
page_query='?maxlength=5' start_chromium full --ozone-platform=x11
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ
expect_page "안녕하세요"
drive key ㄱ ㅏ ㅂ --pace 150
drive sleep 500
holds "안녕하세요" || fail "the full field lost its own text: $(value)"
kill "$chromium_pid"
wait "$chromium_pid" 2>/dev/null

# 3. Chromium on Wayland without a text-input protocol phoc speaks: the same
# plain keys reach it through the compositor's keyboard.
start_chromium wayland --ozone-platform=wayland --wayland-text-input-version=1
drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㄱ ㅏ ㅇ BACK SPACE LANG
drive page english
drive key h e l l o LANG
drive page hangul
drive key SPACE ㅂ ㅏ ㄴ ㄱ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ
expect_page "한글 안녕하세요 가 hello 반갑습니다"
# Emoji as plain keys, one key per code point: a face, and a family joined
# by ZWJ that the page holds as one character, which BACK takes back whole.
drive key SPACE MODE
drive page number
drive key EMOJI
drive page emoji
drive key 😂
drive emoji 👨‍👩‍👧‍👦
expect_page "한글 안녕하세요 가 hello 반갑습니다 😂👨‍👩‍👧‍👦"
drive key BACK
expect_page "한글 안녕하세요 가 hello 반갑습니다 😂"
# A slow typist, 240 ms a tap: each jamo comes after the one before was
# committed (Chromium's text-input answers one request late), and the text
# is read as soon as the last tap is answered, not after a wait.
drive key MODE
drive page hangul
drive key SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE --pace 240
expect_page "한글 안녕하세요 가 hello 반갑습니다 😂 한글 안녕하세요 "
echo "x session: ok"
