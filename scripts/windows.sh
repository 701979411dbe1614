#!/usr/bin/env bash
# Cross-builds the client for Windows x86_64 on Debian 12 and lays out its portable run tree; then
# packs the zip and the per-user installer, checks the installer under Wine and starts the client there.
#
#   scripts/windows.sh [build|package|smoke|all]   (default: all = build, package, then smoke)
#
# "smoke" starts the run tree under Wine on a virtual display with a fake core (tests/win/smoke.sh).
#
# The Windows SDK (Qt for MinGW-w64 with QCoro, zxing-cpp and libqrencode) comes from
# ORVIK_WIN_SDK: its .tar.zst archive or an unpacked folder; by default the archive in the shared/
# folder beside the repository. With ORVIK_WIN_SKIP_MISSING=1 a missing SDK skips everything with a
# message instead of failing. Output goes to $ORVIK_BUILD_DIR/windows (build/windows):
#   sdk/        the unpacked SDK          build/    the cross build
#   orvikvpn/   the portable run tree     orvikvpn-<version>-windows-x64.zip, -installer.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
out=$build/windows
step=${1:-all}
case "$step" in build|package|all|smoke) ;; *) echo "usage: $0 [build|package|smoke|all]" >&2; exit 2 ;; esac
sdk_src=${ORVIK_WIN_SDK:-$root/../shared/winqt/orvik-mingw-sdk-qt6.4.2.tar.zst}

if [ ! -e "$sdk_src" ]; then
  if [ "${ORVIK_WIN_SKIP_MISSING:-0}" = 1 ]; then
    echo "Windows build SKIPPED: no Windows SDK at $sdk_src (set ORVIK_WIN_SDK to its .tar.zst or folder)."
    exit 0
  fi
  echo "No Windows SDK at $sdk_src (set ORVIK_WIN_SDK to its .tar.zst or unpacked folder)." >&2
  exit 1
fi
started=$SECONDS
mkdir -p "$out"

# The SDK, unpacked once per archive (its size and time tell a new one).
if [ -d "$sdk_src" ]; then
  sdk=$(cd "$sdk_src" && pwd)
else
  sdk=$out/sdk
  stamp="$(realpath "$sdk_src") $(stat -c '%s %Y' "$sdk_src")"
  if [ "$(cat "$sdk/.unpacked-from" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$sdk" "$out/sdk.tmp"
    mkdir -p "$out/sdk.tmp"
    tar --zstd -xf "$sdk_src" -C "$out/sdk.tmp"
    # The archive holds one top folder.
    mv "$out/sdk.tmp"/* "$sdk"
    rmdir "$out/sdk.tmp"
    echo "$stamp" >"$sdk/.unpacked-from"
  fi
fi
[ -f "$sdk/qt6/bin/Qt6Core.dll" ] || { echo "$sdk is not the Windows SDK (no qt6/bin/Qt6Core.dll)" >&2; exit 1; }

version=$(sed -n 's/^set(ORVIK_VERSION "\([^"]*\)".*/\1/p' "$root/cmake/BuildSettings.cmake")
tree=$out/orvikvpn
zip=$out/orvikvpn-$version-windows-x64.zip

if [ "$step" = build ] || [ "$step" = all ]; then
  # nlohmann-json is header-only: Debian's copy, under a prefix of its own so that the Windows build
  # gets its headers without the rest of /usr/include.
  json=$out/host-json
  mkdir -p "$json/include" "$json/share/cmake"
  ln -sfn /usr/include/nlohmann "$json/include/nlohmann"
  rm -rf "$json/share/cmake/nlohmann_json"
  cp -r /usr/share/cmake/nlohmann_json "$json/share/cmake/"

  extra=()
  [ "${CI:-}" = true ] && extra+=(-DORVIK_WERROR=ON)
  command -v ccache >/dev/null 2>&1 &&
    extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DORVIK_MINGW_SDK="$sdk" \
    -DQT_HOST_PATH=/usr -Dnlohmann_json_DIR="$json/share/cmake/nlohmann_json" \
    -DZLIB_USE_STATIC_LIBS=ON "${extra[@]}" >/dev/null
  cmake --build "$out/build" --parallel "${ORVIK_JOBS:-$(nproc)}"
  python3 "$root/scripts/win_deploy.py" --build "$out/build" --sdk "$sdk" --source "$root" --out "$tree"
  echo "Windows build: $((SECONDS - started)) s"
fi

if [ "$step" = package ] || [ "$step" = all ]; then
  "$root/packaging/windows/package.sh" "$tree" "$version" "$out"
  installer=$out/orvikvpn-$version-windows-x64-installer.exe
  if [ -f "$installer" ]; then
    # A fresh Wine prefix of its own for installing and uninstalling.
    rm -rf "$out/install-check"
    mkdir -p "$out/install-check"
    WINEPREFIX="$out/install-check/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
      /usr/lib/wine/wine64 wineboot --init >"$out/install-check/wineboot.log" 2>&1
    WINEPREFIX="$out/install-check/prefix" /usr/lib/wine/wineserver64 -w
    "$root/packaging/windows/check_installer.sh" "$installer" "$out/install-check/prefix"
  fi
fi

if [ "$step" = smoke ] || [ "$step" = all ]; then
  smoke_started=$SECONDS
  "$root/tests/win/smoke.sh" "$tree" "$out/smoke"
  echo "Windows smoke test: $((SECONDS - smoke_started)) s (pictures in $out/smoke)"
fi
echo "Windows: done in $((SECONDS - started)) s"
