# What the end-to-end runs on a headless compositor share, sourced by the
# tests and benchmarks: a private runtime folder and session bus, and
# helpers. Defines tmp, pids, fail, await, check and all_right (results
# gathered to the end), start_driver (the driver, $driver, as a coprocess),
# drive (one driver command, answered "ok"), focus_on (a tap that gives a
# field the focus), bus (a call to
# the keyboard's sm.puri.OSK0 service), visible (whether the panel shows),
# activations (the fields the keyboard was given),
# start_editor and expect_doc (the GTK 4 print editor, read back) and
# expect_logged (a field's text, read from its log).

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$tmp"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
  # A developer chasing a rare failure keeps the whole logs.
  if [ -n "${FUMBLO_KEEP_LOGS:-}" ]; then
    mkdir -p "$FUMBLO_KEEP_LOGS" && cp "$tmp"/*.log "$FUMBLO_KEEP_LOGS"/
  fi
  exit 1
}
# Waits (bounded) until a command succeeds.
await() {
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# A session that tries every case before it fails: check WHAT GOT WANT
# tells whether GOT is WANT and keeps what was wrong; all_right fails with
# all of it, if anything was.
wrong=()
check() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "WRONG: $1: '$2', expected '$3'"
    wrong+=("$1: '$2', expected '$3'")
  fi
}
all_right() { ((${#wrong[@]} == 0)) || fail "$(printf '%s; ' "${wrong[@]}")"; }

export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export GDK_BACKEND=wayland GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none
export HOME=$tmp/home
mkdir -p "$HOME"

# A session bus of our own.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus" 4>"$tmp/bus.pid" || fail "no session bus"
pids+=("$(cat "$tmp/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus")

# start_driver WIDTH HEIGHT: the output's size in points.
start_driver() {
  coproc DRIVER { "$driver" "$1" "$2" 2>"$tmp/driver.log"; }
  pids+=("$DRIVER_PID")
  read -r -t 10 line <&"${DRIVER[0]}" && [ "$line" = ready ] || fail "the driver did not start"
}
drive() {
  echo "$*" >&"${DRIVER[1]}"
  read -r -t 20 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: $*"
}
# focus_on X Y READY...: taps X Y until READY... holds (the program took the
# focus and the keyboard was given its field), again as a person would if a
# busy program missed the tap, but never within the double-click time.
focus_on() {
  local x=$1 y=$2
  shift 2
  for _ in 1 2 3 4 5; do
    drive click "$x" "$y"
    for _ in $(seq 1 20); do
      "$@" && return 0
      sleep 0.1
    done
  done
  fail "timed out waiting for the focus after a tap at $x $y ($*)"
}
# The keyboard (started with --trace, its output in $tmp/osk.log) counts the
# fields it was given: a field is ready for taps once it has one more than
# before the tap that focused it (a program enables its input method a moment
# after it moves the focus).
activations() { grep -c "a field has the focus" "$tmp/osk.log"; }
bus() { dbus-send --session --print-reply --dest=sm.puri.OSK0 /sm/puri/OSK0 "sm.puri.OSK0.$1" "${@:2}"; }
visible() { bus GetVisible | grep -q "boolean $1"; }

# start_editor X Y: the GTK 4 print editor on $doc (empty), its text tapped
# at X Y (points) until the panel shows; sets gtk_pid.
start_editor() {
  editor_at=("$1" "$2")
  doc=$tmp/doc.txt
  : >"$doc"
  gtk4-print-editor "$doc" >"$tmp/gtk.log" 2>&1 &
  gtk_pid=$!
  pids+=("$gtk_pid")
  await "the panel for the editor's field" focus_editor
}
focus_editor() { drive click "${editor_at[@]}"; visible true; }
# expect_doc TEXT: saves the editor (ctrl+s) until its file holds TEXT.
expect_doc() {
  local want=$1 got
  for _ in $(seq 1 50); do
    drive ctrl s
    got=$(printf '%s' "$(cat "$doc")")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the editor holds '$got', expected '$want'"
}
# expect_logged LOG TEXT: waits until a field that logs "TEXT[...]" on each
# change (a QML field, the hostile field) holds TEXT.
logged_text() { grep -o 'TEXT\[.*\]' "$1" | tail -n 1; }
logged_holds() { [ "$(logged_text "$1")" = "TEXT[$2]" ]; }
expect_logged() { await "the field logging to $(basename "$1") to hold '$2' (has '$(logged_text "$1")')" logged_holds "$1" "$2"; }
