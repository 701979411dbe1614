#!/usr/bin/env bash
# Refreshes the licence texts kept with the source (app/licenses/texts/) from a build on Debian 12,
# where they come from the installed packages. A build on a system without those files (Windows)
# bundles the kept copies instead, so its licences page is whole too.
#
#   scripts/update_license_texts.sh [build folder]      (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ORVIK_BUILD_DIR:-$root/build}}
src=$build/app/licenses
[ -f "$src/index.json" ] || { echo "No licence texts in $src: build the client first (scripts/build.sh)." >&2; exit 1; }
if grep -l "was not available when this copy was built" "$src"/*.txt; then
  echo "The files above miss a text on this system (scripts/deps.sh installs the packages); nothing changed." >&2
  exit 1
fi
dst=$root/app/licenses/texts
rm -rf "$dst"
mkdir -p "$dst"
python3 - "$src" "$dst" <<'PY'
import json, shutil, sys
src, dst = sys.argv[1:3]
for row in json.load(open(f"{src}/index.json")):
    shutil.copyfile(f"{src}/{row['id']}.txt", f"{dst}/{row['id']}.txt")
PY
echo "Kept $(ls "$dst" | wc -l) licence texts in $dst"
