#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the client and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
exec "${ORVIK_BUILD_DIR:-$root/build}/orvikvpn" "$@"
