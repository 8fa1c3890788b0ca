# Firefox ESR for end-to-end runs, sourced after session_helpers.sh:
# start_firefox URL [OPTION...] starts it on a fresh profile that opens straight into the
# page and lets the page print (dump) to $tmp/firefox.log, and waits until
# the page says "READY X Y" (where it starts in the window, in points); sets
# firefox_pid, page_x and page_y.

start_firefox() {
  local profile=$tmp/profile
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
  MOZ_ENABLE_WAYLAND=1 firefox-esr --no-remote --profile "$profile" "${@:2}" "$1" >"$tmp/firefox.log" 2>&1 &
  firefox_pid=$!
  pids+=("$firefox_pid")
  for _ in $(seq 1 600); do grep -aq '^READY ' "$tmp/firefox.log" && break; sleep 0.1; done
  grep -aq '^READY ' "$tmp/firefox.log" || fail "Firefox did not load $1"
  read -r _ page_x page_y < <(grep -ao '^READY .*' "$tmp/firefox.log" | head -n 1)
}
# page_value ID: the last value the page reported for its field ID.
page_value() { grep -ao "^$1\\[.*\\]" "$tmp/firefox.log" | tail -n 1; }
