#!/usr/bin/env bash
# The keyboard in a real Phosh session on a headless phoc, started the way
# phosh-session starts it (phoc in shell mode running gnome-session with the
# phosh session), gnome-session starting the keyboard from the package's
# Phosh-OSK entry: it types into a GTK 4 entry, follows the home bar's
# keyboard button and the session's on-screen keyboard switch, is on screen
# over the overview's search and the lock screen's passcode, and on the
# phone turned on its side leaves the focused entry in sight.
# Usage: phosh_session.sh FUMBLO_OSK FUMBLO_WL_DRIVER OSK_ENTRY_TEMPLATE [SCREENSHOT_DIR]
set -uo pipefail
osk=$1 driver=$2 entry_template=$3 shots=${4:-}

skip() { echo "SKIP: $*"; exit 77; }
for tool in phoc gnome-session dbus-daemon dbus-send gdbus gsettings grim wlr-randr; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
[ -x /usr/libexec/phosh ] || skip "Phosh is not installed (scripts/setup installs it)"
[ -f /usr/share/gnome-session/sessions/phosh.session ] || skip "the phosh session is not installed"
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null || skip "GTK 4 for Python is not installed"
gsettings list-keys org.gnome.settings-daemon.peripherals.touchscreen >/dev/null 2>&1 ||
  skip "the settings daemon's schemas, which Phosh reads, are not installed"
here=$(dirname "$0")

source "$here/session_helpers.sh"
# With a folder for pictures, a failure leaves one of the screen there.
if [ -n "$shots" ]; then
  eval "helpers_$(declare -f fail)"
  fail() {
    [ -n "${WAYLAND_DISPLAY:-}" ] && grim "$shots/phosh-failed.png" 2>/dev/null
    helpers_fail "$@"
  }
fi
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
export XDG_CURRENT_DESKTOP=Phosh:GNOME XDG_SESSION_DESKTOP=phosh XDG_SESSION_TYPE=wayland
share=$tmp/share
mkdir -p "$share/applications" "$tmp/bin"
export XDG_DATA_DIRS=$share:/usr/local/share:/usr/share

# Stand-ins for what the session needs that has no machine here. The
# session's system services (login, power, network) have no seat or
# hardware: an empty bus of our own stands in for the system bus, and
# gnome-session would stop without one.
dbus-daemon --session --address="unix:path=$tmp/system_bus" --fork --print-pid=4 4>"$tmp/system_bus.pid" ||
  fail "no stand-in system bus"
pids+=("$(cat "$tmp/system_bus.pid")")
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$tmp/system_bus
# The settings daemon's parts, which the session requires, drive hardware
# (power, sound, displays, smart cards) this machine lacks: each is a
# stand-in that only stays up.
components=$(sed -n 's/^RequiredComponents=//p' /usr/share/gnome-session/sessions/phosh.session | tr ';' ' ')
for component in $components; do
  case $component in
    org.gnome.SettingsDaemon.*)
      printf '[Desktop Entry]\nType=Application\nName=Stand-in for %s\nExec=sleep infinity\nX-GNOME-Autostart-Phase=Application\n' \
        "$component" >"$share/applications/$component.desktop" ;;
  esac
done
# Phosh's lock screen asks the user's password, which a headless session has
# no one to type: Phosh starts unlocked, as after the user unlocked it (its
# own --unlocked), and the test locks it later.
sed 's|^Exec=.*|Exec=/usr/libexec/phosh --unlocked|' /usr/share/applications/sm.puri.Phosh.desktop \
  >"$share/applications/sm.puri.Phosh.desktop"
# The keyboard: the package's Phosh-OSK entry, its program the build's,
# which traces the fields it is given for the test.
printf "#!/bin/sh\nexec \"%s\" --trace \"\$@\" 2>>\"%s\"\n" "$osk" "$tmp/osk.log" >"$tmp/bin/fumblo-osk"
chmod +x "$tmp/bin/fumblo-osk"
sed "s|@CMAKE_INSTALL_FULL_BINDIR@|$tmp/bin|" "$entry_template" >"$share/applications/sm.puri.OSK0.desktop"
: >"$tmp/osk.log"

# The session's settings: never idle (no blanking or locking on its own),
# the on-screen keyboard on.
gsettings set org.gnome.desktop.session idle-delay 0
gsettings set org.gnome.desktop.a11y.applications screen-keyboard-enabled true

# A phone-sized output at scale 2: 360 x 720 points.
printf '[output:HEADLESS-1]\nmode = 720x1440\nscale = 2\n' >"$tmp/phoc.ini"
# In a process group of its own: the whole session goes when the test ends.
setsid phoc -S -C "$tmp/phoc.ini" -E "gnome-session --disable-acceleration-check --session=phosh --builtin" \
  >"$tmp/session.log" 2>&1 &
session_pid=$!
stop_session() { kill -- "-$session_pid" 2>/dev/null; }
trap 'stop_session; cleanup' EXIT
await "the compositor" bash -c "ls '$XDG_RUNTIME_DIR' | grep -q '^wayland-[0-9]*$'"
export WAYLAND_DISPLAY=$(ls "$XDG_RUNTIME_DIR" | grep '^wayland-[0-9]*$' | head -n 1)
await "the keyboard, started by the session, on the bus" bus GetVisible
# The session runs once every part of it has started (the keyboard counts:
# its entry asks gnome-session to wait for it to register). A program opened
# before Phosh is up stays under Phosh's overview, as none opens on a phone.
session_runs() {
  gdbus call --session --dest org.gnome.SessionManager --object-path /org/gnome/SessionManager \
    --method org.gnome.SessionManager.IsSessionRunning | grep -q true
}
await "the session to run" session_runs
# The headless output shows nothing of what was drawn before Phosh was up (a
# phone's screen comes on with Phosh): set to its scale again, the output is
# drawn anew, until Phosh's top bar is in sight with its clock.
top_bar_drawn() {
  local colour
  wlr-randr --output HEADLESS-1 --scale 2 || return 1
  colour=$(grim -t ppm -g "0,0 360x32" - | /usr/bin/python3 "$here/dominant_colour.py") || return 1
  [[ $colour != *" 1.000" ]]
}
await "Phosh's top bar on screen" top_bar_drawn
start_driver 360 720

# Where the panel is: in the app view above Phosh's home bar (40 points);
# over the overview and the lock screen phoc lifts it above everything, to
# the bottom edge.
home_bar=40
panel_in_app() { drive panel "$1" "$home_bar"; }
panel_on_top() { drive panel "$1" 0; }
# Whether the keyboard is what the screen shows at a height: its background
# (#F6E8DA, the light standard theme) the region's commonest colour. Phosh's
# overview, which it folds away when a program opens, is black, and slides
# over the keyboard meanwhile: taps then reach the overview, and a person
# taps only once the keyboard is in sight.
keyboard_shows() {
  local colour
  colour=$(grim -t ppm -g "0,$1 360x236" - | /usr/bin/python3 "$here/dominant_colour.py") || return 1
  [[ $colour == "246 232 218 "* ]]
}
fields() { activations; }
awaits_field() { [ "$(fields)" -gt "$1" ]; }
# Whether the screen stands still: Phosh's screens slide in, and a tap while
# one moves may land on what is gone a moment later.
still() {
  grim -t ppm "$tmp/still-a.ppm" && sleep 0.2 && grim -t ppm "$tmp/still-b.ppm" &&
    cmp -s "$tmp/still-a.ppm" "$tmp/still-b.ppm"
}
# shot NAME: a picture of the screen, once it stands still, for the docs.
shot() {
  [ -n "$shots" ] || return 0
  await "the screen to stand still for its picture" still
  # What the headless output left stale after a turn is drawn anew.
  wlr-randr --output HEADLESS-1 --scale 2 && sleep 0.2
  grim "$shots/$1.png"
}
# tap_field X Y: taps a point of the screen until a field there takes the
# focus, as a person taps again when a screen still sliding in missed it.
tap_field() {
  local before
  before=$(fields)
  for _ in $(seq 1 10); do
    drive click "$1" "$2"
    for _ in $(seq 1 10); do
      awaits_field "$before" && return 0
      sleep 0.1
    done
  done
  fail "no field took the focus at $1 $2"
}
# tap_until WHAT X Y CHECK...: taps a point of the screen until CHECK holds
# within a second of a tap (a toggle out of step with the panel needs two).
tap_until() {
  local what=$1 x=$2 y=$3
  shift 3
  for _ in $(seq 1 5); do
    drive click "$x" "$y"
    for _ in $(seq 1 10); do
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.1
    done
  done
  fail "tapping $x $y did not $what"
}

# 1. A GTK 4 entry in the app view: the keyboard comes up with its field and
# types a sentence.
/usr/bin/python3 "$here/phosh_entry.py" >"$tmp/entry.log" 2>"$tmp/entry-err.log" &
pids+=("$!")
await "the entry's field" awaits_field 0
await "the panel for the entry" visible true
await "the keyboard on screen above the home bar" keyboard_shows $((720 - home_bar - 236))
# The entry's window shrinks above the panel (648 points less the panel's
# 236): a person taps once the field stands where it stays.
above_panel() { [ "$(grep '^SIZE' "$tmp/entry.log" | tail -n 1)" = "SIZE 360 412" ]; }
await "the entry's window above the panel" above_panel
panel_in_app 236
# At a quick person's pace, 120 ms a tap. (Back to back, the first sentence
# after the session started lost its space in 2 of 6 sessions here, never
# on a bare phoc: a fault of its own, not of the session's screens.)
drive key ㅇ ㅏ ㄴ ㄴ ㅕ ㅇ ㅎ ㅏ ㅅ ㅔ ㅇ ㅛ SPACE ㅂ ㅏ ㄴ ㄱ ㅏ ㅂ ㅅ ㅡ ㅂ ㄴ ㅣ ㄷ ㅏ --pace 120
expect_logged "$tmp/entry.log" "안녕하세요 반갑습니다"

# 2. The home bar's keyboard button sends the panel down and brings it back.
button=(340 700)
tap_until "send the panel down (the home bar's button)" "${button[@]}" visible false
tap_until "bring the panel back (the home bar's button)" "${button[@]}" visible true

# 3. The session's switch: off, the panel goes and stays away, whatever
# asks for it; on again, it serves the focused field.
gsettings set org.gnome.desktop.a11y.applications screen-keyboard-enabled false
await "the switch to send the panel down" visible false
grep -q "turned off" "$tmp/osk.log" || fail "the keyboard did not hear the switch"
# Nothing brings it up: not the shell, not the overview's search, not the
# entry taking the focus back (each checked for a second after the keyboard
# heard of it).
stays_down() {
  for _ in $(seq 1 10); do
    visible false || fail "$1 brought the panel up while the switch is off"
    sleep 0.1
  done
}
bus SetVisible boolean:true >/dev/null
stays_down "the shell"
drive click 180 700  # the home bar: the overview
await "the overview to open" still
tap_field 180 400    # its search
stays_down "the overview's search"
tap_field 210 160    # the entry's window in the overview, below its close button
stays_down "the entry"
gsettings set org.gnome.desktop.a11y.applications screen-keyboard-enabled true
await "the switch to bring the panel back for the focused field" visible true

# 4. The overview's "Search apps…": the panel over it, where Phosh draws its
# app grid, and taps type there instead of launching programs.
drive click 180 700
await "the overview, where the entry loses its field" visible false
await "the overview to open" still
tap_field 180 400
await "the panel over the overview" visible true
panel_on_top 236
on_top() { keyboard_shows 484; }
await "the keyboard's pixels over the overview" on_top
drive key ㅎ ㅏ ㄴ ㄱ ㅡ ㄹ
await "the keyboard still on screen after typing in the search" on_top
shot phosh-overview-search
# Back to the entry: its window's picture in the overview.
tap_field 210 160
await "the panel for the entry again" visible true

# 5. On its side (720 x 360 points) the panel is lower and the focused entry
# stays in sight above it: a tap on it reaches the entry, not a key.
wlr-randr --output HEADLESS-1 --transform 90 || fail "the output did not turn"
drive screen 720 360
landscape_size() { grep -q "^SIZE 720 " "$tmp/entry.log" && [ "$(grep '^SIZE' "$tmp/entry.log" | tail -n 1 | cut -d' ' -f3)" -ge 108 ]; }
await "the entry's window to keep at least 108 points above the panel" landscape_size
panel_in_app 180
window_height=$(grep '^SIZE' "$tmp/entry.log" | tail -n 1 | cut -d' ' -f3)
echo "landscape: the program keeps $window_height of 360 points"
# The entry sits at the bottom of its window, under Phosh's 32-point top bar.
drive click 360 $((32 + window_height - 20))
drive key ㄱ ㅏ
expect_logged "$tmp/entry.log" "안녕하세요 반갑습니다가"
shot phosh-landscape
wlr-randr --output HEADLESS-1 --transform normal || fail "the output did not turn back"
drive screen 360 720

# 6. The lock screen's passcode: locked, slid up to the keypad, its keyboard
# button asks for the keyboard, which shows over the lock screen.
gdbus call --session --dest org.gnome.ScreenSaver --object-path /org/gnome/ScreenSaver \
  --method org.gnome.ScreenSaver.SetActive true >/dev/null || fail "Phosh did not lock"
await "the lock screen, which takes the focus from the entry" visible false
panel_on_top 236
passcode() {
  local before
  before=$(fields)
  drive swipe 180 650 200
  sleep 0.5  # the keypad slides in
  drive click 94 560
  for _ in $(seq 1 20); do
    awaits_field "$before" && visible true && return 0
    sleep 0.1
  done
  return 1
}
await "the passcode field with its keyboard" passcode
await "the keyboard's pixels over the lock screen" on_top
drive key ㅂ ㅏ ㄷ
await "the keyboard still on screen after typing the passcode" on_top
shot phosh-lock-screen
echo "PASS"
