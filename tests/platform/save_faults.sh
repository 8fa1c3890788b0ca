#!/usr/bin/env bash
# What the keyboard learns survives a data folder it cannot write: a full
# file system, its suite file unreadable or read-only, a symbolic link in the
# file's place, and another program holding the write lock past the busy
# time-out. Each fault is said once on stderr, nothing is counted twice, and
# every tap lands once the fault is gone, while the same keyboard runs on;
# a keyboard that ends before then says what it could not keep. A data
# folder reached through symbolic links saves as any other.
# Usage: save_faults.sh FUMBLO_SIM
set -uo pipefail
sim=$1
work=$(mktemp -d)
chmod 755 "$work"
holder_pid=
cleanup() {
  exec 3>&- 4<&- 7>&- 2>/dev/null
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  mountpoint -q "$work/full" && umount "$work/full"
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export TZ=UTC
fail() {
  echo "save_faults: $*" >&2
  for f in "$work"/*.err; do echo "--- $f" >&2; cat "$f" >&2; done
  exit 1
}
suite=app.fumblo.keyboard.sqlite
typed=(appear "key ㄱ ㅏ ㄴ ㅏ ㄷ ㅏ ㄹ ㅏ ㅁ ㅏ SPACE" disappear)

# learned DIR [RUN-AS...]: taps in the stored record, as a new keyboard reads it.
learned() {
  printf 'appear\nstate\n' | "${@:2}" "$sim" replay - --data "$1" --now 2026-03-01T09:00:00 2>/dev/null |
    grep -o '"taps":[0-9]*' | head -n 1 | cut -d: -f2
}
# once NAME PATTERN: the keyboard NAME said PATTERN exactly once.
once() {
  local n
  n=$(grep -c "$2" "$work/$1.err")
  [ "$n" = 1 ] || fail "$1: '$2' said $n times"
}
# start NAME DIR [RUN-AS...]: a keyboard fed line by line (fd 3 in, fd 4 out).
start() {
  local name=$1 dir=$2
  shift 2
  mkfifo "$work/$name.in" "$work/$name.out"
  "$@" "$sim" replay - --data "$dir" --now 2026-03-01T09:00:00 <"$work/$name.in" >"$work/$name.out" \
    2>"$work/$name.err" &
  exec 3>"$work/$name.in" 4<"$work/$name.out"
}
# ask LINE...: sends the lines and a print, and waits for its answer.
ask() {
  printf '%s\n' "$@" print >&3
  IFS= read -r -t 30 _ <&4 || fail "the keyboard stopped answering"
}
finish() {
  exec 3>&- 4<&-
  wait "$!" 2>/dev/null
}
# await WHAT COMMAND...: bounded wait for a command to succeed.
await() {
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
# A folder holding a record of ten taps already.
prepared() {
  mkdir -p "$1"
  printf '%s\n' "${typed[@]}" | "${@:2}" "$sim" replay - --data "$1" --now 2026-03-01T09:00:00 >/dev/null ||
    fail "cannot prepare $1"
  [ "$(learned "$@")" = 10 ] || fail "the prepared record holds $(learned "$@") taps, not 10"
}

# 1. A full file system (where this machine lets the test mount one).
mkdir "$work/full"
if mount -t tmpfs -o size=200k tmpfs "$work/full" 2>/dev/null; then
  prepared "$work/full/data"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  start full "$work/full/data"
  ask "${typed[@]}" "wait 6" "wait 6"
  once full "cannot.*$suite"
  rm "$work/full/filler"
  ask "wait 6"
  finish
  [ "$(learned "$work/full/data")" = 20 ] || fail "full disk: $(learned "$work/full/data") taps stored, expected 20"
  # Still full when the keyboard ends: the last save is tried once more, and
  # one line says what is lost (the earlier lines promised a later try).
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  printf '%s\n' "${typed[@]}" | "$sim" replay - --data "$work/full/data" --now 2026-03-01T09:00:00 >/dev/null \
    2>"$work/fullexit.err" || fail "the keyboard ending on a full disk failed"
  once fullexit "what the last 10 taps taught could not be saved in $work/full/data and is lost"
  tail -n 1 "$work/fullexit.err" | grep -q "is lost$" || fail "full at exit: the last line does not say what is lost"
  rm "$work/full/filler"
  [ "$(learned "$work/full/data")" = 20 ] || fail "full at exit: $(learned "$work/full/data") taps stored, expected 20"
else
  echo "save_faults: cannot mount a tmpfs here; the full disk is left to the preference tests"
fi

# 2. A symbolic link in the suite file's place: refused, never followed.
mkdir "$work/link"
echo "not a keyboard's" >"$work/elsewhere"
ln -s "$work/elsewhere" "$work/link/$suite"
start link "$work/link"
ask "${typed[@]}" "wait 6"
once link "symbolic link"
rm "$work/link/$suite"
ask "wait 6"
finish
[ "$(cat "$work/elsewhere")" = "not a keyboard's" ] || fail "the link's target was written"
[ "$(learned "$work/link")" = 10 ] || fail "link: $(learned "$work/link") taps stored, expected 10"

# 2b. A data folder reached through symbolic links (a home on another disk)
# saves as any other, and the files are made in the real folder.
mkdir -p "$work/disk/share"
ln -s "$work/disk" "$work/home"
ln -s "$work/home/share" "$work/share"
start linkedfolder "$work/share/fumblo"
ask "${typed[@]}"
finish
grep -q . "$work/linkedfolder.err" && fail "a linked data folder: $(cat "$work/linkedfolder.err")"
[ "$(learned "$work/share/fumblo")" = 10 ] || fail "a linked data folder: $(learned "$work/share/fumblo") taps stored, expected 10"
[ -f "$work/disk/share/fumblo/$suite" ] || fail "a linked data folder: no $suite in the real folder"

# 3. Another program holds the write lock past the busy time-out.
prepared "$work/lock"
mkfifo "$work/holder.in"
sqlite3 "$work/lock/$suite" <"$work/holder.in" >"$work/holder.out" 2>&1 &
holder_pid=$!
exec 7>"$work/holder.in"
printf 'BEGIN IMMEDIATE;\n.print held\n' >&7
await "the lock to be held" grep -q held "$work/holder.out"
start lock "$work/lock"
ask "${typed[@]}" "wait 6"
once lock "cannot write.*$suite"
printf 'COMMIT;\n.print free\n' >&7
await "the lock to be given back" grep -q free "$work/holder.out"
ask "wait 6"
finish
once lock "is written again"
[ "$(learned "$work/lock")" = 20 ] || fail "lock: $(learned "$work/lock") taps stored, expected 20"

# 4. A suite file that may not be read, or only read. Root reads and writes
# any file: as root the keyboard runs as nobody.
runner=()
if [ "$(id -u)" = 0 ]; then
  runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  "${runner[@]}" test -x "$sim" || { echo "save_faults: nobody cannot run $sim; permissions left out"; exit 0; }
fi
for mode in 000 400; do
  dir=$work/mode$mode
  mkdir "$dir"
  [ "$(id -u)" = 0 ] && chown nobody:nogroup "$dir"
  prepared "$dir" "${runner[@]}"
  chmod "$mode" "$dir/$suite"
  start "mode$mode" "$dir" "${runner[@]}"
  ask "${typed[@]}" "wait 6"
  once "mode$mode" "cannot.*$suite"
  chmod 600 "$dir/$suite"
  ask "wait 6"
  finish
  [ "$(learned "$dir" "${runner[@]}")" = 20 ] || fail "mode $mode: $(learned "$dir" "${runner[@]}") taps stored, expected 20"
done
echo "save_faults: ok"
