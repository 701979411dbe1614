#!/usr/bin/env bash
# Installs the Windows installer silently into a Wine prefix and uninstalls it again after the
# client was "killed while connected": the uninstaller must put the user's proxy values back from
# proxy_backup.json and remove the program, its shortcut and its entry.
#
#   check_installer.sh <installer.exe> <Wine prefix that exists>
set -euo pipefail
installer=$(realpath "${1:?installer}")
export WINEPREFIX=$(realpath "${2:?Wine prefix}") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
# One Wine server for all the steps below, not one started for each.
"$server" -p
trap '"$server" -k 2>/dev/null || true' EXIT
fail() { echo "Windows installer FAILED: $*" >&2; exit 1; }
reg() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
userdir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
user=$(basename "$userdir")
installed="$userdir/AppData/Local/Programs/ORVIK VPN"

timeout 300 "$wine" "$installer" /S || fail "the silent install ended with code $?"
for f in orvikvpn.exe uninstall.exe data/qml/OrvikVpn/qmldir xray/fetch_xray.ps1 licenses/README.txt; do
  [ -e "$installed/$f" ] || fail "$f is not installed"
done
find "$userdir" -name 'ORVIK VPN.lnk' | grep -q . || fail "no Start-menu shortcut"
reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvikVPN' /v UninstallString | grep -q uninstall.exe ||
  fail "no entry in the installed programs"

# The client's values while connected, and the backup of the user's own from before.
reg add "$key" /v ProxyEnable /t REG_DWORD /d 1 /f >/dev/null
reg add "$key" /v ProxyServer /t REG_SZ /d 127.0.0.1:10809 /f >/dev/null
reg add "$key" /v ProxyOverride /t REG_SZ /d '<local>' /f >/dev/null
reg delete "$key" /v AutoConfigURL /f >/dev/null || true
mkdir -p "$userdir/AppData/Local/OrvikVPN"
printf '%s' '{"ProxyEnable":{"type":"REG_DWORD","value":"0x1"},"ProxyServer":{"type":"REG_SZ","value":"user-proxy.example:8080"},"ProxyOverride":null,"AutoConfigURL":{"type":"REG_SZ","value":"file://C:\\pac\\a \"b\".pac"}}' \
  >"$userdir/AppData/Local/OrvikVPN/proxy_backup.json"

timeout 300 "$wine" "C:\\users\\$user\\AppData\\Local\\Programs\\ORVIK VPN\\uninstall.exe" /S ||
  fail "the silent uninstall ended with code $?"
# The uninstaller copies itself away and goes on in the background: wait for its last step.
for _ in $(seq 300); do reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvikVPN' >/dev/null || break; sleep 0.2; done
values=$(reg query "$key")
grep -Eq 'ProxyEnable +REG_DWORD +0x1$' <<<"$values" || fail "ProxyEnable not restored: $values"
grep -Eq 'ProxyServer +REG_SZ +user-proxy.example:8080$' <<<"$values" || fail "ProxyServer not restored: $values"
grep -q 'ProxyOverride' <<<"$values" && fail "ProxyOverride should be removed: $values"
grep -Fq 'file://C:\pac\a "b".pac' <<<"$values" || fail "AutoConfigURL not restored: $values"
[ ! -e "$userdir/AppData/Local/OrvikVPN/proxy_backup.json" ] || fail "proxy_backup.json is left"
[ ! -e "$installed" ] || fail "the program folder is left"
find "$userdir" -name 'ORVIK VPN.lnk' | grep -q . && fail "the Start-menu shortcut is left"
echo "installer: installs per user and its uninstaller restores the proxy"
