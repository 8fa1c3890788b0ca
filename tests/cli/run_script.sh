#!/usr/bin/env bash
# scripts/run im gives arguments that begin with "-" to the app (and runs
# any other as the program), in the build it is pointed at.
# Usage: run_script.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "run_script: $*" >&2; exit 1; }
# The app asked for --help needs no display; scripts/run only checks that
# one is named before it builds.
run() { env -u WAYLAND_DISPLAY DISPLAY=:4099 FUMBLO_BUILD_DIR="$build" "$source_dir/scripts/run" "$@"; }

run im --data "$work/data" --help >"$work/out" 2>&1 || fail "scripts/run im --data DIR --help failed: $(tail -n 5 "$work/out")"
grep -q "^Usage: .*fumblo \[options\]" "$work/out" || fail "the app did not answer: $(tail -n 5 "$work/out")"
grep -q -- "--data <DIR>" "$work/out" || fail "the app's help does not list --data: $(tail -n 5 "$work/out")"
run im sh -c 'echo "im=$QT_IM_MODULE"' >"$work/out" 2>&1 || fail "scripts/run im PROGRAM failed: $(tail -n 5 "$work/out")"
grep -q "^im=fumblo$" "$work/out" || fail "scripts/run im did not run the program with the keyboard: $(tail -n 5 "$work/out")"
echo "run_script: ok"
