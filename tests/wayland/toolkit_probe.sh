#!/usr/bin/env bash
# Measures what programs nobody here wrote do with an input method's
# requests on a headless phone compositor (phoc, input-method v2) or on
# KWin (input-method v1), with a bare input method of our own
# (fumblo-toolkit-probe) in place of the keyboard. Prints one row per
# program:
#   focus   what the field holds after a preedit, sent alone, when another
#           program's window takes the focus, and when a second field of
#           the same window is tapped; and where a commit sent right after
#           the deactivation lands
#   delete  delete_surrounding_text and commit_string in one done: whether
#           the lengths are taken as bytes or as characters; and a preedit
#           with a delete in one done
#   key     a BackSpace key between two commits, back to back, 5 to 100 ms
#           apart, and with the field's answer awaited between them
#   window  the surrounding text of a long text (whole or a window), whether
#           it includes the preedit, whether its cursor is true after a tap
#           into the text, after Return and after the page empties the
#           field, and how long after a commit its answer comes (median)
# Usage: toolkit_probe.sh PROBE DRIVER [PROGRAM...]
# (PROBE's v1 twin, PROBE-v1, is what KWin starts for kwin-PROGRAM.)
#   PROGRAM: gtk4-entry gtk4-text gtk3-entry gtk3-text firefox-input
#            firefox-area firefox-edit foot webkit-area writer chromium-input
#            chromium-v3-input chromium-v1-input chromium-plain-input
#            qt6-entry qt6-text, and on KWin kwin-gtk4-entry kwin-gtk4-text
#            kwin-gtk3-entry kwin-gtk3-text kwin-qt6-entry kwin-qt6-text
#            kwin-firefox-input kwin-firefox-area kwin-firefox-edit
#            (the phoc ones without any). Writer needs libreoffice-writer,
#            libreoffice-gtk3 and python3-uno, which scripts/setup does not
#            install.
# Not a test: it states what it sees and fails only when a program cannot
# be started.
set -uo pipefail
probe=$1 driver=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
all=(gtk4-entry gtk4-text gtk3-entry gtk3-text firefox-input firefox-area firefox-edit foot webkit-area
     writer chromium-input chromium-v3-input chromium-v1-input chromium-plain-input qt6-entry)

# One compositor per program, each in a process of its own: nothing one
# program leaves behind reaches the next.
if [ "${1:-}" != --one ]; then
  programs=("$@")
  ((${#programs[@]})) || programs=("${all[@]}")
  printf '| program | 1. preedit on focus loss; commit after deactivate | 2. delete + commit in one done | 3. BackSpace between commits | 4. surrounding text of a long text |\n'
  printf '|---|---|---|---|---|\n'
  for program in "${programs[@]}"; do
    timeout 600 bash "$0" "$probe" "$driver" --one "$program" || echo "| $program | (the run failed: $?) | | | |"
  done
  exit 0
fi
program=$2
label=$program
# kwin-PROGRAM: the program on KWin (input-method v1), which starts the
# input method itself: the v1 probe, driven through named pipes.
on_kwin=
if [[ $program == kwin-* ]]; then
  on_kwin=1
  program=${program#kwin-}
fi

# A program that is not installed gets a row saying so.
case $program in
  gtk*) needed=/usr/bin/python3 ;;
  qt6-*) needed=/usr/lib/qt6/bin/qml ;;
  firefox-*) needed=firefox-esr ;;
  webkit-*) needed=epiphany ;;
  chromium-*) needed=chromium ;;
  writer) needed=soffice ;;
  *) needed=$program ;;
esac
if ! command -v "$needed" >/dev/null || { [ "$program" = writer ] && ! /usr/bin/python3 -c 'import uno' 2>/dev/null; }; then
  echo "| $label | not installed ($needed; Writer also needs python3-uno) | | | |"
  exit 0
fi
if [ -n "$on_kwin" ]; then
  source "$here/session_helpers.sh"
  # The installed binary may carry a file capability a container refuses
  # to run; a copy under the same name has none.
  mkdir -p "$tmp/kwin"
  cp "$(command -v kwin_wayland)" "$tmp/kwin/kwin_wayland"
  mkfifo "$tmp/im.cmd" "$tmp/im.ans"
  : >"$tmp/probe.log"
  export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
  QT_QPA_PLATFORM=offscreen "$tmp/kwin/kwin_wayland" --virtual --width 720 --height 1280 --no-lockscreen \
    --no-global-shortcuts --socket probe-kwin \
    --inputmethod "${probe}-v1 $tmp/im.cmd $tmp/im.ans $tmp/probe.log" >"$tmp/kwin.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/probe-kwin" ] && break; sleep 0.1; done
  export WAYLAND_DISPLAY=probe-kwin
  start_driver 720 1280
  # Read-write: opening either pipe never waits for the other side.
  exec {im_out}<>"$tmp/im.cmd" {im_in}<>"$tmp/im.ans"
  read -r -t 20 line <&"$im_in" && [ "$line" = ready ] || { echo "| kwin-$program | the v1 probe did not start | | | |"; exit 0; }
  export PROBE_FULLSCREEN=1
else
  source "$here/phone_compositor.sh"
  coproc PROBE { "$probe" "$tmp/probe.log" 2>"$tmp/probe.err"; }
  pids+=("$PROBE_PID")
  read -r -t 10 line <&"${PROBE[0]}" && [ "$line" = ready ] || fail "the probe did not start"
  im_out=${PROBE[1]} im_in=${PROBE[0]}
fi
# A short failure: the fields' logs hold long texts.
fail() {
  echo "FAIL ($program): $*" >&2
  for log in "$tmp"/*.log; do echo "--- $log" >&2; tail -n 5 "$log" | cut -c1-300 >&2; done
  exit 1
}
# im LINE...: each line a command of the probe, answered "ok".
im() {
  local command
  for command in "$@"; do
    echo "$command" >&"$im_out"
    read -r -t 20 line <&"$im_in" && [ "$line" = ok ] || fail "probe: $command"
  done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
states() { grep -ac '^STATE' "$tmp/probe.log"; }
last_state() { grep -a '^STATE' "$tmp/probe.log" | tail -n 1; }
active() { last_state | grep -q ' active=1 '; }
# The field's text as it last reported it ($field_log, lines "NAME[...]").
text() { grep -ao "^$field_name\[.*\]" "$field_log" | tail -n 1 | sed "s/^$field_name\[\(.*\)\]$/\1/"; }
field_cursor() { grep -ao "^CUR $field_name -*[0-9]*" "$field_log" | tail -n 1 | awk '{print $3}'; }
# settle: waits (at most 4 s) until the field's text has not changed for
# 0.6 s, then prints it: a measurement, not a check.
settle() {
  local last stable=0 current
  last=$(text)
  for _ in $(seq 1 40); do
    sleep 0.1
    current=$(text)
    if [ "$current" = "$last" ]; then
      stable=$((stable + 1))
      [ "$stable" -ge 6 ] && break
    else
      stable=0
      last=$current
    fi
  done
  printf '%s' "$(text)"
}
# wait_text TEXT: bounded wait until the field holds TEXT.
wait_text() {
  for _ in $(seq 1 50); do
    [ "$(text)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# wait_state N: bounded wait until the probe has seen more than N states.
wait_state() {
  for _ in $(seq 1 100); do
    [ "$(states)" -gt "$1" ] && return 0
    sleep 0.02
  done
  return 1
}
# clear_field: empties the field as a person would: selects all and deletes
# it (a terminal's line: ctrl+u).
clear_field() {
  [ -z "$(text)" ] && return 0
  if [ "$program" = foot ]; then
    im "key ctrl+u"
  elif [ -n "$on_kwin" ]; then
    # Input-method v1 sends keysyms without modifiers: a BackSpace per
    # character from the end.
    im "key End"
    local n
    n=$(text | python3 -c 'import sys; print(len(sys.stdin.read().rstrip("\n").replace("\\n", "\n")))')
    for _ in $(seq 1 "$n"); do echo "key BackSpace" >&"$im_out"; done
    for _ in $(seq 1 "$n"); do read -r -t 20 line <&"$im_in"; done
  else
    im "key ctrl+a" "key BackSpace"
  fi
  wait_text "" || fail "the field did not empty (holds $(text | wc -m) characters)"
}
# put TEXT: the field holds exactly TEXT (committed), the cursor at its end.
put() {
  clear_field
  im "commit $1" done
  wait_text "$1" || fail "the field did not take '$1' (holds '$(text)')"
  sleep 0.3
}
quote() { printf "'%s'" "$1"; }

# --- The programs -----------------------------------------------------------
field_name=F
serve_pages() {
  (cd "$here/pages" && exec python3 -m http.server --bind 127.0.0.1 0) >"$tmp/http.log" 2>&1 &
  pids+=($!)
  await "the web server" grep -q "Serving HTTP" "$tmp/http.log"
  port=$(grep -o 'port [0-9]*' "$tmp/http.log" | head -n 1 | grep -o '[0-9]*$')
}
# A program that reports its field to the web server: its lines, decoded.
http_field_log() {
  while :; do
    grep -ao 'GET /v?[^ ]*' "$tmp/http.log" | cut -c8- |
      python3 -c 'import sys, urllib.parse; [print(urllib.parse.unquote(l.strip())) for l in sys.stdin]' \
        >"$tmp/field.new"
    mv "$tmp/field.new" "$tmp/field.log"
    sleep 0.05
  done
}
start_program() {
  local seen
  seen=$(states)
  field_log=$tmp/field.log
  : >"$field_log"
  case $program in
    gtk4-entry | gtk4-text | gtk3-entry | gtk3-text)
      local version=${program:3:1} kind=${program#gtk?-}
      mkfifo "$tmp/field.in"
      /usr/bin/python3 "$here/probe_field.py" "$version" "$kind" F <"$tmp/field.in" >"$field_log" 2>"$tmp/gtk.log" &
      pids+=($!)
      exec {field_in}>"$tmp/field.in"
      ;;
    qt6-entry | qt6-text)
      # Qt Quick, full-screen; it prints its field as the other programs do.
      local element=TextField
      [ "$program" = qt6-text ] && element=TextArea
      cat >"$tmp/field.qml" <<QML
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    visibility: Window.FullScreen
    $element {
        anchors.fill: parent; focus: true; wrapMode: TextEdit.Wrap
        onTextChanged: console.log("F[" + text.replace(/\\n/g, "\\\\n") + "]")
        onCursorPositionChanged: console.log("CUR F " + cursorPosition)
        Keys.onReturnPressed: (event) => { if (text.endsWith("보낼 말")) text = ""; else event.accepted = false }
    }
}
QML
      QT_QPA_PLATFORM=wayland QT_MESSAGE_PATTERN="%{message}" /usr/lib/qt6/bin/qml "$tmp/field.qml" \
        >"$field_log" 2>&1 &
      pids+=($!)
      ;;
    firefox-*)
      local kiosk=()
      [ -n "$on_kwin" ] && kiosk=(--kiosk)
      mkdir -p "$tmp/profile"
      cat >"$tmp/profile/user.js" <<'PREFS'
user_pref("browser.dom.window.dump.enabled", true);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
PREFS
      MOZ_ENABLE_WAYLAND=1 firefox-esr "${kiosk[@]}" --no-remote --profile "$tmp/profile" \
        "file://$here/pages/probe.html?${program#firefox-}" >"$field_log" 2>"$tmp/firefox.log" &
      pids+=($!)
      for _ in $(seq 1 600); do grep -q READY "$field_log" && break; sleep 0.1; done
      ;;
    webkit-*)
      serve_pages
      http_field_log &
      pids+=($!)
      WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 \
        epiphany --private-instance "http://127.0.0.1:$port/probe.html?${program#webkit-}" \
        >"$tmp/epiphany.log" 2>&1 &
      pids+=($!)
      for _ in $(seq 1 600); do grep -q READY "$field_log" && break; sleep 0.1; done
      ;;
    chromium-*)
      # chromium-v3-KIND and chromium-v1-KIND ask for that text-input;
      # chromium-plain-KIND runs without --enable-wayland-ime.
      local version=(--enable-wayland-ime) kind=${program#chromium-}
      if [[ $kind == v[13]-* ]]; then
        version+=(--wayland-text-input-version=${kind:1:1})
        kind=${kind#v?-}
      elif [[ $kind == plain-* ]]; then
        version=()
        kind=${kind#plain-}
      fi
      serve_pages
      http_field_log &
      pids+=($!)
      chromium --ozone-platform=wayland "${version[@]}" --no-sandbox --no-first-run \
        --user-data-dir="$tmp/chromium" --password-store=basic \
        --app="http://127.0.0.1:$port/probe.html?$kind" \
        >"$tmp/chromium.log" 2>&1 &
      pids+=($!)
      for _ in $(seq 1 600); do grep -q READY "$field_log" && break; sleep 0.1; done
      ;;
    writer)
      # Writer with its GTK 3 plugin; its text read over its own pipe.
      SAL_USE_VCLPLUGIN=gtk3 soffice --writer --norestore --nologo \
        -env:UserInstallation="file://$tmp/office" --accept="pipe,name=probe$$;urp;" \
        >"$tmp/writer.log" 2>&1 &
      pids+=($!)
      /usr/bin/python3 "$here/writer_text.py" "probe$$" >"$field_log" 2>"$tmp/reader.log" &
      pids+=($!)
      for _ in $(seq 1 900); do grep -q READY "$field_log" && break; sleep 0.1; done
      ;;
    foot)
      field_name=T
      foot -o "main.font=monospace:size=8" /usr/bin/python3 "$here/line_field.py" "$field_log" \
        >"$tmp/foot.log" 2>&1 &
      pids+=($!)
      await "the terminal's line" grep -q READY "$field_log"
      ;;
    *) fail "unknown program $program" ;;
  esac
  # The field has the focus once the compositor activates the input method;
  # a program that does not enable it on its own is tapped.
  for _ in $(seq 1 50); do
    active && break
    sleep 0.1
  done
  if ! active; then
    drive click 180 "$tap_y"
    for _ in $(seq 1 50); do active && break; sleep 0.1; done
  fi
  active || program_note="no text-input activation (the input method is never activated)"
  # A person reads the field before typing.
  sleep 1
}
# Another program's window takes the focus: the GTK 4 entry, named B.
start_other_window() {
  /usr/bin/python3 "$here/probe_field.py" 4 entry B </dev/null >"$tmp/other.log" 2>&1 &
  other_pid=$!
  pids+=("$other_pid")
  # A compositor that keeps the focus where it was (focus stealing
  # prevention): the person taps the new window's field.
  if [ -n "$on_kwin" ]; then
    for _ in $(seq 1 20); do grep -q "FOCUS B" "$tmp/other.log" && return; sleep 0.1; done
    drive click 360 15
  fi
}

# --- The experiments -----------------------------------------------------------
# Byte offsets of the surrounding text, as characters.
chars_of() { python3 -c 'import sys; t = sys.argv[1].encode(); n = int(sys.argv[2]); print(len(t[:n].decode(errors="ignore")))' "$1" "$2"; }
state_text() { LC_ALL=C sed 's/^.* text=\[\(.*\)\]$/\1/'; }
state_cursor() { LC_ALL=C grep -a -o 'cursor=[0-9]*' | cut -d= -f2; }

experiment_delete() {
  local r1 r2 r3 r4
  put "ab한"
  im "delete 3 0" "commit X" done
  r1=$(settle)
  put "abc"
  im "delete 1 0" "commit X" done
  r2=$(settle)
  put "abc"
  im "preedit 가" "delete 1 0" done
  r3=$(settle)
  im "preedit" "commit 가" done
  r4=$(settle)
  local verdict=other
  [ "$r1" = "abX" ] && verdict=bytes
  [ "$r1" = "X" ] && verdict=chars
  [ "$r1" = "ab한X" ] && verdict="delete ignored"
  delete_cell="$verdict: ab한 −(3,0)+X → $(quote "$r1"); abc −(1,0)+X → $(quote "$r2"); abc preedit 가 −(1,0) → $(quote "$r3"), then commit 가 → $(quote "$r4")"
}

experiment_key() {
  local r1="" r2 seen i
  for i in 1 2 3 4 5; do
    clear_field
    im "commit 가" done "key BackSpace" "commit 나" done
    r1+="$(quote "$(settle)") "
  done
  clear_field
  sleep 0.3
  seen=$(states)
  im "commit 가" done
  wait_state "$seen" || true
  wait_text 가 || true
  seen=$(states)
  im "key BackSpace"
  wait_state "$seen" || true
  wait_text "" || true
  seen=$(states)
  im "commit 나" done
  wait_state "$seen" || true
  r2=$(settle)
  # The same with a pause between the requests: how long a pause keeps the
  # key in its place.
  local gap kept gaps=""
  for gap in 5 20 50 100; do
    kept=0
    for _ in 1 2 3; do
      clear_field
      im "commit 가" done "sleep $gap" "key BackSpace" "sleep $gap" "commit 나" done
      [ "$(settle)" = 나 ] && kept=$((kept + 1))
    done
    gaps+="$gap ms: $kept/3, "
  done
  key_cell="back to back (5 runs) → ${r1% }; with a pause between the requests, in order: ${gaps%, }; answer awaited → $(quote "$r2")"
}

long_text() {
  local separator=$1
  python3 - "$separator" <<'PY'
import sys
sep = sys.argv[1].replace("\\n", "\n")
# Every sentence differs (its number), so that a window of the text is
# found in one place only.
sentence = ("{0}. 오늘 아침에는 비가 조금 내렸지만 오후에는 하늘이 맑아져서 공원까지 천천히 걸어갔습니다. "
            "The quick brown fox {0} jumps over the lazy dog near the river bank at 7 o'clock. ")
paragraphs = ["".join(sentence.format(f"{p}{s}") for s in range(7)).strip() for p in range(1, 4)]
print(sep.join(paragraphs), end="")
PY
}

experiment_window() {
  local separator=' ' text field_len seen s stext scursor notes=""
  case $program in *-text | *-area | *-edit | writer) separator='\n' ;; esac
  text=$(long_text "$separator")
  field_len=$(printf '%s' "$text" | python3 -c 'import sys; print(len(sys.stdin.read()))')
  clear_field
  # In pieces: a request is at most a few kilobytes.
  python3 - "$text" >"$tmp/pieces" <<'PY'
import sys
t = sys.argv[1]
for i in range(0, len(t), 200):
    print(t[i:i + 200].replace("\\", "\\\\").replace("\n", "\\n"))
PY
  local from_line
  from_line=$(($(wc -l <"$tmp/probe.log") + 1))
  while IFS= read -r piece; do im "commit $piece" done; done <"$tmp/pieces"
  sleep 1.5
  local fresh=fresh
  tail -n +"$from_line" "$tmp/probe.log" | grep -a '^STATE' | tail -n 1 | reports holds-end "$text" || fresh=stale
  # Then a preedit, and none again: the reports that hold the text's end
  # show how much of the text a report holds, and whether the preedit is in it.
  im "preedit 가" done
  sleep 1
  im "preedit" done
  sleep 1
  notes+="1.5 s after the commits the last report is $fresh; $(tail -n +"$from_line" "$tmp/probe.log" | reports window "$text")"
  # A tap into the middle of the text: the reported cursor against the field's own.
  seen=$(states)
  drive click 100 "$tap_y"
  sleep 1
  notes+="; tap: $(cursor_truth "$text" "$seen")"
  # Return.
  seen=$(states)
  if [ -n "$on_kwin" ]; then im "key End" "key Return"; else im "key ctrl+End" "key Return"; fi
  sleep 1
  local after_return
  after_return=$(text)
  notes+="; Return: $(cursor_truth "$after_return" "$seen")"
  # Latency: a commit to the first report that holds it, ten commits 0.3 s
  # apart; the first report after each commit, whatever it holds, too.
  local first_line
  first_line=$(($(wc -l <"$tmp/probe.log") + 1))
  for _ in $(seq 1 10); do
    im "commit 가" done
    sleep 0.3
  done
  sleep 1
  notes+="; $(tail -n +"$first_line" "$tmp/probe.log" | reports latency)"
  window_cell=$notes
}
reports() { python3 "$here/probe_reports.py" "$@"; }
# cursor_truth TEXT SEEN: the last report since SEEN, its cursor against the
# field's own (in characters from the start of the text).
cursor_truth() {
  local field_text=$1 seen=$2
  if [ "$(states)" -le "$seen" ]; then
    echo "no report"
    return
  fi
  local s own
  s=$(last_state)
  own=$(field_cursor)
  printf '%s report(s), the last: ' "$(($(states) - seen))"
  python3 - "$(text)" "$(printf '%s' "$s" | state_text)" "$(printf '%s' "$s" | state_cursor)" "${own:-?}" <<'PY'
import sys
field, cursor, own = sys.argv[1].replace("\\n", "\n"), int(sys.argv[3]), sys.argv[4]
wb = sys.argv[2].encode("utf-8", "surrogateescape").replace(b"\\n", b"\n")
window = wb.decode(errors="ignore")
head = len(wb) - len(wb.lstrip(bytes(range(0x80, 0xc0))))
before = wb[head:cursor].decode(errors="ignore")
at = field.find(window) if window else 0
if window and at < 0:
    print(f"report is not the field's text ({len(window)} chars), own cursor {own}")
    sys.exit()
reported = at + len(before)
if own == "?":
    print(f"reported cursor {reported}, own cursor unknown")
elif str(reported) == own:
    print(f"cursor true ({own})")
else:
    print(f"cursor FALSE: reported {reported}, field's own {own}")
PY
}

experiment_empty() {
  # The page empties the field on Enter (a chat): what the report says.
  if [ "$program" = writer ]; then
    empty_note="a document: nothing empties it"
    return
  fi
  [ -n "${field_in:-}" ] && echo chat >&"$field_in"
  # The message goes at the end of what the field holds.
  if [ -n "$on_kwin" ]; then im "key End"; else im "key ctrl+End"; fi
  im "commit 보낼 말" done
  for _ in $(seq 1 50); do [[ $(text) == *"보낼 말" ]] && break; sleep 0.1; done
  sleep 0.3
  local seen
  seen=$(states)
  im "key Return"
  sleep 1
  if [ "$(states)" -gt "$seen" ]; then
    empty_note="emptied by the page on Enter: field $(quote "$(text | cut -c1-40)"), report $(last_state | sed 's/^STATE [0-9]* //' | cut -c1-120)"
  else
    empty_note="emptied by the page on Enter: field $(quote "$(text | cut -c1-40)"), no report"
  fi
}

experiment_focus() {
  local seen r1 r_other verdicts="" round
  for round in 1 2 3; do
    put "ab"
    im "preedit 가" done
    sleep 0.5
    seen=$(states)
    : >"$tmp/other.log"
    start_other_window
    # Right after the deactivation, a commit.
    for _ in $(seq 1 300); do
      grep -a '^STATE' "$tmp/probe.log" | tail -n +"$((seen + 1))" | grep -q ' active=0 ' && break
      sleep 0.01
    done
    im "commit Z" done
    await "the other window" grep -q "FOCUS B" "$tmp/other.log"
    r1=$(settle)
    r_other=$(grep -ao '^B\[.*\]' "$tmp/other.log" | tail -n 1)
    local verdict=other
    [ "$r1" = "ab" ] && verdict=dropped
    [ "$r1" = "ab가" ] && verdict=committed
    [ "$r1" = "abZ" ] && verdict="dropped, Z here"
    [ "$r1" = "ab가Z" ] && verdict="committed, Z here"
    verdicts+="$verdict (field $(quote "$r1"), other window ${r_other:-B[]}"
    # The focus comes back when the other window closes: what the field
    # holds then.
    seen=$(states)
    kill "$other_pid" 2>/dev/null
    for _ in $(seq 1 100); do active && [ "$(states)" -gt "$seen" ] && break; sleep 0.05; done
    sleep 0.5
    verdicts+=", focus back → $(quote "$(text)")); "
  done
  focus_cell="3 moves: ${verdicts%; }"
}

# The same inside one window: a tap on the program's second field (G, below
# the first), where the program has one.
experiment_field_move() {
  local seen r1 r_other verdicts="" round second_y
  case $program in
    gtk?-entry) second_y=70 ;;
    firefox-* | webkit-* | chromium-*) second_y=695 ;;
    *) return ;;
  esac
  for round in 1 2 3; do
    put "ab"
    im "preedit 가" done
    sleep 0.5
    seen=$(states)
    drive click 180 "$second_y"
    for _ in $(seq 1 300); do
      grep -a '^STATE' "$tmp/probe.log" | tail -n +"$((seen + 1))" | grep -q ' active=0 ' && break
      sleep 0.01
    done
    im "commit Z" done
    r1=$(settle)
    r_other=$(grep -ao '^G\[.*\]' "$field_log" | tail -n 1)
    verdicts+="field $(quote "$r1"), G ${r_other:-G[]}; "
    # Back to the first field, G emptied by the person.
    drive click 180 "$tap_y"
    sleep 0.8
    im "key End"
  done
  focus_cell+="; a tap on another field of the same window (3 rounds): ${verdicts%; }"
}

tap_y=400
case $program in gtk?-entry) tap_y=15 ;; esac
# The logs of each run are kept in $PROBE_LOGS/PROGRAM when it is set.
if [ -n "${PROBE_LOGS:-}" ]; then
  keep_logs() { mkdir -p "$PROBE_LOGS/$label" && cp "$tmp"/*.log "$PROBE_LOGS/$label/" 2>/dev/null; cleanup; }
  trap keep_logs EXIT
fi
start_program
if [ -n "${program_note:-}" ]; then
  echo "| $label | $program_note | | | |"
  exit 0
fi
experiment_delete
experiment_key
if [ -n "$on_kwin" ] && [[ $program == firefox-* || $program == qt6-text ]]; then
  # Keysyms without modifiers cannot bring the cursor to the end of a
  # long text here (End ends a visual line, or does not reach the end), so
  # the long text could not be emptied again.
  window_cell="not measured: the v1 probe's keysyms cannot bring the cursor to the end of a long text here"
  empty_note=""
else
  experiment_window
  experiment_empty
fi
experiment_focus
experiment_field_move
echo "| $label | $focus_cell | $delete_cell | $key_cell | $window_cell; $empty_note |"
