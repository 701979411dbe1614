#!/usr/bin/env bash
# Runs the display-cost benchmarks on a virtual X display, as on a desktop without a graphics card:
# Xvfb at 1920 × 1080, with a window manager when one is installed (openbox, else none: the
# benchmarks do not need one), then bench_idle_cpu and bench_host_start, which measure offscreen
# and on that display under the software renderer and under OpenGL (Mesa's llvmpipe).
#
# Usage: bench/run_on_xvfb.sh [display number, default 99] [arguments for bench_idle_cpu]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
display=":${1:-99}"
shift || true
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
else
    echo "no window manager (openbox) installed: measuring without one" >&2
fi
"$build/bench/bench_idle_cpu" "$@"
"$build/bench/bench_host_start"
