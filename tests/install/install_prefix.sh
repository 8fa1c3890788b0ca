#!/usr/bin/env bash
# An install under a prefix other than the one the build was configured with
# (`cmake --install BUILD --prefix P`): no installed file names the
# configured prefix, the files that name paths name P, the installed window
# draws the same keyboard as the build (its pictures and font found under
# P), register-phosh-osk answers --help without registering, the installed
# fumblo-osk runs the phone session, and scripts/uninstall leaves nothing.
# Usage: install_prefix.sh BUILD_DIR FUMBLO_WL_DRIVER
set -uo pipefail
build=$1 driver=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
prefix=$work/elsewhere
[ -n "$configured" ] && [ "$configured" != "$prefix" ] || fail "the build's prefix is '$configured'"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }

# Nothing outside the prefix, nothing naming the configured prefix.
grep -v "^$prefix/" "$build/install_manifest.txt" && fail "files installed outside $prefix"
named=$(grep -rlF "$configured/" "$prefix")
[ -z "$named" ] || fail "files naming $configured: $named"
for entry in applications/fumblo.desktop applications/fumblo-keyboard.desktop applications/fumblo-osk.desktop \
             fumblo/phosh/sm.puri.OSK0.desktop; do
  exec_line=$(grep '^Exec=' "$prefix/share/$entry") || fail "no $entry"
  program=${exec_line#Exec=}
  [ -x "$program" ] && [[ "$program" == "$prefix/bin/"* ]] || fail "$entry starts '$program'"
done
grep -qF "ours=$prefix/share/fumblo/phosh/sm.puri.OSK0.desktop" "$prefix/share/fumblo/phosh/register-phosh-osk" ||
  fail "register-phosh-osk names another desktop entry"
[ -s "$prefix/share/doc/fumblo/LICENSE" ] || fail "no licence"
if [ -e "$prefix/share/fumblo/fonts/Jua-Theme.ttf" ]; then
  [ -s "$prefix/share/fumblo/fonts/Jua-OFL.txt" ] || fail "the display font without its licence"
fi
plugin=$(find "$prefix" -name 'libfumbloplatforminputcontextplugin.so')
[[ "$plugin" == "$prefix/"*"/platforminputcontexts/"* ]] || fail "the plugin is at '$plugin'"

# The installed window finds its pictures and font under the prefix: it
# draws exactly what the build's window draws.
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_RUNTIME_DIR=$work/runtime
unset FUMBLO_RESOURCES
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$prefix/bin/fumblo-keyboard" --data "$work/a" --screenshot "$work/installed.png" --theme coral || fail "installed window"
"$build/apps/fumblo-keyboard" --data "$work/b" --screenshot "$work/built.png" --theme coral || fail "built window"
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed window draws another keyboard than the build's"
# ...and those are the prefix's own: without them it draws another.
mv "$prefix/share/fumblo/pictures" "$work/pictures"
mkdir "$prefix/share/fumblo/pictures"
"$prefix/bin/fumblo-keyboard" --data "$work/c" --screenshot "$work/bare.png" --theme coral || fail "installed window"
cmp -s "$work/bare.png" "$work/built.png" && fail "the installed window draws pictures from outside its prefix"
rmdir "$prefix/share/fumblo/pictures"
mv "$work/pictures" "$prefix/share/fumblo/pictures"

# register-phosh-osk answers --help, and refuses an unknown option, without
# touching the alternatives (an update-alternatives of our own notes any call).
mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$work/alternatives.calls" >"$work/bin/update-alternatives"
chmod +x "$work/bin/update-alternatives"
register=$prefix/share/fumblo/phosh/register-phosh-osk
PATH=$work/bin:$PATH "$register" --help >"$work/register.out" 2>&1 || fail "register-phosh-osk --help failed"
grep -q "^Usage: register-phosh-osk" "$work/register.out" || fail "register-phosh-osk --help said: $(cat "$work/register.out")"
PATH=$work/bin:$PATH "$register" --frobnicate >"$work/register.out" 2>&1
[ $? = 2 ] || fail "register-phosh-osk took an unknown option"
[ ! -e "$work/alternatives.calls" ] || fail "register-phosh-osk --help changed the alternatives: $(cat "$work/alternatives.calls")"
PATH=$work/bin:$PATH "$register" >/dev/null || fail "register-phosh-osk failed"
grep -q -- "--set Phosh-OSK $prefix/share/fumblo/phosh/sm.puri.OSK0.desktop" "$work/alternatives.calls" ||
  fail "register-phosh-osk did not choose the keyboard: $(cat "$work/alternatives.calls")"

# The installed phone keyboard in the phone session.
bash "$here/../wayland/phone_session.sh" "$prefix/bin/fumblo-osk" "$driver" || fail "the installed phone keyboard"

# Uninstalling from the manifest leaves nothing behind, not even empty folders.
"$here/../../scripts/uninstall" "$build" >"$work/uninstall.out" || fail "uninstall: $(cat "$work/uninstall.out")"
left=$(find "$prefix" -mindepth 1 2>/dev/null | head -n 5)
[ -z "$left" ] || fail "uninstall left $(find "$prefix" -mindepth 1 | wc -l) files and folders, such as: $left"
