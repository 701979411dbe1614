"""Shared by the fake Windows tools: appends each call to ORVIK_FAKE_TOOLS_LOG as a JSON line."""
import fcntl
import json
import os


def record(tool, args):
    path = os.environ.get("ORVIK_FAKE_TOOLS_LOG")
    if not path:
        return
    with open(path, "a", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.write(json.dumps({"tool": tool, "args": args}) + "\n")
