#!/usr/bin/env bash
# Renders every screen of the client in English and Burmese, light and dark, at 420 × 760 and
# 1280 × 720, offscreen, to build/screens/<screen>-<language>-<theme>-<width>x<height>.png.
# A new screen appears here once it is in the navigator's table (app/ui/view/navigator.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DORVIK_BUILD_TESTS=ON
out="$build/screens"
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen ORVIK_RUN_TREE="$build" ORVIK_SCREENSHOT_DIR="$out" "$build/tests/tst_screens"
# The home screen in each of its states, with the fake core beside the renderer, to the same folder.
QT_QPA_PLATFORM=offscreen ORVIK_RUN_TREE="$build" ORVIK_SCREENSHOT_DIR="$out" "$build/tests/tst_home_states.run/tst_home_states"
# The component gallery whole, its sample sheet and a toast, to build/screens/gallery/.
mkdir -p "$out/gallery"
QT_QPA_PLATFORM=offscreen ORVIK_RUN_TREE="$build" ORVIK_SCREENSHOT_DIR="$out/gallery" "$build/tests/tst_gallery"
echo "Screens: $out ($(find "$out" -name '*.png' | wc -l) pictures)"
