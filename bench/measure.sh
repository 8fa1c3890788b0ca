# What the benchmarks read of a running program, sourced by them.

# CPU time of every thread of PID, in ns (schedstat: exact, where the ticks
# of /proc/PID/stat miss most of a tap's short bursts).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
# Each thread of PID: its name and its CPU time in ns.
thread_ns() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "$(tr ' ' _ <"$task/comm" 2>/dev/null) $(awk '{ print $1 }' "$task/schedstat" 2>/dev/null)"
  done
}
# ms_per_tap NS TAPS
ms_per_tap() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.3f", t / n / 1e6 }'; }
# first_frame_ms LOG STARTED: ms from STARTED ($EPOCHREALTIME just before the
# program started) to its first commit of a buffer, read from the protocol
# log of WAYLAND_DEBUG=client, which stamps each message with the wall
# clock's microseconds modulo 2^32, in ms. Empty before that frame.
first_frame_ms() {
  awk -v t0="${2/./}" 'BEGIN { w = 4294967296; s = t0 % w }
    /wl_surface@[0-9]+\.attach\(wl_buffer/ { attached = 1 }
    attached && /wl_surface@[0-9]+\.commit\(\)/ {
      match($0, /[0-9]+\.[0-9]+/); stamp = substr($0, RSTART, RLENGTH)
      printf "%.1f", ((stamp * 1000 - s) % w + w) % w / 1000; exit }' "$1"
}
