# Puts a real Xray core into the run tree's xray\ folder (xray\xray.exe beside the client).
#
#   powershell -ExecutionPolicy Bypass -File tools\fetch_xray.ps1 [-Version v26.6.1] [-Destination build\xray]
#
# Downloads the release archive and its published digest file (.dgst) from the core project's
# release page on GitHub (the only host named here; the download may redirect to GitHub's file
# storage), and refuses the archive unless its SHA-256 matches. The digest comes from the same
# page, so it guards against broken or swapped downloads; to pin a release you checked yourself,
# also pass -Sha256 with the archive's SHA-256.
param(
    [string]$Version = 'latest',
    [string]$Destination = '',
    [string]$Sha256 = ''
)
$ErrorActionPreference = 'Stop'
# From a source checkout (tools\) the core goes into the build's run tree; in an unpacked client the
# script already sits in its xray\ folder beside orvikvpn.exe.
if (-not $Destination) {
    $Destination = if (Test-Path (Join-Path (Split-Path -Parent $PSScriptRoot) 'orvikvpn.exe')) { $PSScriptRoot }
                   else { Join-Path (Split-Path -Parent $PSScriptRoot) 'build\xray' }
}
[Net.ServicePointManager]::SecurityProtocol = [Net.SecurityProtocolType]::Tls12

$asset = if ([Environment]::Is64BitOperatingSystem) { 'Xray-windows-64.zip' } else { 'Xray-windows-32.zip' }
$releases = 'https://github.com/XTLS/Xray-core/releases'
$url = if ($Version -eq 'latest') { "$releases/latest/download" } else { "$releases/download/$Version" }

$tmp = Join-Path ([IO.Path]::GetTempPath()) ([Guid]::NewGuid().ToString('N'))
New-Item -ItemType Directory -Path $tmp | Out-Null
try {
    $zip = Join-Path $tmp $asset
    Invoke-WebRequest -UseBasicParsing -Uri "$url/$asset" -OutFile $zip
    Invoke-WebRequest -UseBasicParsing -Uri "$url/$asset.dgst" -OutFile "$zip.dgst"

    $line = Get-Content "$zip.dgst" | Where-Object { $_ -match '^(SHA2-256|SHA256)' } | Select-Object -First 1
    if (-not ($line -match '([0-9a-fA-F]{64})')) { throw "$asset.dgst holds no SHA-256 digest; nothing installed." }
    $want = $Matches[1].ToLowerInvariant()
    $got = (Get-FileHash -Algorithm SHA256 -Path $zip).Hash.ToLowerInvariant()
    if ($got -ne $want) { throw "$asset does not match its published digest; nothing installed." }
    if ($Sha256 -and $got -ne $Sha256.ToLowerInvariant()) { throw "$asset does not match -Sha256; nothing installed." }

    $core = Join-Path $tmp 'core'
    Expand-Archive -Path $zip -DestinationPath $core
    $dest = $Destination
    New-Item -ItemType Directory -Force -Path $dest | Out-Null
    foreach ($name in 'xray.exe', 'geoip.dat', 'geosite.dat') {
        $file = Join-Path $core $name
        if (Test-Path $file) { Copy-Item -Force $file $dest }
    }
    & (Join-Path $dest 'xray.exe') version | Select-Object -First 1
}
finally {
    Remove-Item -Recurse -Force $tmp -ErrorAction SilentlyContinue
}
