# A headless KWin (720 × 1280, scale 1) for end-to-end runs, sourced by the
# tests: it starts the keyboard itself (its input method, OSK), and the
# driver gives it touches. The sourcing script sets osk (the keyboard to
# start) and defines skip. Defines kwin_pid, data (the keyboard's data
# folder) and what session_helpers.sh defines; skips where KWin cannot run.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

# The installed binary may carry a file capability a container refuses to
# run; a copy under the same name has none.
mkdir -p "$tmp/kwin"
cp "$(command -v kwin_wayland)" "$tmp/kwin/kwin_wayland"
data=$tmp/data
mkdir -p "$data"
export FUMBLO_DATA_DIR=$data KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
QT_QPA_PLATFORM=offscreen "$tmp/kwin/kwin_wayland" --virtual --width 720 --height 1280 --no-lockscreen \
  --no-global-shortcuts --socket fumblo-kwin --inputmethod "$osk" >"$tmp/kwin.log" 2>&1 &
kwin_pid=$!
pids+=("$kwin_pid")
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/fumblo-kwin" ] && break
  kill -0 "$kwin_pid" 2>/dev/null || skip "KWin cannot run here: $(tail -n 3 "$tmp/kwin.log" | tr '\n' ' ')"
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/fumblo-kwin" ] || skip "KWin did not open its socket"
export WAYLAND_DISPLAY=fumblo-kwin
start_driver 720 1280
