#!/usr/bin/env bash
# A program that stops for a moment while the user types (a phone that is
# swapping, a program busy with something else): on a headless phone
# compositor (phoc), a sentence is typed at 60 ms a tap into a GTK 4 entry,
# and the program is stopped (SIGSTOP) for 0.5 s or 2 s from 0.3 s into it,
# resuming before the last tap. Once it has caught up, the entry must hold
# exactly the sentence. First a sentence with no stop, at the same pace.
# Usage: stopped_program_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/phone_compositor.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible

# The stop for each entry (ms; 0: none), and the sentences typed, each ending
# with a space.
stops=(0 500 2000 500 2000)
sentences=(
  "안녕하세요 한글 입력을 시험합니다 "
  "내일 다시 만나요 고맙습니다 친구 잘 지내요 "
)
sentence_keys=(
  "ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅣ ㅂ ㄹ ㅕ ㄱ ㅇ ㅡ ㄹ SPACE
   ㅅ ㅣ ㅎ ㅓ ㅁ ㅎ ㅏ ㅂ ㄴ ㅣ ㄷ ㅏ SPACE"
  "ㄴ ㅐ ㅇ ㅣ ㄹ SPACE ㄷ ㅏ ㅅ ㅣ SPACE ㅁ ㅏ ㄴ ㄴ ㅏ ㅇ ㅛ SPACE ㄱ ㅗ ㅁ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ SPACE
   ㅊ ㅣ ㄴ ㄱ ㅜ SPACE ㅈ ㅏ ㄹ SPACE ㅈ ㅣ ㄴ ㅐ ㅇ ㅛ SPACE"
)

seen=$(activations)
/usr/bin/python3 "$here/gtk_entries.py" s0 s1 s2 s3 s4 >"$tmp/entries.log" 2>&1 &
gtk_pid=$!
pids+=("$gtk_pid")
await "the entries to show" grep -q '^FOCUS s0$' "$tmp/entries.log"
entry_text() { grep -o "^$1\[.*\]" "$tmp/entries.log" | tail -n 1 | sed -e 's/^[^[]*\[//' -e 's/\]$//'; }
last_focus_is() { [ "$(grep '^FOCUS ' "$tmp/entries.log" | tail -n 1)" = "FOCUS $1" ] && [ "$(activations)" -gt "$2" ] && visible true; }

for i in "${!stops[@]}"; do
  stop=${stops[$i]}
  text=${sentences[$((i / 2 % 2))]}
  keys=$(echo ${sentence_keys[$((i / 2 % 2))]})  # on one line
  # The first entry has the focus already; the others are tapped.
  if ((i > 0)); then
    seen=$(activations)
    drive click 180 $((27 + 74 * i))
  fi
  await "entry s$i to take the focus" last_focus_is "s$i" "$seen"
  # The taps go out while the program stops and resumes.
  echo "key $keys --pace 60" >&"${DRIVER[1]}"
  if ((stop > 0)); then
    sleep 0.3
    kill -STOP "$gtk_pid"
    sleep "$(printf '%d.%03d' $((stop / 1000)) $((stop % 1000)))"
    kill -CONT "$gtk_pid"
  fi
  read -r -t 60 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: the sentence for s$i"
  kill -0 "$gtk_pid" 2>/dev/null || fail "the GTK program ended"
  # The program has resumed: it catches up on what it was sent.
  holds() { [ "$(entry_text "s$i")" = "$text" ]; }
  for _ in $(seq 1 30); do holds && break; sleep 0.1; done
  check "s$i (stopped $stop ms)" "$(entry_text "s$i")" "$text"
done

all_right
echo "stopped program session: ok"
