#!/usr/bin/env bash
# Puts a real Xray core into the run tree's xray/ folder, in place of the Linux core adapter.
#
#   tools/fetch_xray.sh [VERSION] [DESTINATION]     e.g. tools/fetch_xray.sh v26.6.1 build/xray
#
# Downloads the release archive and its published digest file (.dgst) from the core project's
# release page on GitHub (the only host named here; the download may redirect to GitHub's file
# storage), and refuses the archive unless its SHA-256 matches. The digest comes from the same
# page, so it guards against broken or swapped downloads; to pin a release you checked yourself,
# also set XRAY_SHA256 to the archive's SHA-256. Needs curl, sha256sum and unzip.
set -euo pipefail

version=${1:-latest}
dest=${2:-$(cd "$(dirname "$0")/.." && pwd)/build/xray}
case "$(uname -m)" in
  x86_64 | amd64) asset=Xray-linux-64.zip ;;
  aarch64 | arm64) asset=Xray-linux-arm64-v8a.zip ;;
  *) echo "No known Xray build for $(uname -m)." >&2; exit 1 ;;
esac
releases=https://github.com/XTLS/Xray-core/releases
if [ "$version" = latest ]; then url=$releases/latest/download; else url=$releases/download/$version; fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fetch() { curl -fsSL --proto '=https' --tlsv1.2 --retry 2 -o "$tmp/$1" "$url/$1"; }
fetch "$asset"
fetch "$asset.dgst"

want=$(grep -iE '^(SHA2-256|SHA256)' "$tmp/$asset.dgst" | grep -oE '[0-9a-fA-F]{64}' | head -n 1 | tr 'A-F' 'a-f' || true)
[ -n "$want" ] || { echo "$asset.dgst holds no SHA-256 digest; nothing installed." >&2; exit 1; }
got=$(sha256sum "$tmp/$asset" | cut -d ' ' -f 1)
[ "$got" = "$want" ] || { echo "$asset does not match its published digest; nothing installed." >&2; exit 1; }
if [ -n "${XRAY_SHA256:-}" ] && [ "$got" != "$(echo "$XRAY_SHA256" | tr 'A-F' 'a-f')" ]; then
  echo "$asset does not match XRAY_SHA256; nothing installed." >&2
  exit 1
fi

unzip -q "$tmp/$asset" -d "$tmp/core"
install -d "$dest"
install -m 0755 "$tmp/core/xray" "$dest/xray"
for data in geoip.dat geosite.dat; do
  if [ -f "$tmp/core/$data" ]; then install -m 0644 "$tmp/core/$data" "$dest/$data"; fi
done
"$dest/xray" version | head -n 1
