#!/usr/bin/env bash
# The picker setting on a headless phone: the companion app's shared setting
# turns the smart picker on for fumblo-osk the next time its panel shows, and
# a tap between two letters then types the one the word makes likely (ㅎ, then
# a little nearer ㅓ than ㅏ: 하); turned off again, the designed picker types
# the nearer key (허).
# Usage: picker_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER
set -uo pipefail
osk=$1 driver=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc gtk4-print-editor sqlite3 dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup --test installs it)"
done

source "$(dirname "$0")/phone_compositor.sh"

# smart_picking 1|0: stores the choice as the companion app does, in the
# settings it shares with the keyboard (a flag and the time it was made).
smart_picking() {
  sqlite3 "$tmp/data/group.app.fumblo.sqlite" \
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
     INSERT OR REPLACE INTO prefs VALUES ('fe.smartPick', 0, $1), ('fe.smartPickTS', 2, $(date +%s.%N));"
}
mkdir -p "$tmp/data"
smart_picking 1

"$osk" --data "$tmp/data" --trace >"$tmp/osk.log" 2>&1 &
pids+=("$!")
await "the keyboard's bus name" bus GetVisible
start_editor 180 200

drive key ㅎ
drive between ㅓ ㅏ 0.45
drive key SPACE
expect_doc "하 "

# Off again: the panel reads the setting when it shows next.
smart_picking 0
bus SetVisible boolean:false >/dev/null
await "the panel to hide" visible false
bus SetVisible boolean:true >/dev/null
await "the panel" visible true
drive key ㅎ
drive between ㅓ ㅏ 0.45
expect_doc "하 허"
echo "picker session: ok"
