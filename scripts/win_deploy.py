#!/usr/bin/env python3
"""Lays out the Windows run tree of a cross-built client: only what it loads.

  win_deploy.py --build <cross build> --sdk <unpacked SDK> --source <repo> --out <run tree>

The tree holds orvikvpn.exe, the OrvikVpn module in data/qml, the QML modules the screens import
(found by Qt's qmlimportscanner, which follows each module's own imports), the Qt plugins the client
uses, every DLL those files import (followed through their import tables, from the SDK's Qt, MinGW's
runtime and zlib), Qt's own translations of the client's languages, the licence texts and an
empty xray/ folder with the script that fetches the core. A DLL that none of these places has must
be one of Windows' own; any other name stops the script.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"
STRIP = "x86_64-w64-mingw32-strip"
SCANNER = "/usr/lib/qt6/libexec/qmlimportscanner"

# The plugins are loaded by name at run time, so no import table points at them.
PLUGINS = [
    "platforms/qwindows.dll",  # the window
    "imageformats/qsvg.dll",  # the icons
    "imageformats/qjpeg.dll",  # QR pictures the user picks (PNG and BMP are built into Qt)
    "imageformats/qgif.dll",
    "tls/qschannelbackend.dll",  # HTTPS for subscriptions, through Windows' own TLS
]

# DLLs that come with Windows (matched case-insensitively, api-ms-win-* sets as well).
SYSTEM_DLLS = {
    "advapi32.dll", "bcrypt.dll", "comdlg32.dll", "crypt32.dll", "d3d11.dll", "d3d12.dll", "d3d9.dll",
    "dnsapi.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "iphlpapi.dll",
    "kernel32.dll", "msvcrt.dll", "mpr.dll", "ncrypt.dll", "netapi32.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "opengl32.dll", "secur32.dll", "setupapi.dll", "shcore.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
    "wtsapi32.dll", "authz.dll", "d2d1.dll", "dcomp.dll", "dxgi.dll", "uiautomationcore.dll",
    "winspool.drv", "comctl32.dll", "normaliz.dll", "wldap32.dll", "crypt32.dll", "psapi.dll",
    "rpcrt4.dll", "wininet.dll", "winhttp.dll", "d3dcompiler_47.dll",
}


def imports_of(path):
    out = subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"DLL Name: (\S+)", out)


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--sdk", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--languages", default="en,my")
    a = ap.parse_args()

    qt = os.path.join(a.sdk, "qt6")
    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    os.makedirs(a.out)

    copy(os.path.join(a.build, "orvikvpn.exe"), os.path.join(a.out, "orvikvpn.exe"))
    own_module = os.path.join(a.build, "data", "qml", "OrvikVpn")
    for name in ("qmldir", "app.dll"):
        copy(os.path.join(own_module, name), os.path.join(a.out, "data", "qml", "OrvikVpn", name))

    # QML modules: the screens' imports and everything those modules import in turn.
    qml_roots = [os.path.join(a.source, "app", d) for d in ("pages", "components")]
    args = [SCANNER]
    for r in qml_roots:
        args += ["-rootPath", r]
    args += ["-importPath", os.path.join(qt, "qml"), "-importPath", os.path.join(a.build, "data", "qml")]
    found = json.loads(subprocess.run(args, check=True, capture_output=True, text=True).stdout)
    modules = []
    qml_root = os.path.realpath(os.path.join(qt, "qml"))
    for entry in found:
        path = entry.get("path")
        if entry.get("type") != "module" or not path:
            continue
        path = os.path.realpath(path)
        if not path.startswith(qml_root + os.sep):
            continue  # our own module, copied above
        rel = os.path.relpath(path, qml_root)
        if rel in modules:
            continue
        modules.append(rel)
        for name in os.listdir(path):
            src = os.path.join(path, name)
            if os.path.isfile(src) and (name == "qmldir" or name.endswith((".dll", ".qml", ".js", ".mjs"))):
                copy(src, os.path.join(a.out, "data", "qml", rel, name))
    # Quick Controls names every style as an optional import; the SDK has Basic and Material only.
    missing = [e["name"] for e in found if e.get("type") == "module" and not e.get("path")
               and e["name"] != "OrvikVpn" and not e["name"].startswith("QtQuick.Controls.")]
    if missing:
        sys.exit("QML modules not found in the SDK: " + ", ".join(missing))

    for p in PLUGINS:
        copy(os.path.join(qt, "plugins", p), os.path.join(a.out, "plugins", p))
    # Plugins and QML modules live in folders of their own, not Qt's default ones beside the DLLs.
    with open(os.path.join(a.out, "qt.conf"), "w", newline="\r\n") as f:
        f.write("[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = data/qml\nTranslations = translations\n")

    # Every DLL the tree imports, followed to the end.
    search = [os.path.join(qt, "bin"), os.path.join(a.sdk, "deps", "bin"),
              "/usr/lib/gcc/x86_64-w64-mingw32/12-posix", "/usr/x86_64-w64-mingw32/lib"]
    todo = [os.path.join(dp, f) for dp, _, fs in os.walk(a.out) for f in fs if f.endswith((".exe", ".dll"))]
    have = {f.lower() for f in os.listdir(a.out)}
    unknown = set()
    while todo:
        binary = todo.pop()
        for dll in imports_of(binary):
            low = dll.lower()
            if low in have or low in SYSTEM_DLLS or low.startswith(("api-ms-win-", "ext-ms-")):
                continue
            src = next((os.path.join(d, dll) for d in search if os.path.isfile(os.path.join(d, dll))), None)
            if not src:
                unknown.add(f"{dll} (needed by {os.path.relpath(binary, a.out)})")
                continue
            dst = os.path.join(a.out, dll)
            copy(src, dst)
            have.add(low)
            todo.append(dst)
    if unknown:
        sys.exit("DLLs found nowhere: " + ", ".join(sorted(unknown)))

    # Symbols and debug information (our build's, and the MinGW runtime's) are of no use to the user.
    binaries = [os.path.join(dp, f) for dp, _, fs in os.walk(a.out) for f in fs if f.endswith((".exe", ".dll"))]
    subprocess.run([STRIP, "--strip-unneeded"] + binaries, check=True)

    # Qt's texts for its own controls, in the client's languages where Qt has them.
    for lang in a.languages.split(","):
        for base in ("qtbase", "qtdeclarative"):
            src = f"/usr/share/qt6/translations/{base}_{lang}.qm"
            if os.path.isfile(src):
                copy(src, os.path.join(a.out, "translations", os.path.basename(src)))

    # The licence texts, as the licences page shows them, for reading outside the client too.
    lic = os.path.join(a.build, "app", "licenses")
    with open(os.path.join(lic, "index.json")) as f:
        rows = json.load(f)
    for row in rows:
        copy(os.path.join(lic, row["id"] + ".txt"), os.path.join(a.out, "licenses", row["id"] + ".txt"))
    with open(os.path.join(a.out, "licenses", "README.txt"), "w", newline="\r\n") as f:
        f.write("Licences of what ORVIK VPN ships and runs, one file per component:\n\n")
        for row in rows:
            f.write(f"{row['id']}.txt  {row['name']} ({row['licence']})\n")

    os.makedirs(os.path.join(a.out, "xray"))
    copy(os.path.join(a.source, "tools", "fetch_xray.ps1"), os.path.join(a.out, "xray", "fetch_xray.ps1"))

    print(f"run tree: {a.out}: {len(modules)} QML modules, {len(PLUGINS)} plugins, "
          f"{sum(1 for f in os.listdir(a.out) if f.lower().endswith('.dll'))} DLLs beside the program")


if __name__ == "__main__":
    main()
