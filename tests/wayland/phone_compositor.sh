# A headless phone for end-to-end runs, sourced by the tests and benchmarks:
# phoc with a phone-sized output at scale 2 (360 × 720 points) and the
# driver, whose pointer gives the compositor its seat. Defines phoc_pid and
# what session_helpers.sh defines.
# A sourcing script may set phoc_xwayland=true (Xwayland), phoc_output
# (WIDTHxHEIGHT in pixels) and phoc_scale for another screen, and
# phoc_maximize=false for windows that keep their own size, side by side
# with super+left and super+right (drive super left).

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman

phoc_output=${phoc_output:-720x1440} phoc_scale=${phoc_scale:-2}
cat >"$tmp/phoc.ini" <<INI
[core]
xwayland=${phoc_xwayland:-false}

[output:HEADLESS-1]
mode = $phoc_output
scale = $phoc_scale
INI
# phoc maximizes every window unless its setting says otherwise.
if [ "${phoc_maximize:-true}" = false ]; then
  gsettings set sm.puri.phoc auto-maximize false || fail "cannot turn off phoc's auto-maximize"
fi
phoc -C "$tmp/phoc.ini" >/dev/null 2>"$tmp/phoc.log" &
phoc_pid=$!
pids+=("$phoc_pid")
# phoc ignores WAYLAND_DISPLAY for its own socket: take the one it made.
await "the compositor" bash -c "ls '$XDG_RUNTIME_DIR' | grep -q '^wayland-[0-9]*$'"
export WAYLAND_DISPLAY=$(ls "$XDG_RUNTIME_DIR" | grep '^wayland-[0-9]*$' | head -n 1)

screen_width=$((${phoc_output%x*} / phoc_scale)) screen_height=$((${phoc_output#*x} / phoc_scale))
start_driver "$screen_width" "$screen_height"
