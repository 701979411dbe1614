#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the client with its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DORVIK_BUILD_TESTS=ON
# The QML module must lint clean: an unknown property or type fails here, not on a user's screen,
# and so does a binding that reads a property of an untyped value (app_qmllint_strict, in app/).
cmake --build "$build" --target all_qmllint
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "${ORVIK_JOBS:-$(nproc)}" --timeout 600 "$@"

# What users download: the Windows client, cross-built, zipped and as an installer checked under Wine,
# then started under Wine with a fake core (skipped with a message when the Windows SDK is not there),
# and the Debian package, checked.
# ORVIK_PACKAGES=0 skips both.
if [ "${ORVIK_PACKAGES:-1}" != 0 ]; then
  ORVIK_WIN_SKIP_MISSING=1 "$root/scripts/windows.sh" all
  "$root/packaging/linux/deb.sh" "$build"
fi

# Fuzz link recognition for a bounded time under address and undefined-behaviour sanitizers, in a
# separate clang build. A crash fails the script; ORVIK_FUZZ_SECONDS=0 skips this step.
fuzz_seconds=${ORVIK_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root/tests/fuzz" -B "$build/fuzz" -G Ninja >/dev/null
  cmake --build "$build/fuzz"
  mkdir -p "$build/fuzz/corpus"
  # libFuzzer reports every new input; keep that in a log and show it only when something failed.
  log="$build/fuzz/fuzz.log"
  if ! "$build/fuzz/fuzz_link_parser" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/tests/fuzz/links.dict" -artifact_prefix="$build/fuzz/" \
    "$build/fuzz/corpus" "$root/tests/fuzz/corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz_link_parser: FAILED (inputs that fail are in $build/fuzz/)"
    exit 1
  fi
  echo "fuzz_link_parser: no crash ($(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -n 1))"
fi
