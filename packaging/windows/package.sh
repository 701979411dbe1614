#!/usr/bin/env bash
# Packs the Windows run tree for download: the portable zip, and the per-user installer when NSIS
# (makensis) is there. Checks first that the program carries its icon, manifest and version.
#
#   package.sh <run tree> <version> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "${1:?run tree}" && pwd)
version=${2:?version}
out=$(cd "${3:?output folder}" && pwd)

# The resources of the executable: the icon group 101, the manifest and the version block whose
# strings say the version with its build number.
exe=$tree/orvikvpn.exe
# objdump lists the resource types at the first level of the .rsrc tree (three spaces in) and their
# names at the second (five): group icon 0xe with 0x65 (101), version 0x10, manifest 0x18.
rsrc=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/rsrc Resource Directory/,$p')
types=$(grep -oE '^[0-9a-f]+   Entry: ID: 0x[0-9a-f]+' <<<"$rsrc" | awk '{print $4}' | sort -u | paste -sd' ')
for type in 0x00000e 0x000010 0x000018; do
  grep -qw "$type" <<<"$types" || { echo "orvikvpn.exe lacks the resource type $type (has: $types)" >&2; exit 1; }
done
grep -A1 -E '^[0-9a-f]+   Entry: ID: 0x00000e' <<<"$rsrc" | grep -q . &&
  grep -qE '^[0-9a-f]+     Entry: ID: 0x000065' <<<"$rsrc" || { echo "orvikvpn.exe lacks icon group 101" >&2; exit 1; }
strings_utf16=$(strings -el "$exe")
for text in "$version+" "com.orvik.orvikvpn" "orvikvpn.exe"; do
  grep -qF "$text" <<<"$strings_utf16" || { echo "orvikvpn.exe's version information lacks \"$text\"" >&2; exit 1; }
done

printf 'ORVIK VPN %s for Windows x64\r\n' "$version" >"$tree/VERSION.txt"

zip=$out/orvikvpn-$version-windows-x64.zip
rm -f "$zip"
# One top folder, files in a fixed order, so the same tree gives the same archive.
python3 - "$tree" "$zip" "orvikvpn-$version" <<'PY'
import os, sys, zipfile
tree, zip_path, top = sys.argv[1:4]
with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for dirpath, dirs, files in os.walk(tree):
        dirs.sort()
        rel = os.path.relpath(dirpath, tree)
        if not files and not dirs:  # the empty xray folder's place, kept
            z.writestr(os.path.normpath(os.path.join(top, rel)) + "/", "")
        for name in sorted(files):
            src = os.path.join(dirpath, name)
            info = zipfile.ZipInfo(os.path.normpath(os.path.join(top, rel, name)), (2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(src, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
PY
echo "zip: $zip ($(du -h "$zip" | cut -f1))"

if command -v makensis >/dev/null 2>&1; then
  installer=$out/orvikvpn-$version-windows-x64-installer.exe
  makensis -V2 -DVERSION="$version" -DTREE="$tree" -DOUTFILE="$installer" -DICON="$here/../../host/win/orvikvpn.ico" \
    "$here/orvikvpn.nsi"
  echo "installer: $installer ($(du -h "$installer" | cut -f1))"
else
  echo "installer: not made (makensis is missing; scripts/deps.sh test installs nsis)"
fi
