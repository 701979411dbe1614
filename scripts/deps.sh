#!/usr/bin/env bash
# Installs what building, running and testing the client needs on Debian 12.
# Quick when everything is present: it only calls apt-get for missing packages.
set -euo pipefail

usage() { echo "usage: $0 [run|test]" >&2; exit 2; }
kind=${1:-test}
case "$kind" in run|test) ;; *) usage ;; esac

build_pkgs=(
  cmake ninja-build g++ pkg-config libxcb1-dev
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-shadertools-dev
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n qt6-httpserver-dev qcoro-qt6-dev nlohmann-json3-dev libgl-dev zlib1g-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-templates qml6-module-qtquick-window
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  fonts-noto-core fonts-noto-extra fonts-noto-color-emoji
  v2ray
  libzxing-dev libqrencode-dev qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
)
test_pkgs=(
  qml6-module-qttest libbenchmark-dev
  shadowsocks-libev trojan openssl python3 xvfb
  clang-14 libclang-rt-14-dev
  dbus-daemon g++-mingw-w64-x86-64 wine64
  gsettings-desktop-schemas libglib2.0-bin libkf5config-bin
  qrencode
  libz-mingw-w64-dev zstd xdotool nsis openbox
  dpkg-dev lintian desktop-file-utils appstream
)

pkgs=("${build_pkgs[@]}")
[ "$kind" = test ] && pkgs+=("${test_pkgs[@]}")

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "This script sets up Debian 12 (apt-get and dpkg). On other systems install Qt 6.4+, QCoro 0.8+," >&2
  echo "nlohmann-json and CMake 3.25+ yourself and build with CMake (see README.md)." >&2
  exit 1
fi

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "Missing packages (${missing[*]}) and no root rights to install them." >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
