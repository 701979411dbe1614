#!/usr/bin/env bash
# Makes the Debian package from a Linux build folder and checks it:
#
#   deb.sh <build folder>      → <build folder>/packages/orvikvpn_<version>_amd64.deb
#
# The package is unpacked into a throw-away root, where the program, its link, the module and the
# core adapter must be in place; the desktop entry and the metainfo are validated; lintian runs
# with the findings explained in lintian-overrides (any other finding of warning level or above fails).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/packages/orvikvpn_*_amd64.deb)
fail() { echo "Debian package FAILED: $*" >&2; exit 1; }

root=$build/packages/root
dpkg-deb -x "$deb" "$root"
for f in usr/lib/orvikvpn/orvikvpn usr/lib/orvikvpn/data/qml/OrvikVpn/qmldir usr/lib/orvikvpn/xray/xray \
  usr/share/applications/com.orvik.orvikvpn.desktop usr/share/icons/hicolor/256x256/apps/com.orvik.orvikvpn.png \
  usr/share/metainfo/com.orvik.orvikvpn.metainfo.xml usr/share/doc/orvikvpn/copyright; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
ls "$root"/usr/lib/orvikvpn/data/qml/OrvikVpn/*.so >/dev/null 2>&1 || fail "the app library is not in the package"
[ "$(readlink "$root/usr/bin/orvikvpn")" = ../lib/orvikvpn/orvikvpn ] || fail "/usr/bin/orvikvpn does not point at the program"
[ -x "$root/usr/bin/orvikvpn" ] || fail "/usr/bin/orvikvpn does not resolve"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in v2ray libqt6quick6 libqt6core6 qml6-module-qtquick; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

desktop-file-validate "$root/usr/share/applications/com.orvik.orvikvpn.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.orvik.orvikvpn.metainfo.xml" ||
  fail "AppStream metainfo"

# Findings are explained in lintian-overrides beside this script, as --suppress-tags, since a
# package made by CPack carries no override file of its own.
suppress=$(awk '!/^#/ && NF {print $1}' "$here/lintian-overrides" | paste -sd, -)
lintian --fail-on warning ${suppress:+--suppress-tags "$suppress"} --tag-display-limit 0 "$deb" ||
  fail "lintian (findings above)"
echo "Debian package: $deb ($(du -h "$deb" | cut -f1)), Depends: $depends"
