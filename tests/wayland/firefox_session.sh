#!/usr/bin/env bash
# The Wayland keyboard typing into Firefox on a headless phone compositor
# (phoc): a page's <input>, <textarea>, contenteditable element and
# password field report their values, which must be exactly what was typed,
# emoji from the emoji page included.
# Usage: firefox_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
#
# Firefox answers the keyboard's commits late, with the text from before
# them, a stale cursor, a preedit it showed or a no-break space for a space:
# every field here must still end exactly as typed, Korean composed.
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc firefox-esr dbus-daemon dbus-send sqlite3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

data=$tmp/data
"$osk" --data "$data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible

# A fresh profile that starts straight into the page and lets it print.
profile=$tmp/profile
mkdir -p "$profile"
cat >"$profile/user.js" <<'PREFS'
user_pref("browser.dom.window.dump.enabled", true);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("app.update.enabled", false);
user_pref("signon.rememberSignons", false);
PREFS
MOZ_ENABLE_WAYLAND=1 firefox-esr --no-remote --profile "$profile" \
  "file://$(cd "$(dirname "$0")" && pwd)/pages/fields.html" >"$tmp/firefox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 600); do grep -q READY "$tmp/firefox.log" && break; sleep 0.1; done
grep -q READY "$tmp/firefox.log" || fail "Firefox did not load the page"

# Fields by their place on the page (points), below the browser's toolbar.
read -r _ page_x page_y < <(grep -ao "^READY .*" "$tmp/firefox.log" | head -n 1)
order=(input0 area0 edit0 input150 area150 edit150 lines secret)
field_at() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && echo "$((page_x + 300)) $((page_y + 22 + 45 * i))"
  done
}
# A field is ready for taps once the page says it has the focus and the
# keyboard has been given one more field since the tap.
focused() { [ "$(grep -a '^FOCUS ' "$tmp/firefox.log" | tail -n 1)" = "FOCUS $1" ] && [ "$(activations)" -gt "$2" ] && visible true; }
# A browser busy with something else (a loaded machine) may miss a tap: it is
# tapped again, as a person would, but never within the double-click time.
focus_field() {
  local seen try
  seen=$(activations)
  for try in 1 2 3 4 5; do
    drive click $(field_at "$1")
    for _ in $(seq 1 20); do
      focused "$1" "$seen" && return 0
      sleep 0.1
    done
  done
  fail "timed out waiting for the panel for $1"
}
value_of() { grep -ao "^$1\\[.*\\]" "$tmp/firefox.log" | tail -n 1; }
holds() { [ "$(value_of "$1")" = "$1[$2]" ]; }
expect_field() { await "$1 to hold '$2' (has '$(value_of "$1")')" holds "$1" "$2"; }

# Korean and English into each kind of field, taps back to back and at a
# typist's pace: BACK inside a syllable takes its last jamo only.
for pace in 0 150; do
  for kind in input area edit; do
    field=$kind$pace
    focus_field "$field"
    drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE LANG --pace "$pace"
    drive page english
    drive key h i LANG --pace "$pace"
    drive page hangul
    drive key SPACE ㄱ ㅏ ㅇ BACK --pace "$pace"
    expect_field "$field" "한글 안녕 hi 가"
  done
done

# Return in a textarea is a new line.
focus_field lines
drive key ㄱ ㅏ RETURN ㄴ ㅏ
expect_field lines '가\n나'

# A focus move in the middle of a word: each field gets only its own jamo.
focus_field input0
drive key ㄷ ㅏ
focus_field area0
drive key ㄹ ㅏ
expect_field input0 "한글 안녕 hi 가다"
expect_field area0 "한글 안녕 hi 가라"

# The space bar's cursor drag (three characters to the left), then typing
# lands at the moved cursor.
focus_field input150
drive drag SPACE 0 -30 -40 -50 -60
drive key ㄴ ㅏ
expect_field input150 "한글 안녕 h나i 가"

# A password field composes too, and nothing typed there is stored: the
# keyboard saves what it learned whenever a field takes the focus.
record() { for f in "$data"/*.sqlite; do sqlite3 "$f" "SELECT key, hex(value) FROM prefs ORDER BY key"; done; }
focus_field secret
before=$(record)
echo "$before" | grep -q . || fail "nothing was learned from the other fields"
drive key ㅂ ㅣ ㅁ ㅣ ㄹ
expect_field secret "비밀"
focus_field input0
[ "$(record)" = "$before" ] || fail "typing a password changed what is stored"

# Emoji from the emoji page, each one character of the page's text: BACK
# takes a face back whole, and a family joined into one character too
# (Firefox's own BackSpace takes it apart a member at a time).
focus_field area150
drive key SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ SPACE MODE
drive page number
drive key EMOJI
drive page emoji
drive key 😂
expect_field area150 "한글 안녕 hi 가 안녕 😂"
drive key BACK
expect_field area150 "한글 안녕 hi 가 안녕 "
drive key 😂
drive emoji 👨‍👩‍👧‍👦
expect_field area150 "한글 안녕 hi 가 안녕 😂👨‍👩‍👧‍👦"
drive key BACK
expect_field area150 "한글 안녕 hi 가 안녕 😂"
drive key MODE
drive page hangul
drive key ㄱ ㅏ
expect_field area150 "한글 안녕 hi 가 안녕 😂가"
echo "firefox session: ok"
