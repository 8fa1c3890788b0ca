#!/usr/bin/env bash
# Programs nobody here wrote the fields of, with the keyboard as their input
# method, on an X display with a window manager: a field takes the focus, the
# panel types into it, the window manager closes the program, and it exits
# cleanly (the keyboard's windows must be gone before Qt's X connection).
# Usage: host_exit.sh PLUGIN_DIR FIELD_DEMO QML_FILE [sanitized]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  for tool in xvfb-run openbox wmctrl xdotool; do
    command -v "$tool" >/dev/null || { echo "host_exit: $tool is missing (scripts/setup --test installs it)" >&2; exit 1; }
  done
  unset XDG_RUNTIME_DIR
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift
plugins=$1 demo=$2 qml_file=$3 sanitized=${4:-}
qml=/usr/lib/qt6/bin/qml
[ -x "$qml" ] || { echo "host_exit: the qml runtime is missing (scripts/setup --test installs it)" >&2; exit 1; }
work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
export QT_IM_MODULE=fumblo QT_PLUGIN_PATH=$plugins FUMBLO_DATA_DIR=$work/data QT_QPA_PLATFORM=xcb
if [ -n "$sanitized" ]; then
  # The plugin carries the sanitizers; the host does not: load their runtimes first.
  export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# Waits (bounded) for a window named $1 and prints its id. Polls: xdotool's
# own waiting fails outright when some other window vanishes while it looks.
window() {
  local found
  for _ in $(seq 1 200); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# check NAME TITLE COMMAND...: start, type ㅎ ㅏ (the second key rewrites the
# first into 하) and a space on the panel, close, check.
check() {
  local name=$1 title=$2 host panel status
  shift 2
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  host=$(window "$title") || { echo "host_exit: $name never showed its window" >&2; cat "$work/$name.err" >&2; return 1; }
  xdotool mousemove --window "$host" 60 25 click 1
  panel=$(window '^Fumblo$') || { echo "host_exit: the panel never showed in $name" >&2; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  # ㅎ is the middle key of the second row, ㅏ its eighth of nine; the space
  # bar's middle is free of the mascot.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 39 / 100)) click 1
  xdotool mousemove $((X + WIDTH * 79 / 100)) $((Y + HEIGHT * 39 / 100)) click 1
  xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 89 / 100)) click 1
  xdotool mousemove --window "$host" 60 25
  wmctrl -i -c "$host"
  status=0
  wait "$pid" || status=$?
  if [ "$status" != 0 ]; then
    echo "host_exit: $name exited with $status" >&2
    cat "$work/$name.err" >&2
    return 1
  fi
  grep -q "typed:하 " "$work/$name.out" "$work/$name.err" ||
    { echo "host_exit: $name did not receive the typing" >&2; cat "$work/$name.out" "$work/$name.err" >&2; return 1; }
  echo "host_exit: $name typed and exited cleanly"
}
check qml fumblo-qml-host "$qml" "$qml_file"
check widgets "A Qt program" "$demo"
