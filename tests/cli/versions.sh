#!/usr/bin/env bash
# One version everywhere: each program's --version (without a display) says
# the build's version, and debian/changelog's newest entry has the same
# version and release day.
# Usage: versions.sh SOURCE_DIR VERSION RELEASE_DATE PROGRAM...
set -uo pipefail
source_dir=$1 version=$2 date=$3
shift 3
fail() { echo "versions: $*" >&2; exit 1; }
for program in "$@"; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$program" --version 2>&1 </dev/null)
  [ "$said" = "$(basename "$program") $version" ] || fail "$program --version said: $said"
done
changelog=$(head -n 1 "$source_dir/debian/changelog")
[[ $changelog == "fumblo ($version) "* ]] || fail "debian/changelog's newest entry is not $version: $changelog"
released=$(sed -n 's/^ -- .*>  //p' "$source_dir/debian/changelog" | head -n 1)
[ "$(date -u -d "$released" +%F)" = "$date" ] || fail "debian/changelog's newest entry is of $released, not $date"
echo "versions: ok"
