# A headless phone for end-to-end runs, sourced by the tests and benchmarks:
# phoc with a phone-sized output at scale 2 (360 × 720 points) and the
# driver, whose pointer gives the compositor its seat. Defines phoc_pid and
# what session_helpers.sh defines.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman

# A phone-sized output at scale 2: 360 × 720 points; Xwayland when the
# sourcing script sets phoc_xwayland=true.
cat >"$tmp/phoc.ini" <<INI
[core]
xwayland=${phoc_xwayland:-false}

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

start_driver 360 720
