#!/usr/bin/env bash
# Emoji and the page a field asks for, on a headless phone compositor (phoc)
# with GTK 4 entries: fumblo-osk types "안녕 😂", a family joined by ZWJ and a
# flag, and BACK takes each back whole; an entry for a phone number opens the
# number page with + * #, one for an e-mail address the English page with @
# and ., and the ordinary entry after them the Korean page again. With the
# companion app's digit holds on, a held ㅂ types 1.
# Usage: emoji_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc dbus-daemon dbus-send sqlite3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"

source "$(dirname "$0")/phone_compositor.sh"

# Digits on a long press, turned on as the companion app does: in the
# settings it shares with the keyboard (a flag and the time it was set).
mkdir -p "$tmp/data"
sqlite3 "$tmp/data/group.app.fumblo.sqlite" \
  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
   INSERT INTO prefs VALUES ('fe.digitHold', 0, 1), ('fe.digitHoldTS', 2, $(date +%s.%N));"
"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=("$!")
await "the keyboard's bus name" bus GetVisible

family=👨‍👩‍👧‍👦

# GTK 4 entries: TEXT, PHONE (input-purpose phone) and MAIL (e-mail).
seen=$(activations)
/usr/bin/python3 "$(dirname "$0")/purpose_entries.py" >"$tmp/entries.log" 2>&1 &
entries_pid=$!
pids+=("$entries_pid")
entry_at() { case $1 in TEXT) echo "180 27" ;; PHONE) echo "180 101" ;; MAIL) echo "180 175" ;; esac; }
entry_text() { grep -o "^$1\[.*\]" "$tmp/entries.log" | tail -n 1; }
holds() { [ "$(entry_text "$1")" = "$1[$2]" ]; }
expect_entry() { await "entry $1 to hold '$2' (has '$(entry_text "$1")')" holds "$1" "$2"; }
last_focus_is() { [ "$(grep '^FOCUS ' "$tmp/entries.log" | tail -n 1)" = "FOCUS $1" ]; }
entry_ready() { last_focus_is "$1" && [ "$(activations)" -gt "$2" ] && visible true; }
focus_entry() {
  local seen
  seen=$(activations)
  drive click $(entry_at "$1")
  await "entry $1 to take the focus" entry_ready "$1" "$seen"
}
await "the first entry to take the focus" entry_ready TEXT "$seen"

# The emoji page is two taps from the Korean page; each emoji is one BACK.
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE MODE
drive page number
drive key EMOJI
drive page emoji
drive key 😂
expect_entry TEXT "안녕 😂"
drive emoji "$family"
expect_entry TEXT "안녕 😂$family"
drive key BACK
expect_entry TEXT "안녕 😂"
drive emoji 🇰🇷
expect_entry TEXT "안녕 😂🇰🇷"
drive key BACK BACK
expect_entry TEXT "안녕 "
drive key EMOJI_TAB0 😂 MODE
drive page hangul
expect_entry TEXT "안녕 😂"

# A phone field opens on the number page, and dials.
focus_entry PHONE
grep -q "purpose 4" "$tmp/osk.log" || fail "the keyboard was not told the phone entry's purpose"
drive page number
drive purpose phone
drive key + 8 2 1 0 '*' '#'
expect_entry PHONE "+8210*#"

# An e-mail field opens on the English page, with @ and . beside the space bar.
focus_entry MAIL
drive page english
drive purpose email
drive key m e @ a . k r
expect_entry MAIL "me@a.kr"

# The next ordinary field has the Korean page again.
focus_entry TEXT
drive page hangul
drive purpose text
drive key ㄱ ㅏ
expect_entry TEXT "안녕 😂가"

# With digits on a long press: ㅂ held types 1, a tap on it ㅂ.
drive hold ㅂ
drive sleep 700
drive release
expect_entry TEXT "안녕 😂가1"
drive key ㅂ
expect_entry TEXT "안녕 😂가1ㅂ"
kill "$entries_pid"
await "the panel to hide after the entries" visible false

echo "emoji session: ok"
