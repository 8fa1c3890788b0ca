#!/usr/bin/env bash
# The keyboard on KWin (input-method-v1) typing into KDE programs (Qt 5,
# text-input-v2 to KWin), taps 150 ms apart: kwrite gets three lines of
# Korean with English words and digits, Return between them, and saves
# (ctrl+s) 0.3 s after the last tap; the file saved then is read once.
# After 🌐 a tap on the text brings the panel back. konsole gets a command
# line and Return, and after 🌐 and a tap on the terminal another one: what
# the shell ran says what it was given.
# KWin shows a Qt 5 program's panel only once the program asks for it,
# when its text is tapped: the panel is up when KWin has shown a frame of
# it, which the keyboard's GetVisible tells.
# Usage: kwin_kwrite_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in kwin_wayland kwrite konsole bash dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
compgen -G "/usr/lib/*/qt5/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt 5 programs cannot run on Wayland without qtwayland5 (scripts/setup --test installs it)"

source "$(dirname "$0")/kwin_compositor.sh"
await "the keyboard KWin starts" bus GetVisible
export QT_QPA_PLATFORM=wayland

# type KEY...: taps keys 150 ms apart as one person's typing; a word
# "@PAGE" (after the key that turns the page) tells the driver which page
# the panel shows now. The driver paces the taps, not the shell.
type_keys() {
  local commands=() run=() word
  for word in "$@"; do
    if [[ $word == @* ]]; then
      ((${#run[@]})) && commands+=("key ${run[*]} --pace 150" "sleep 150")
      commands+=("page ${word#@}")
      run=()
    else
      run+=("$word")
    fi
  done
  ((${#run[@]})) && commands+=("key ${run[*]} --pace 150")
  printf '%s\n' "${commands[@]}" >&"${DRIVER[1]}"
  for word in "${commands[@]}"; do
    read -r -t 60 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: $word"
  done
}
# A tap on a program's text, again as a person would until the panel is up
# (a program still starting misses it), never within the double-click time.
tap_text() { focus_on 360 640 visible true; }

# 1. kwrite, its window in the middle of the screen: the middle of the
# screen is in its text.
doc=$tmp/notes.txt
: >"$doc"
kwrite "$doc" >"$tmp/kwrite.log" 2>&1 &
kwrite_pid=$!
pids+=("$kwrite_pid")
tap_text

# The file as it stands on the disk (the editor replaces it when it saves).
file_state() { stat -c '%i %.9Y %s' "$doc"; }
# save: ctrl+s 300 ms after the driver answered the last tap, and waits until
# kwrite has written the file.
save() {
  local before
  before=$(file_state)
  drive sleep 300
  drive ctrl s
  saved() { [ "$(file_state)" != "$before" ]; }
  await "kwrite to save" saved
}
saved_text() { printf '%s' "$(cat "$doc")"; }

type_keys ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE LANG @english k w r i t e SPACE LANG @hangul \
  ㅍ ㅕ ㄴ ㅈ ㅣ ㅂ ㄱ ㅣ ㅇ ㅣ ㅂ ㄴ ㅣ ㄷ ㅏ RETURN \
  ㅎ ㅗ ㅣ ㅇ ㅡ ㅣ ㄴ ㅡ ㄴ SPACE MODE @number 3 MODE @hangul ㅅ ㅣ SPACE MODE @number 3 0 MODE @hangul \
  ㅂ ㅜ ㄴ ㅇ ㅔ SPACE ㅅ ㅣ ㅈ ㅏ ㄱ ㅎ ㅐ ㅇ ㅛ RETURN \
  ㅁ ㅏ ㅈ ㅣ ㅁ ㅏ ㄱ SPACE ㅈ ㅜ ㄹ ㅇ ㅡ ㄴ SPACE LANG @english h e l l o SPACE MODE @number 2 0 2 7 MODE @english \
  LANG @hangul ㄴ ㅕ ㄴ
save
lines=$'안녕하세요 kwrite 편집기입니다\n회의는 3시 30분에 시작해요\n마지막 줄은 hello 2027년'
check "kwrite's file saved 0.3 s after the last tap" "$(saved_text)" "$lines"

# 🌐 sends the panel down; a tap on the text brings it back. The tap is
# below the last line, which saving made an empty one (kwrite ends its
# file with a new line): the word goes there.
drive key GLOBE
await "the panel to go down" visible false
drive sleep 300
tap_text
type_keys SHIFT ㄱ ㅡ ㅌ
save
check "kwrite's file after 🌐 and a tap" "$(saved_text)" "$lines"$'\n끝'
kill "$kwrite_pid"
await "the panel to hide after kwrite" visible false

# 2. konsole, full screen, running a shell whose commands write to a file.
# konsole tells the keyboard only the cursor's line as it was when the
# program last asked for the panel, with the selection's anchor at the line's
# start: the prompt reads as selected, the English page opens shifted as at
# a field's start, and the person turns Shift off.
mkdir -p "$tmp/term"
cat >"$tmp/shellrc" <<RC
PS1='$ '
cd "$tmp/term"
RC
konsole --separate --fullscreen --hide-menubar --hide-tabbar -e bash --noprofile --rcfile "$tmp/shellrc" \
  >"$tmp/konsole.log" 2>&1 &
pids+=($!)
tap_text
said() { printf '%s' "$(cat "$tmp/term/said" 2>/dev/null)"; }
says() { [ "$(said)" = "$1" ]; }
expect_said() { await "the shell to write '$1' (has '$(said)')" says "$1"; }

type_keys LANG @english SHIFT e c h o SPACE LANG @hangul ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE LANG @english \
  w o r l d SPACE MODE @number 1 2 3 SPACE SYM @symbol '>' SPACE MODE @english s a i d RETURN
expect_said "안녕하세요 world 123"

# 🌐 sends the panel down; a tap on the terminal brings it back.
drive key GLOBE
await "the panel to go down" visible false
drive sleep 300
tap_text
type_keys SHIFT e c h o SPACE LANG @hangul ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ SPACE MODE @number 4 5 6 SPACE \
  SYM @symbol '>' '>' SPACE MODE @hangul LANG @english s a i d RETURN
expect_said $'안녕하세요 world 123\n한글 입력 456'

all_right
echo "kwin kwrite session: ok"
