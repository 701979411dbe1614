#!/usr/bin/env bash
# Configures and builds the client into build/ (the run tree: orvikvpn, data/, xray/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
type=${ORVIK_BUILD_TYPE:-RelWithDebInfo}
extra=()
[ "${CI:-}" = true ] && extra+=(-DORVIK_WERROR=ON)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" "$@" >/dev/null
# ORVIK_JOBS caps the parallel jobs where several builds share one machine.
cmake --build "$build" --parallel "${ORVIK_JOBS:-$(nproc)}"
