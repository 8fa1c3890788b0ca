#!/usr/bin/env bash
# fumblo-osk beside wvkbd (a lean C keyboard without Hangul) on one headless
# phone compositor (phoc, 360 × 640 points at scale 2), both typing into the
# GTK 4 print editor, interleaved round by round: process start to the first
# frame, memory idle and after 500 taps, keyboard CPU per tap at 150 and
# 60 ms apart, lifted at once, and at 150 ms held as a thumb holds a key
# (every thread's time on the CPU, from schedstat) and the time
# from a press reaching the keyboard to the frame that shows the pressed key.
# Each round checks the text of both exactly (English for wvkbd, Korean for
# ours). Prints min / median / max of every figure, of its ratio round by
# round, and the goal.
# Usage: bench/osk_vs_wvkbd.sh [BUILD_DIR]   (ROUNDS=N for fewer rounds)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
driver=$build/tests/fumblo-wl-driver
osk=$build/apps/fumblo-osk
sim=$build/apps/fumblo-sim
for tool in phoc gtk4-print-editor dbus-daemon wvkbd-mobintl perf; do
  command -v "$tool" >/dev/null || { echo "osk_vs_wvkbd: $tool is missing (scripts/setup --test installs it)" >&2; exit 1; }
done
phoc_output=720x1280
source tests/wayland/phone_compositor.sh
source bench/measure.sh
rounds=${ROUNDS:-3}
wvkbd_height=216  # points: four rows of 54
tap_hold=70       # ms a thumb stays on a key in a tap
panel_top=$((screen_height - wvkbd_height))

# The editor every keyboard types into; its text is read back with ctrl+s.
doc=$tmp/doc.txt
: >"$doc"
gtk4-print-editor "$doc" >"$tmp/gtk.log" 2>&1 &
pids+=("$!")
# The editor takes the focus once its window shows; the first round's text
# check fails loudly if this tap came too early.
sleep 1
drive click 180 150
expected=
holds_typed() { drive ctrl s; [ "$(cat "$doc")" = "$expected" ]; }
expect_typed() { await "the editor to hold exactly the ${#expected} characters typed" holds_typed; }

# Where wvkbd's keys are: its debug output names each key it draws.
wvkbd-mobintl -l simple -H "$wvkbd_height" -D >"$tmp/wvkbd-layout.log" 2>&1 &
layout_pid=$!
pids+=("$layout_pid")
await "wvkbd to draw its keys" grep -q 'Draw key .* -> m$' "$tmp/wvkbd-layout.log"
kill "$layout_pid"
wait "$layout_pid" 2>/dev/null
declare -A wv_at
while read -r x y w h label; do
  wv_at[$label]="$((x + w / 2)) $((panel_top + y + h / 2))"
done < <(sed -n 's/^.*Draw key +\([0-9]*\)+\([0-9]*\) \([0-9]*\)x\([0-9]*\) -> \(.*\)$/\1 \2 \3 \4 \5/p' "$tmp/wvkbd-layout.log" |
  awk '{ print $1, $2, $3, $4, ($5 == "" ? "space" : $5) }')

# A round of 25 taps across the whole board: 24 letters and the space bar.
osk_keys="ㅂ ㅈ ㄷ ㄱ ㅅ ㅛ ㅕ ㅑ ㅐ ㅔ ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ ㅋ ㅌ ㅊ ㅍ ㅠ SPACE"
osk_word="$(echo "${osk_keys% SPACE}" | "$sim" compose) "
wv_letters="q w e r t y u i o p a s d f g h j k l z x c v b"
wv_word="$(echo "$wv_letters" | tr -d ' ') "
wv_points=
for label in $wv_letters space; do
  [ -n "${wv_at[$label]:-}" ] || fail "wvkbd draws no key $label"
  wv_points+=" ${wv_at[$label]}"
done

# type_taps WHO COUNT PACE [HOLD]: COUNT taps (a multiple of 25), PACE ms
# apart, each finger down HOLD ms (none: lifted at once).
type_taps() {
  local who=$1 count=$2 pace=$3 hold=${4:-0} i
  for ((i = 0; i < count / 25; ++i)); do
    if [ "$who" = osk ]; then
      drive key $osk_keys --pace "$pace" --hold "$hold"
      expected+=$osk_word
    else
      drive click $wv_points --pace "$pace" --hold "$hold"
      expected+=$wv_word
    fi
  done
}
# Resident and proportional set size of PID, in MB.
mem() { awk -v k="$2" '$1 == k ":" { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
# cpu_per_tap WHO PID COUNT PACE [HOLD]: sets per_tap, ms of CPU per tap,
# and by_thread, "name ms" per thread name.
cpu_per_tap() {
  local before after
  before=$(thread_ns "$2")
  type_taps "$1" "$3" "$4" "${5:-0}"
  after=$(thread_ns "$2")
  by_thread=$(awk -v n="$3" 'NR == FNR { was[$1] += $2; next } { now[$1] += $2 }
    END { for (name in now) printf "%s %.3f\n", name, (now[name] - was[name]) / n / 1e6 }' \
    <(echo "$before") <(echo "$after"))
  per_tap=$(awk '{ s += $2 } END { printf "%.3f", s }' <<<"$by_thread")
}

# start WHO [debug]: starts a keyboard (the whole protocol logged with
# debug); sets kb_pid and started (the wall clock just before).
start() {
  local who=$1 env=()
  [ "${2:-}" = debug ] && env=(WAYLAND_DEBUG=client)
  started=$EPOCHREALTIME
  if [ "$who" = osk ]; then
    # Without --trace: its lines cost system calls of their own on each tap.
    env "${env[@]}" "$osk" --data "$tmp/data" --light --show 2>"$tmp/$who.log" &
  else
    env "${env[@]}" wvkbd-mobintl -l simple -H "$wvkbd_height" 2>"$tmp/$who.log" &
  fi
  kb_pid=$!
  pids+=("$kb_pid")
}
stop() {
  kill "$kb_pid"
  wait "$kb_pid" 2>/dev/null
}
has_frame() { [ -n "$(first_frame_ms "$tmp/$1.log" "$started")" ]; }
# A keyboard types once it shows; ours once the editor's field is its.
ready() {
  if [ "$1" = osk ]; then
    await "fumblo-osk to show" visible true
    # The editor keeps the focus; a tap on it makes sure. The round typed
    # before measuring fails loudly if the keyboard was not given the field.
    drive click 180 150
  else
    await "wvkbd to show" grep -q '^Resize' "$tmp/wv.log"
    # wvkbd misses a press that comes with the pointer's entry: the pointer
    # rests over it first, as a finger hovers.
    drive panel "$wvkbd_height"
    drive move 180 100
    drive panel 236
  fi
}

# press_to_frame WHO PID: ms from each press reaching the keyboard to the
# frame that shows it, over 50 taps 150 ms apart, traced by perf: after a
# quiet spell the pointer's motion comes, then the press, then the keyboard
# writes its frame; the press is the last read of the socket before that
# write. Sets frame_times (min, median, max).
press_to_frame() {
  local who=$1 pid=$2 socket tracer
  perf trace -p "$pid" -e recvmsg,sendmsg -o "$tmp/trace.txt" 2>/dev/null &
  tracer=$!
  await "perf to trace $who" test -s "$tmp/trace.txt" -o -e "$tmp/trace.txt"
  sleep 0.5
  type_taps "$who" 50 150
  sleep 0.3
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null
  # The compositor's socket is the one read most (another may be the bus's).
  socket=$(grep -o 'recvmsg(fd: [0-9]*' "$tmp/trace.txt" | sort | uniq -c | sort -rn | awk '{ print $3; exit }')
  frame_times=$(awk -v fd="$socket" '
    { t = $1 + 0 }
    $0 ~ "recvmsg\\(fd: " fd "," && $NF + 0 > 0 { if (t - last > 50) waiting = 1; if (waiting) read = t; last = t }
    $0 ~ "sendmsg\\(fd: " fd "," { if (waiting && read) print t - read; waiting = 0; read = 0; last = t }
  ' "$tmp/trace.txt" | sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f %.3f %.3f", v[1], v[int((NR + 1) / 2)], v[NR] }')
}

declare -A figures  # "NAME WHO" -> values of every round
add() { figures["$1 $2"]+="$3 "; }
for ((round = 1; round <= rounds; ++round)); do
  for who in wv osk; do
    # The first frame, from a start with the protocol logged.
    start "$who" debug
    await "$who's first frame" has_frame "$who"
    add start "$who" "$(first_frame_ms "$tmp/$who.log" "$started")"
    stop
    [ "$who" = osk ] && await "fumblo-osk to hide" bash -c '! dbus-send --session --print-reply --dest=sm.puri.OSK0 /sm/puri/OSK0 sm.puri.OSK0.GetVisible >/dev/null 2>&1'
    # Then everything else from a plain start.
    start "$who"
    ready "$who"
    # One round not measured: the pressed caps are drawn once and kept.
    type_taps "$who" 25 150
    expect_typed
    sleep 1
    add rss_idle "$who" "$(mem "$kb_pid" Rss)"
    add pss_idle "$who" "$(mem "$kb_pid" Pss)"
    cpu_per_tap "$who" "$kb_pid" 100 150
    add cpu150 "$who" "$per_tap"
    while read -r name ms; do add "thread:$name" "$who" "$ms"; done <<<"$by_thread"
    cpu_per_tap "$who" "$kb_pid" 100 60
    add cpu60 "$who" "$per_tap"
    # As a thumb taps: each press held a while before it lifts.
    cpu_per_tap "$who" "$kb_pid" 100 150 "$tap_hold"
    add cpu_held "$who" "$per_tap"
    expect_typed
    press_to_frame "$who" "$kb_pid"
    read -r low mid high <<<"$frame_times"
    add frame "$who" "$mid"
    add frame_max "$who" "$high"
    type_taps "$who" 175 60  # 500 taps with the measured ones
    expect_typed
    sleep 1
    add rss_500 "$who" "$(mem "$kb_pid" Rss)"
    add pss_500 "$who" "$(mem "$kb_pid" Pss)"
    stop
    [ "$who" = osk ] && await "fumblo-osk to end" bash -c '! dbus-send --session --print-reply --dest=sm.puri.OSK0 /sm/puri/OSK0 sm.puri.OSK0.GetVisible >/dev/null 2>&1'
  done
done

# min / median / max of the rounds' values.
spread() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Each round's ratio of ours to theirs (the rounds run side by side).
ratios() {
  paste -d ' ' <(tr ' ' '\n' <<<"$1" | grep .) <(tr ' ' '\n' <<<"$2" | grep .) |
    awk '$2 > 0 { printf "%.2f ", $1 / $2 }'
}
row() {
  local name=$1 label=$2 goal=$3 ours theirs
  ours=${figures["$name osk"]} theirs=${figures["$name wv"]}
  printf '%-38s %-24s %-24s %-18s   goal %s\n' "$label" "$(spread "$ours")" "$(spread "$theirs")" \
    "$(spread "$(ratios "$ours" "$theirs")")" "$goal"
}
echo "fumblo-osk and wvkbd on headless phoc (360 × 640 points at scale 2), GTK 4 print editor, $rounds rounds"
echo "text typed exactly by both in every round ($(wc -m <"$doc") characters)"
printf '%-38s %-24s %-24s %-18s\n' "figure (min / median / max)" "fumblo-osk" "wvkbd" "ratio, round by round"
row cpu150 "keyboard CPU per tap, 150 ms (ms)" "≤ wvkbd's"
row cpu60 "keyboard CPU per tap, 60 ms (ms)" "(measured)"
row cpu_held "CPU per tap, 150 ms, held $tap_hold ms (ms)" "(measured)"
row frame "press → pressed key's frame, median (ms)" "≤ 0.25"
row frame_max "press → pressed key's frame, max (ms)" "(measured)"
row rss_idle "RSS idle (MB)" "≤ 25"
row rss_500 "RSS after 500 taps (MB)" "≤ 25"
row pss_idle "PSS idle (MB)" "(beside RSS)"
row pss_500 "PSS after 500 taps (MB)" "(beside RSS)"
row start "process start → first frame (ms)" "≤ 25"
echo "(press → frame is traced by perf, which adds to each system call: it is measured apart from the CPU)"
echo "keyboard CPU per tap at 150 ms, by thread (ms, min / median / max)"
for key in "${!figures[@]}"; do
  if [[ $key == thread:* ]]; then
    printf '  %-6s %-18s %s\n' "${key##* }" "$(sed 's/^thread://; s/ [^ ]*$//' <<<"$key")" "$(spread "${figures[$key]}")"
  fi
done | sort
