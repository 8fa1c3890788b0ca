#!/usr/bin/env bash
# The Debian packages: builds them (scripts/package, which also runs
# lintian), unpacks them into a scratch root, checks what each holds and
# that the phone keyboard's scripts register and remove the Phosh-OSK
# alternative, and runs the unpacked fumblo-osk in the phone session.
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

# The maintainer scripts: the alternative is offered on configure and taken
# back on remove, here inside the scratch root (update-alternatives --root).
osk_deb=$(ls "$debs"/fumblo-osk_*.deb | head -n 1)
dpkg-deb -e "$osk_deb" "$work/control"
mkdir -p "$work/bin" "$root/var/lib/dpkg/alternatives" "$root/etc/alternatives"
printf '#!/bin/sh\nexec /usr/bin/update-alternatives --root "%s" "$@"\n' "$root" >"$work/bin/update-alternatives"
chmod +x "$work/bin/update-alternatives"
alternatives() { PATH=$work/bin:$PATH "$@"; }
alternatives sh "$work/control/postinst" configure >"$work/postinst.log" 2>&1 || { cat "$work/postinst.log"; fail "postinst configure"; }
alternatives update-alternatives --query Phosh-OSK | grep -q "Value: /usr/share/fumblo/phosh/sm.puri.OSK0.desktop" ||
  fail "postinst did not offer the Phosh-OSK alternative"
[ "$(readlink "$root/usr/share/applications/sm.puri.OSK0.desktop")" = /etc/alternatives/Phosh-OSK ] &&
  [ "$(readlink "$root/etc/alternatives/Phosh-OSK")" = /usr/share/fumblo/phosh/sm.puri.OSK0.desktop ] ||
  fail "the Phosh-OSK link does not lead to the keyboard's entry"
alternatives sh "$work/control/prerm" remove >"$work/prerm.log" 2>&1 || { cat "$work/prerm.log"; fail "prerm remove"; }
alternatives update-alternatives --query Phosh-OSK >/dev/null 2>&1 && fail "prerm left the Phosh-OSK alternative"

# The packaged phone keyboard, run from the scratch root.
bash "$here/../wayland/phone_session.sh" "$root/usr/bin/fumblo-osk" "$driver"
