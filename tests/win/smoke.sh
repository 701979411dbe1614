#!/usr/bin/env bash
# Starts the packaged Windows client under Wine and checks what a user would see first:
#
#   smoke.sh <run tree> <work folder>
#
# A fresh Wine prefix in the work folder, a virtual display (Xvfb; ORVIK_WIN_DISPLAY picks its
# number, else Xvfb picks a free one) and Qt Quick's software renderer. The core is a fake
# xray.exe (fake_xray.cpp) in a copy of the run tree. The user's own proxy values are put into
# Wine's registry first; then:
#   - the window appears; the splash, the consent panel and home are saved as PNGs
#     (<work>/splash.png, consent.png, home.png, connected.png);
#   - connecting sets the per-user proxy values, and %LOCALAPPDATA%\OrvikVPN holds config.json,
#     xray.pid and proxy_backup.json with the user's values;
#   - a second start hands over to the first and ends;
#   - disconnecting restores the user's values exactly and removes the backup and xray.pid;
#   - closing the window while connected ends the process with the user's values restored.
# The mouse is moved with xdotool at the places the window's layout gives the controls.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "${1:?run tree}" && pwd)
work=${2:?work folder}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
[ -x "$wine" ] || { echo "wine64 is not installed (scripts/deps.sh test installs it)" >&2; exit 1; }
for tool in Xvfb xdotool x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

# Debian's Python directly: the screen is read many times, and a version manager's shim would add
# its own start-up to each read.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
  echo "Windows smoke test FAILED: $*" >&2
  [ -f "$work/client.log" ] && { echo "--- client output:" >&2; tail -n 40 "$work/client.log" >&2; }
  exit 1
}
step() { echo "smoke: $*"; }

# The client's tree with the fake core in its xray folder; the packaged tree is left as it is.
cp -a "$tree" "$work/tree"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$work/tree/xray/xray.exe" "$here/fake_xray.cpp" -lws2_32

xvfb_pid=
client_pid=
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  WINEPREFIX="$work/prefix" "$server" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

mkdir -p "$work/fb"
if [ -n "${ORVIK_WIN_DISPLAY:-}" ]; then
  display=$ORVIK_WIN_DISPLAY
  Xvfb ":$display" -screen 0 1400x800x24 -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
else
  exec 8>"$work/display"
  Xvfb -displayfd 8 -screen 0 1400x800x24 -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=$(tr -d '\n' <"$work/display")
fi
export DISPLAY=":$display"
for _ in $(seq 100); do [ -f "$work/fb/Xvfb_screen0" ] && xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# Wine hands the Unix environment to Windows programs, except the variables whose names start with
# QT_ (they belong to the host's Qt): a Windows program gets those from WINEQT_*. Without the software
# renderer Qt Quick draws through Direct3D, which Wine turns into OpenGL on a display without a GPU,
# and the window stays white.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  WINEQT_QUICK_BACKEND=software WINEQT_FORCE_STDERR_LOGGING=1
step "preparing a Wine prefix"
"$wine" wineboot --init >"$work/wineboot.log" 2>&1
"$server" -w

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
reg() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }
# The four values as `reg query` prints them: "<name> <type> <data>", or "<name> -" when absent.
proxy_values() {
  local name line
  for name in ProxyEnable ProxyServer ProxyOverride AutoConfigURL; do
    # reg fails for an absent value, which is an answer here.
    line=$(reg query "$key" /v "$name" | sed -n "s/^ *$name *\(REG_[A-Z_]*\) *\(.*\)$/$name \1 \2/p" || true)
    echo "${line:-$name -}"
  done
}
reg add "$key" /v ProxyEnable /t REG_DWORD /d 0 /f >/dev/null
reg add "$key" /v ProxyServer /t REG_SZ /d "user-proxy.example:3128" /f >/dev/null
reg add "$key" /v ProxyOverride /t REG_SZ /d "*.corp.example;<local>" /f >/dev/null
reg add "$key" /v AutoConfigURL /t REG_SZ /d "http://wpad.corp.example/proxy.pac" /f >/dev/null
proxy_values >"$work/proxy-user.txt"
grep -q 'AutoConfigURL REG_SZ http://wpad.corp.example/proxy.pac' "$work/proxy-user.txt" ||
  fail "could not set the user's proxy values: $(cat "$work/proxy-user.txt")"

# Where the client keeps its files: %LOCALAPPDATA%\OrvikVPN and the roaming preferences.
userdir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
datadir="$userdir/AppData/Local/OrvikVPN"
prefs="$userdir/AppData/Roaming/com.orvik.orvikvpn/orvikvpn/preferences.json"

# Serialises the use of the core's fixed ports with other tests on this machine.
exec 9>/tmp/orvik-core-ports.lock
flock 9

start_client() {
  "$wine" "$work/tree/orvikvpn.exe" >>"$work/client.log" 2>&1 &
  client_pid=$!
}

# Window geometry: X, Y, WIDTH, HEIGHT of the client's visible window.
window_id=
region_colours() { "$python" "$here/xwd_to_png.py" "$work/fb/Xvfb_screen0" "$work/region.png" "$@"; }
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$window_id")"; }
picture() { # picture <name>: the window's area of the screen, saved as <work>/<name>.png
  window_geometry
  local colours
  colours=$("$python" "$here/xwd_to_png.py" "$work/fb/Xvfb_screen0" "$work/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
  [ "$colours" -gt 8 ] || fail "$1: the window shows only $colours colours"
  step "picture $work/$1.png (${WIDTH}x${HEIGHT}, $colours colours)"
}
click() { # click <x> <y>, in the window's logical coordinates
  window_geometry
  xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1
}
wait_for() { # wait_for <seconds> <what> <command...>
  local seconds=$1 what=$2
  shift 2
  # By the clock: a check that reads the registry or the screen takes a while itself.
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    kill -0 "$client_pid" 2>/dev/null || fail "the client ended while waiting for: $what"
    sleep 0.2
  done
  fail "timed out after $seconds s waiting for: $what"
}
visible_window() {
  window_id=$(xdotool search --onlyvisible --class orvikvpn 2>/dev/null | tail -n 1)
  [ -n "$window_id" ]
}
proxy_is() { proxy_values >"$work/proxy-now.txt" && diff -q "$work/proxy-now.txt" "$1" >/dev/null; }
proxy_enabled() { reg query "$key" /v ProxyEnable | grep -q 'REG_DWORD *0x1$'; }

# What the window shows is read from the screen: a drawn frame has many colours; the consent
# panel's button is a light bar across the bottom of the dark splash.
drawn() { window_geometry && [ "$(region_colours "$X" "$Y" "$WIDTH" "$HEIGHT")" -gt 8 ]; }
bright() { "$python" "$here/xwd_to_png.py" --bright "$work/fb/Xvfb_screen0" "$work/region.png" "$@"; }
consent_shown() { window_geometry && [ "$(bright $((X + WIDTH / 4)) $((Y + HEIGHT - 60)) $((WIDTH / 2)) 12)" -gt 50 ]; }

step "first start"
start_client
wait_for 120 "the window" visible_window
wait_for 60 "the window's first frame" drawn
picture splash
# The first start asks for consent; the agreement is kept in the preferences.
wait_for 60 "the consent panel" consent_shown
picture consent
window_geometry
click $((WIDTH / 2)) $((HEIGHT - 54))
wait_for 20 "the agreement in preferences.json" grep -q 'agreedTermsVersion"' "$prefs"
# The power button is the blue disc on home (the splash has none), wherever the window's width puts
# it; home takes clicks once it has faded in, when two reads find the same disc.
power_at=
power_seen=none
power_found() {
  window_geometry
  local now
  now=$("$python" "$here/xwd_to_png.py" --blue "$work/fb/Xvfb_screen0" "$work/region.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
  [ "$now" != none ] && [ "$now" = "$power_seen" ] && power_at=${now% *} && return 0
  power_seen=$now
  return 1
}
wait_for 30 "the power button on home" power_found
picture home

power_button() { click "${power_at% *}" "${power_at#* }"; }

step "connecting"
power_button
wait_for 60 "ProxyEnable 1 in the registry" proxy_enabled
proxy_values >"$work/proxy-connected.txt"
grep -qx 'ProxyServer REG_SZ 127.0.0.1:10809' "$work/proxy-connected.txt" || fail "ProxyServer: $(cat "$work/proxy-connected.txt")"
grep -Eqx 'ProxyOverride REG_SZ (<local>|localhost;127\.\*;10\.\*;172\.16\.\*;172\.17\.\*;172\.18\.\*;172\.19\.\*;172\.2\*;172\.30\.\*;172\.31\.\*;192\.168\.\*;<local>)' \
  "$work/proxy-connected.txt" || fail "ProxyOverride: $(cat "$work/proxy-connected.txt")"
grep -qx 'AutoConfigURL -' "$work/proxy-connected.txt" || fail "AutoConfigURL is still set while connected"
for f in config.json xray.pid proxy_backup.json; do
  [ -s "$datadir/$f" ] || fail "%LOCALAPPDATA%\\OrvikVPN\\$f is missing while connected"
done
expected_backup='{"ProxyEnable":{"type":"REG_DWORD","value":"0x0"},"ProxyServer":{"type":"REG_SZ","value":"user-proxy.example:3128"},"ProxyOverride":{"type":"REG_SZ","value":"*.corp.example;<local>"},"AutoConfigURL":{"type":"REG_SZ","value":"http://wpad.corp.example/proxy.pac"}}'
[ "$(tr -d '\r\n' <"$datadir/proxy_backup.json")" = "$expected_backup" ] ||
  fail "proxy_backup.json holds $(cat "$datadir/proxy_backup.json")"
grep -q '"port": *10809' "$datadir/config.json" || fail "config.json has no HTTP inbound on 10809"
grep -q '^run -config ' "$work/tree/xray/fake_xray_calls.txt" || fail "the core was not started with run -config"
stats_rounds() { [ "$(grep -c '^api statsquery' "$work/tree/xray/fake_xray_calls.txt")" -ge "$1" ]; }
wait_for 30 "two rounds of statistics" stats_rounds 2
picture connected

step "a second start hands over to the first"
timeout 60 "$wine" "$work/tree/orvikvpn.exe" >"$work/second.log" 2>&1 || fail "the second start ended with code $?"
kill -0 "$client_pid" 2>/dev/null || fail "the first client ended when the second started"

step "disconnecting"
power_button
wait_for 30 "the user's proxy values back" proxy_is "$work/proxy-user.txt"
wait_for 10 "proxy_backup.json and xray.pid removed" \
  bash -c "[ ! -e '$datadir/proxy_backup.json' ] && [ ! -e '$datadir/xray.pid' ]"

step "closing while connected"
power_button
wait_for 60 "ProxyEnable 1 in the registry" proxy_enabled
# Without /F, taskkill asks the window to close, as the close button does.
"$wine" taskkill /IM orvikvpn.exe >/dev/null 2>&1 || true
for _ in $(seq 300); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$client_pid" 2>/dev/null && fail "the client did not end within 60 s of closing its window"
status=0
wait "$client_pid" || status=$?
client_pid=
[ "$status" -eq 0 ] || fail "the client ended with code $status"
proxy_is "$work/proxy-user.txt" || fail "after closing, the proxy values are $(cat "$work/proxy-now.txt")"
[ ! -e "$datadir/proxy_backup.json" ] || fail "proxy_backup.json is left after closing"

# The notification area: Wine shows it as a window of its own ("Wine System Tray") when the
# display has no tray. With "keep running in the tray" on, closing the window hides it and the
# connection stays; a click on the icon brings the window back; the icon's menu connects and
# quits; a core that ends while the window is hidden gives the user's proxy values back.
step "the tray icon"
"$python" - "$prefs" <<'PY'
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    prefs = json.load(f)
prefs["orvikvpn.keepInTray"] = True
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(prefs, f)
PY
tray_id=
tray_window() {
  tray_id=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1)
  [ -n "$tray_id" ]
}
# The client's icon is the first in the tray window; Wine opens its menu below the screen's top
# edge, one entry per row of the menu font (separators are thinner).
tray_x() { eval "$(xdotool getwindowgeometry --shell "$tray_id")"; echo $((X + 10)); }
tray_y() { eval "$(xdotool getwindowgeometry --shell "$tray_id")"; echo $((Y + 10)); }
icon_drawn() { [ "$(bright "$(($(tray_x) - 8))" "$(($(tray_y) - 8))" 16 16)" -gt 10 ]; }
menu_row() { # menu_row <entry>: the screen's y of the menu's toggle, open or quit entry
  case $1 in toggle) echo 41 ;; open) echo 59 ;; quit) echo 87 ;; esac
}
menu_drawn() { [ "$(bright "$(($(tray_x) + 20))" "$(menu_row quit)" 30 4)" -gt 50 ]; }
menu_choose() { # menu_choose <entry>
  xdotool mousemove "$(tray_x)" "$(tray_y)" click 3
  wait_for 20 "the tray menu" menu_drawn
  "$python" "$here/xwd_to_png.py" "$work/fb/Xvfb_screen0" "$work/tray-menu.png" 0 0 320 110 >/dev/null
  xdotool mousemove "$(($(tray_x) + 30))" "$(menu_row "$1")" click 1
}
window_hidden() { ! xdotool search --onlyvisible --class orvikvpn >/dev/null 2>&1; }

start_client
wait_for 120 "the window" visible_window
wait_for 60 "Wine's tray window" tray_window
wait_for 30 "the icon in the tray" icon_drawn
step "picture $work/tray.png ($("$python" "$here/xwd_to_png.py" "$work/fb/Xvfb_screen0" "$work/tray.png" 0 0 200 50) colours)"
menu_choose toggle
wait_for 60 "ProxyEnable 1 after Connect in the tray menu" proxy_enabled
step "picture $work/tray-menu.png"
"$wine" taskkill /IM orvikvpn.exe >/dev/null 2>&1 || true
wait_for 30 "the window hidden in the tray" window_hidden
proxy_enabled || fail "the connection ended when the window was hidden in the tray"

step "the core ends while the window is hidden"
"$wine" taskkill /F /IM xray.exe >/dev/null 2>&1 || true
wait_for 30 "the user's proxy values back after the core ended" proxy_is "$work/proxy-user.txt"

xdotool mousemove "$(tray_x)" "$(tray_y)" click 1
wait_for 30 "the window back after a click on the icon" visible_window
menu_choose quit
for _ in $(seq 300); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$client_pid" 2>/dev/null && fail "the client did not end within 60 s of Quit in the tray menu"
status=0
wait "$client_pid" || status=$?
client_pid=
[ "$status" -eq 0 ] || fail "the client ended with code $status after Quit"
proxy_is "$work/proxy-user.txt" || fail "after Quit, the proxy values are $(cat "$work/proxy-now.txt")"
step "passed"
