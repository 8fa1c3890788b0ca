#!/usr/bin/env bash
# The focus moves from one program to another right after the last tap: on
# a headless phoc with a landscape screen, two programs side by side, text
# ending in a syllable is typed at 150 ms a tap into program A, and 0.3, 1 or
# 0.15 s (from GTK 4) after the last tap the user taps a field of program B
# and types there. A must hold all it was given, last syllable included, and B exactly
# what was typed into it. Pairs: a GTK 4 entry to a Firefox ESR <input>,
# Firefox to foot, foot to GTK 4. Each pair starts with a keyboard just
# started, which is given A's field first: a word there (0.3 s), then three
# sentences (1, 0.3 and 0.15 s), each in a field of its own (foot: a line).
# Usage: focus_move_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc foot firefox-esr gsettings dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"

here=$(cd "$(dirname "$0")" && pwd)
# A tablet in landscape: room for two windows side by side, each wide
# enough for Firefox.
phoc_output=1280x800 phoc_scale=1 phoc_maximize=false
source "$here/phone_compositor.sh"
source "$here/firefox_helpers.sh"
half=$((screen_width / 2))

# The keyboard's log is kept across restarts, so that activations counts on.
start_keyboard() {
  "$osk" --data "$tmp/data" --trace >>"$tmp/osk.log" 2>&1 &
  osk_pid=$!
  pids+=("$osk_pid")
  await "the keyboard's bus name" bus GetVisible
}
restart_keyboard() {
  kill -TERM "$osk_pid"
  wait "$osk_pid"
  start_keyboard
}
: >"$tmp/osk.log"
start_keyboard

# What is typed into A before each move, and the keys for it: a word first
# (what a just-started keyboard's first field is given), then sentences.
sentences=("안녕" "안녕하세요 반갑습니다" "내일 다시 만나요" "고맙습니다 친구")
sentence_keys=(
  "ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ"
  "ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㅂ ㅏ ㄴ ㄱ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ"
  "ㄴ ㅐ ㅇ ㅣ ㄹ SPACE ㄷ ㅏ ㅅ ㅣ SPACE ㅁ ㅏ ㄴ ㄴ ㅏ ㅇ ㅛ"
  "ㄱ ㅗ ㅁ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ SPACE ㅊ ㅣ ㄴ ㄱ ㅜ"
)
# What B gets after each move.
reply="잘 지내요 "
reply_keys="ㅈ ㅏ ㄹ SPACE ㅈ ㅣ ㄴ ㅐ ㅇ ㅛ SPACE"
delays=(300 1000 300 150)
# Firefox and foot get the syllable being typed as preedit (Firefox answers
# late, foot tells no text), committed 0.25 s after the last tap: a move 0.3
# s after it loses nothing there, one at 0.15 s is met only where the field
# answers in time and every syllable is committed as it changes (GTK 4).
preedit_delays=(300 1000 300 300)

# Programs by their half of the screen: each starts, takes the focus and is
# moved to its half (super+left or super+right).
# GTK 4 entries (prints "NAME[...]" and "FOCUS NAME"), at X0 = 0 or $half.
start_entries() {
  local log=$1 side=$2
  shift 2
  /usr/bin/python3 "$here/gtk_entries.py" "$@" >"$log" 2>&1 &
  pids+=($!)
  await "the GTK entries $* to show" grep -q "^FOCUS $1$" "$log"
  drive super "$side"
}
entry_y() { echo $((27 + 74 * $1)); }
# foot running a shell that appends each line the user enters to $foot_lines.
foot_lines=$tmp/foot.txt
: >"$foot_lines"
start_foot() {
  local seen
  seen=$(activations)
  foot --app-id=fumblo-foot bash --norc --noprofile -c \
    'stty iutf8; while IFS= read -r line; do printf "%s\n" "$line" >>"$1"; done' _ "$foot_lines" \
    >"$tmp/foot.log" 2>&1 &
  pids+=($!)
  foot_ready() { [ "$(activations)" -gt "$seen" ] && visible true; }
  await "foot to take the focus" foot_ready
  drive super "$1"
}

# moved_to X Y READY...: after the tap at X Y that moves the focus, waits
# until READY... holds; a program too busy to take that tap is tapped again.
moved_to() {
  local x=$1 y=$2
  shift 2
  for _ in $(seq 1 20); do
    "$@" && return 0
    sleep 0.1
  done
  echo "note: the tap at $x $y did not move the focus; tapped again"
  focus_on "$x" "$y" "$@"
}
last_focus_in() { [ "$(grep -a '^FOCUS ' "$1" | tail -n 1)" = "FOCUS $2" ] && [ "$(activations)" -gt "$3" ] && visible true; }
given_a_field() { [ "$(activations)" -gt "$1" ] && visible true; }

# type_then_tap KEYS MS X Y: types KEYS 150 ms apart and taps X Y exactly MS
# after the driver answered the last tap (the driver waits, not the shell).
type_then_tap() {
  printf '%s\n' "key $1 --pace 150" "sleep $2" "click $3 $4" >&"${DRIVER[1]}"
  for command in keys sleep click; do
    read -r -t 60 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: $command"
  done
}

# settled GET WANT: GET's output once it is WANT, or after 5 s what it is.
settled() {
  local got
  for _ in $(seq 1 50); do
    got=$($1)
    [ "$got" = "$2" ] && break
    sleep 0.1
  done
  printf '%s' "$got"
}
bracketed() { sed -e 's/^[^[]*\[//' -e 's/\]$//'; }
entry_text() { grep -o "^$2\[.*\]" "$1" | tail -n 1 | bracketed; }
field_text() { page_value "$1" | bracketed; }
foot_line() { sed -n "$1p" "$foot_lines"; }
# foot_enter N: Return in foot; the shell then writes line N.
foot_enter() {
  drive key RETURN
  await "foot's shell to get line $1" bash -c "[ \$(wc -l <'$foot_lines') -ge $1 ]"
}

# Each pair's first move is from the first field a keyboard just started is
# given: A's field takes the focus, then the keyboard starts anew.
first_field() {
  local seen
  seen=$(activations)
  restart_keyboard
  await "the restarted keyboard to be given the focused field" given_a_field "$seen"
}

# 1. GTK 4 entry → Firefox <input>.
start_entries "$tmp/gtk1.log" left g0 g1 g2 g3
start_firefox "file://$here/pages/moves.html"
drive super right
firefox_field() { echo "$((half + page_x + 160)) $((page_y + 22 + 45 * $1))"; }
for i in 0 1 2 3; do
  delay=${delays[$i]}
  seen=$(activations)
  focus_on 200 "$(entry_y "$i")" last_focus_in "$tmp/gtk1.log" "g$i" "$seen"
  ((i == 0)) && first_field
  seen=$(activations)
  type_then_tap "${sentence_keys[$i]}" "$delay" $(firefox_field "$i")
  moved_to $(firefox_field "$i") last_focus_in "$tmp/firefox.log" "f$i" "$seen"
  drive key $reply_keys --pace 150
  check "Firefox f$i after the move from GTK 4" "$(settled "field_text f$i" "$reply")" "$reply"
  check "GTK 4 g$i, left $delay ms after its last tap" "$(entry_text "$tmp/gtk1.log" "g$i")" "${sentences[$i]}"
done

# 2. Firefox <input> → foot, over the GTK 4 window.
start_foot left
for i in 0 1 2 3; do
  delay=${preedit_delays[$i]}
  field=f$((4 + i))
  seen=$(activations)
  focus_on $(firefox_field "$((4 + i))") last_focus_in "$tmp/firefox.log" "$field" "$seen"
  ((i == 0)) && first_field
  seen=$(activations)
  type_then_tap "${sentence_keys[$i]}" "$delay" 320 300
  moved_to 320 300 given_a_field "$seen"
  drive key $reply_keys --pace 150
  foot_enter $((i + 1))
  check "foot after the move from Firefox" "$(foot_line $((i + 1)))" "$reply"
  check "Firefox $field, left $delay ms after its last tap" "$(field_text "$field")" "${sentences[$i]}"
done

# 3. foot → GTK 4 entry, over the Firefox window. foot is tapped (the new
# window took the focus), and has the focus again after each round's Return.
start_entries "$tmp/gtk2.log" right h0 h1 h2 h3
seen=$(activations)
focus_on 320 300 given_a_field "$seen"
first_field
for i in 0 1 2 3; do
  delay=${preedit_delays[$i]}
  row=$((5 + i))
  seen=$(activations)
  type_then_tap "${sentence_keys[$i]}" "$delay" $((half + 200)) "$(entry_y "$i")"
  moved_to $((half + 200)) "$(entry_y "$i")" last_focus_in "$tmp/gtk2.log" "h$i" "$seen"
  drive key $reply_keys --pace 150
  check "GTK 4 h$i after the move from foot" "$(settled "entry_text $tmp/gtk2.log h$i" "$reply")" "$reply"
  seen=$(activations)
  focus_on 320 300 given_a_field "$seen"
  foot_enter "$row"
  check "foot, left $delay ms after its last tap" "$(foot_line "$row")" "${sentences[$i]}"
done

all_right
echo "focus move session: ok"
