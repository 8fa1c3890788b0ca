#!/usr/bin/env bash
# The Wayland keyboard typing into Firefox on a headless phone compositor
# (phoc): a page's <input>, <textarea>, contenteditable element and
# password field report their values, which must be exactly what was typed.
# Usage: firefox_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
#
# Not yet one of the CTest tests: the <input> holds exactly what was typed,
# but the first word typed into the next field after a focus move still
# comes out broken in some runs.
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc firefox-esr dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

data=$tmp/data
"$osk" --data "$data" >"$tmp/osk.log" 2>&1 &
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
read -r _ page_x page_y < <(grep -o "^READY .*" "$tmp/firefox.log" | head -n 1)
field_at() {
  local y
  case $1 in
    input) y=30 ;; area) y=100 ;; edit) y=170 ;; secret) y=230 ;;
  esac
  echo "$((page_x + 180)) $((page_y + y))"
}
focused() { [ "$(grep -a '^FOCUS ' "$tmp/firefox.log" | tail -n 1)" = "FOCUS $1" ] && visible true; }
focus_field() { drive click $(field_at "$1"); focused "$1"; }
holds() { [ "$(grep -ao "^$1\\[.*\\]" "$tmp/firefox.log" | tail -n 1)" = "$1[$2]" ]; }
expect_field() {
  await "$1 to hold '$2' (has '$(grep -ao "^$1\\[.*\\]" "$tmp/firefox.log" | tail -n 1)')" holds "$1" "$2"
}

# Korean and English, taps back to back and at a typist's pace.
for pace in 0 150; do
  for field in input area edit; do
    await "the panel for $field" focus_field "$field"
    drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ --pace "$pace"
    drive key SPACE ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ --pace "$pace"
    drive key SPACE LANG
    drive page english
    drive key h i --pace "$pace"
    drive key LANG
    drive page hangul
    # BACK inside a syllable takes its last jamo only.
    drive key SPACE ㄱ ㅏ ㅇ BACK --pace "$pace"
    expect_field "$field" "한글 안녕 hi 가"
    # Empty it for the next pace: select all and delete.
    drive ctrl a
    drive key BACK
    expect_field "$field" ""
  done
done

# Return in the input sends the form's Enter; in the textarea it is a new line.
await "the panel for the textarea" focus_field area
drive key ㄱ ㅏ RETURN ㄴ ㅏ
expect_field area $'가\n나'

# A focus move in the middle of a word: the rest goes to the new field only.
drive ctrl a
drive key BACK
expect_field area ""
await "the panel for the input" focus_field input
drive key ㄷ ㅏ
await "the panel for the textarea again" focus_field area
drive key ㄹ ㅏ
expect_field input "다"
expect_field area "라"

# A password field composes too, and nothing typed there is learned.
await "the panel for the password" focus_field secret
drive key ㅂ ㅣ ㅁ ㅣ ㄹ
expect_field secret "비밀"
echo "firefox session: ok"
