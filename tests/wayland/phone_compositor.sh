# A headless phone for end-to-end runs, sourced by the tests and benchmarks:
# a private runtime folder and session bus, phoc with a phone-sized output at
# scale 2 (360 × 720 points), and the driver ($driver) as a coprocess whose
# pointer gives the compositor its seat. Defines tmp, pids, phoc_pid, fail,
# await, drive (one driver command, answered "ok"), bus (a call to the
# keyboard's sm.puri.OSK0 service) and visible (whether the panel is shown).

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

export XDG_RUNTIME_DIR=$tmp/runtime WAYLAND_DISPLAY=fumblo-test
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
export GDK_BACKEND=wayland GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none
export HOME=$tmp/home
mkdir -p "$HOME"

# A session bus of our own.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus" 4>"$tmp/bus.pid" || fail "no session bus"
pids+=("$(cat "$tmp/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus")

# A phone-sized output at scale 2: 360 × 720 points.
cat >"$tmp/phoc.ini" <<'INI'
[core]
xwayland=false

[output:HEADLESS-1]
mode = 720x1440
scale = 2
INI
phoc -C "$tmp/phoc.ini" >/dev/null 2>"$tmp/phoc.log" &
phoc_pid=$!
pids+=("$phoc_pid")
# phoc ignores WAYLAND_DISPLAY for its own socket: take the one it made.
await "the compositor" bash -c "ls '$XDG_RUNTIME_DIR' | grep -q '^wayland-[0-9]*$'"
export WAYLAND_DISPLAY=$(ls "$XDG_RUNTIME_DIR" | grep '^wayland-[0-9]*$' | head -n 1)

# The driver's pointer gives the compositor its seat; commands answer "ok".
coproc DRIVER { "$driver" 360 720 2>"$tmp/driver.log"; }
pids+=("$DRIVER_PID")
read -r -t 10 line <&"${DRIVER[0]}" && [ "$line" = ready ] || fail "the driver did not start"
drive() {
  echo "$*" >&"${DRIVER[1]}"
  read -r -t 20 line <&"${DRIVER[0]}" && [ "$line" = ok ] || fail "driver: $*"
}

bus() { dbus-send --session --print-reply --dest=sm.puri.OSK0 /sm/puri/OSK0 "sm.puri.OSK0.$1" "${@:2}"; }
visible() { bus GetVisible | grep -q "boolean $1"; }
