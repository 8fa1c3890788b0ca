#!/usr/bin/env bash
# The Debian packages: builds them (scripts/package, which also runs
# lintian), unpacks them into a scratch root, checks what each holds (valid
# AppStream metadata and desktop entries, manual pages, the version), that
# the README's apt remove takes every package, that the phone keyboard's
# scripts register and remove the Phosh-OSK alternative, and runs the
# unpacked fumblo-osk in the phone session.
# Usage: packages.sh SOURCE_DIR FUMBLO_WL_DRIVER
set -uo pipefail
source_dir=$1 driver=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-buildpackage lintian dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup --test installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

started=$(date +%s)
"$source_dir/scripts/package" >"$work/package.log" 2>&1 || { tail -n 40 "$work/package.log"; fail "the packages did not build"; }
echo "packages built and checked in $(($(date +%s) - started)) s"
debs=$source_dir/build-deb
root=$work/root
for package in fumblo-data fumblo-osk fumblo fumblo-qt-input-method; do
  deb=$(ls "$debs/${package}_"*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || fail "no $package package"
  dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
  dpkg-deb -f "$deb" Depends >"$work/$package.depends"
done
[ -x "$root/usr/bin/fumblo-osk" ] && [ -x "$root/usr/bin/fumblo" ] && [ -x "$root/usr/bin/fumblo-keyboard" ] ||
  fail "programs missing"
ls "$root"/usr/lib/*/qt6/plugins/platforminputcontexts/libfumbloplatforminputcontextplugin.so >/dev/null ||
  fail "the plugin is not in Qt's plugin folder"
[ -d "$root/usr/share/fumblo/pictures" ] || fail "no pictures"
grep -q "libqt6gui6" "$work/fumblo-osk.depends" || fail "fumblo-osk's Depends lack the shared libraries"
grep -rq "/usr/local" "$root" && fail "a packaged file names /usr/local"
file "$root/usr/bin/fumblo-osk" | grep -q "not stripped" && fail "fumblo-osk is not stripped"

# What software centres and desktops read: AppStream metadata and desktop
# entries that pass their validators, Korean names, and Fumblo's own icon.
for tool in appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup --test installs it)"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ "${#metainfo[@]}" = 2 ] || fail "metainfo files: ${metainfo[*]}"
appstreamcli validate --no-net "${metainfo[@]}" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
version=$(dpkg-deb -f "$(ls "$debs"/fumblo_*.deb | head -n 1)" Version)
for file in "${metainfo[@]}"; do
  grep -q "<release version=\"$version\"" "$file" || fail "$(basename "$file") does not release $version"
done
entries=("$root"/usr/share/applications/*.desktop "$root"/usr/share/fumblo/phosh/*.desktop)
desktop-file-validate "${entries[@]}" >"$work/desktop.log" 2>&1 || { cat "$work/desktop.log"; fail "desktop-file-validate"; }
[ -s "$root/usr/share/icons/hicolor/scalable/apps/app.fumblo.svg" ] || fail "no icon of Fumblo's own"
for entry in "${entries[@]}"; do
  grep -q '^Name\[ko\]=' "$entry" && grep -q '^Comment\[ko\]=' "$entry" || fail "$(basename "$entry") has no Korean name and comment"
  grep -q '^Icon=app.fumblo$' "$entry" || fail "$(basename "$entry") does not show Fumblo's icon"
done

# Every program has a manual page that renders without warnings, and says
# the packages' version with --version (without a display).
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  page=$root/usr/share/man/man1/$name.1.gz
  [ -s "$page" ] || fail "$name has no manual page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name's manual page: $warnings"
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$program" --version 2>&1 </dev/null)
  [ "$said" = "$name $version" ] || fail "$name --version said '$said', not '$name $version'"
done

# What the README says to remove takes every package with it, as apt would
# do it: a simulation against this machine's package state with the packages
# marked installed.
remove=$(grep -o 'sudo apt remove [a-z0-9 .+-]*' "$source_dir/README.md" | head -n 1)
[ -n "$remove" ] || fail "the README names no apt remove command"
awk -v RS= -v ORS='\n\n' '!/^Package: fumblo/' /var/lib/dpkg/status >"$work/status"
built=()
for deb in "$debs"/*.deb; do
  case $deb in *-dbgsym_*) continue ;; esac
  built+=("$(dpkg-deb -f "$deb" Package)")
  dpkg-deb -f "$deb" >"$work/control.txt"
  { head -n 1 "$work/control.txt"; echo "Status: install ok installed"; tail -n +2 "$work/control.txt"; echo; } >>"$work/status"
done
# shellcheck disable=SC2086 # the README's package names, one word each
apt-get -s -o Dir::State::status="$work/status" -o Debug::NoLocking=1 remove ${remove#sudo apt remove } \
  >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "$remove: apt refused"; }
removed=$(sed -n 's/^Remv \([^ ]*\) .*/\1/p' "$work/remove.log" | sort | tr '\n' ' ')
expected=$(printf '%s\n' "${built[@]}" | sort | tr '\n' ' ')
[ "$removed" = "$expected" ] || fail "'$remove' removes '$removed', not every package ('$expected')"

# The maintainer scripts: the alternative is offered on configure and taken
# back on remove, here inside the scratch root (update-alternatives --root).
osk_deb=$(ls "$debs"/fumblo-osk_*.deb | head -n 1)
dpkg-deb -e "$osk_deb" "$work/control"
mkdir -p "$work/bin" "$root/var/lib/dpkg/alternatives" "$root/etc/alternatives"
printf '#!/bin/sh\nexec /usr/bin/update-alternatives --root "%s" "$@"\n' "$root" >"$work/bin/update-alternatives"
chmod +x "$work/bin/update-alternatives"
alternatives() { PATH=$work/bin:$PATH "$@"; }
ours=/usr/share/fumblo/phosh/sm.puri.OSK0.desktop
# The query is read whole: grep -q would stop reading at its line, and the
# query, cut off writing the rest, fails the pipe.
query() { alternatives update-alternatives --query Phosh-OSK; }
chosen() { query | grep "^Value: $1$" >/dev/null; }
# Alone, it is the phone's keyboard.
alternatives sh "$work/control/postinst" configure >"$work/postinst.log" 2>&1 || { cat "$work/postinst.log"; fail "postinst configure"; }
chosen "$ours" || fail "postinst did not offer the Phosh-OSK alternative"
[ "$(readlink "$root/usr/share/applications/sm.puri.OSK0.desktop")" = /etc/alternatives/Phosh-OSK ] &&
  [ "$(readlink "$root/etc/alternatives/Phosh-OSK")" = "$ours" ] ||
  fail "the Phosh-OSK link does not lead to the keyboard's entry"
alternatives sh "$work/control/prerm" remove >"$work/prerm.log" 2>&1 || { cat "$work/prerm.log"; fail "prerm remove"; }
alternatives update-alternatives --query Phosh-OSK >/dev/null 2>&1 && fail "prerm left the Phosh-OSK alternative"
# Beside Phosh's own keyboard it is offered, not taken: installing it leaves
# the keyboard the user had; chosen, it is used; and the user switches back.
theirs=/usr/share/applications/sm.puri.Squeekboard.desktop
touch "$root$theirs"
alternatives update-alternatives --install /usr/share/applications/sm.puri.OSK0.desktop Phosh-OSK "$theirs" 50 \
  >/dev/null || fail "no stand-in for Phosh's keyboard"
alternatives sh "$work/control/postinst" configure >"$work/postinst.log" 2>&1 || { cat "$work/postinst.log"; fail "postinst configure"; }
chosen "$theirs" || fail "installing the package took the Phosh-OSK alternative from Phosh's keyboard"
query | grep "^Alternative: $ours$" >/dev/null || fail "the keyboard was not offered"
alternatives update-alternatives --set Phosh-OSK "$ours" >/dev/null || fail "the keyboard could not be chosen"
chosen "$ours" || fail "the chosen keyboard is not the alternative's value"
alternatives update-alternatives --auto Phosh-OSK >/dev/null || fail "no way back"
chosen "$theirs" || fail "back to automatic, Phosh's keyboard did not return"
alternatives sh "$work/control/prerm" remove >"$work/prerm.log" 2>&1 || { cat "$work/prerm.log"; fail "prerm remove"; }
chosen "$theirs" || fail "removing the package took Phosh's keyboard away"

# The packaged phone keyboard, run from the scratch root.
bash "$here/../wayland/phone_session.sh" "$root/usr/bin/fumblo-osk" "$driver"
