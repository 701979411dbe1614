#!/usr/bin/env bash
# Cross-compiles the host's Windows code and resources with MinGW-w64 and runs their check under
# Wine in a prefix of its own. Usage: cross_check.sh <build folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?build folder}
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$out"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
  echo "wine64 is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
"$wine" "$out/win32_host_check.exe" || status=$?
# The Wine server lingers after the last program; end it so nothing holds this test's output open.
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=$(command -v wineserver || true)
[ -n "$server" ] && "$server" -k 2>/dev/null || true
exit "$status"
