#!/usr/bin/env bash
# The Wayland keyboard typing into Epiphany (WebKitGTK) on a headless phone
# compositor (phoc). Like Firefox, WebKitGTK answers the keyboard's commits
# with its text from before them; Korean must still compose exactly, BACK
# inside a syllable too, taps back to back and 150 ms apart. The page reports
# its text area's value to the local web server that serves it.
# Usage: epiphany_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc epiphany python3 dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=($!)
await "the keyboard's bus name" bus GetVisible

# The page, served on a free port of this machine only.
(cd "$(dirname "$0")/pages" && exec python3 -m http.server --bind 127.0.0.1 0) >"$tmp/http.log" 2>&1 &
pids+=($!)
await "the web server" grep -q "Serving HTTP" "$tmp/http.log"
port=$(grep -o 'port [0-9]*' "$tmp/http.log" | head -n 1 | grep -o '[0-9]*$')

# The sandbox of WebKit's web process needs namespaces a container may not
# give; the page is our own.
WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 \
  epiphany --private-instance "http://127.0.0.1:$port/report.html" >"$tmp/epiphany.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 600); do grep -q "GET /READY" "$tmp/http.log" && break; sleep 0.1; done
grep -q "GET /READY" "$tmp/http.log" || fail "Epiphany did not load the page"
# The text area has the focus: the keyboard gets the field.
await "the panel for the page's field" visible true

value() {
  grep -ao 'GET /v?[^ ]*' "$tmp/http.log" | tail -n 1 | cut -c8- |
    python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.stdin.read().strip()), end="")'
}
holds() { [ "$(value)" = "$1" ]; }
expect_page() { await "the page to hold '$1' (has '$(value)')" holds "$1"; }

drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㄱ ㅏ ㅇ BACK
expect_page "한글 가"
drive key SPACE ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ SPACE ㄱ ㅏ ㅇ BACK --pace 150
expect_page "한글 가 한글 가"
echo "epiphany session: ok"
